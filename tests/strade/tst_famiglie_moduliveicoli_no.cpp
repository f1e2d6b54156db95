// The sweep of the modules RT, DR, TE and MG of the vehicle sheet AUT: each control
// changed by keyboard, each road out, the question answered "No" (the road goes on,
// nothing stored). (prove.h; the other shares of the family in the programs beside this
// one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliveicoli_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliveicoli_no()
        : ProvaStrade({strade::famiglie, {strade::Risposta::No}, {"RT-VEIC", "DR-VEIC", "TE-VEIC", "MG-VEIC"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliveicoli_no)
#include "tst_famiglie_moduliveicoli_no.moc"
