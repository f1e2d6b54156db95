// The sweep of SA-AUT: each control changed by keyboard, each road out, the question
// answered "Sì" (the change stored in its column) and the window's own "Salva". (prove.h;
// the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_registro_aut_si : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_registro_aut_si() : ProvaStrade({strade::registro, {strade::Risposta::Si}, {"SA-AUT"}}) {}
};

QTEST_MAIN(tst_registro_aut_si)
#include "tst_registro_aut_si.moc"
