// The sweep of the modules RT, DR, TE, MG, RE, UO and UD of the waste sheets: each
// control changed by keyboard, each road out, the question answered "No" (the road goes
// on, nothing stored). (prove.h; the other shares of the family in the programs beside
// this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_moduli_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_rifiuti_moduli_no()
        : ProvaStrade({strade::rifiuti, {strade::Risposta::No}, {"RT", "DR", "TE", "MG", "RE", "UO", "UD"}})
    {
    }
};

QTEST_MAIN(tst_rifiuti_moduli_no)
#include "tst_rifiuti_moduli_no.moc"
