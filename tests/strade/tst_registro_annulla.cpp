// The sweep of SA1, SA-AUT, SA-RIC, the register of firms, the registration: each control
// changed by keyboard, each road out, the question answered "Annulla" (the window kept as
// left: the change, the focus, the caret; then "Salva" stores it). (prove.h; the other
// shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_registro_annulla : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_registro_annulla() : ProvaStrade({strade::registro, {strade::Risposta::Annulla}}) {}
};

QTEST_MAIN(tst_registro_annulla)
#include "tst_registro_annulla.moc"
