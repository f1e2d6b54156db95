// The sweep of SA1, SA-AUT, SA-RIC, the register of firms, the registration: each control
// changed by keyboard, each road out, the question answered "No" (the road goes on,
// nothing stored). (prove.h; the other shares of the family in the programs beside this
// one.)
#include <QtTest>
#include "prove.h"

class tst_registro_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_registro_no() : ProvaStrade({strade::registro, {strade::Risposta::No}}) {}
};

QTEST_MAIN(tst_registro_no)
#include "tst_registro_no.moc"
