// The sweep of the modules RT, DR, TE and MG of the packaging sheet IMB: each control
// changed by keyboard, each road out, the question answered "No" (the road goes on,
// nothing stored). (prove.h; the other shares of the family in the programs beside this
// one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliimb_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliimb_no()
        : ProvaStrade({strade::famiglie, {strade::Risposta::No}, {"RT-IMB", "DR-IMB", "TE-IMB", "MG-IMB"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliimb_no)
#include "tst_famiglie_moduliimb_no.moc"
