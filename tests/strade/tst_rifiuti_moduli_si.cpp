// The sweep of the modules RT, DR, TE, MG, RE, UO and UD of the waste sheets: each
// control changed by keyboard, each road out, the question answered "Sì" (the change
// stored in its column) and the window's own "Salva". (prove.h; the other shares of the
// family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_moduli_si : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_rifiuti_moduli_si()
        : ProvaStrade({strade::rifiuti, {strade::Risposta::Si}, {"RT", "DR", "TE", "MG", "RE", "UO", "UD"}})
    {
    }
};

QTEST_MAIN(tst_rifiuti_moduli_si)
#include "tst_rifiuti_moduli_si.moc"
