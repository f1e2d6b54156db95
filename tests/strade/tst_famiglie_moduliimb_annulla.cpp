// The sweep of the modules RT, DR, TE and MG of the packaging sheet IMB: each control
// changed by keyboard, each road out, the question answered "Annulla" (the window kept as
// left: the change, the focus, the caret; then "Salva" stores it). (prove.h; the other
// shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliimb_annulla : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliimb_annulla()
        : ProvaStrade({strade::famiglie, {strade::Risposta::Annulla}, {"RT-IMB", "DR-IMB", "TE-IMB", "MG-IMB"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliimb_annulla)
#include "tst_famiglie_moduliimb_annulla.moc"
