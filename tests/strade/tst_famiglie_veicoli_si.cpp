// The sweep of the vehicle sheets AUT, ROT and FRA: each control changed by keyboard, each
// road out, the question answered "Sì" (the change stored in its column) and the window's
// own "Salva". (prove.h; the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_veicoli_si : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_veicoli_si() : ProvaStrade({strade::famiglie, {strade::Risposta::Si}, {"AUT", "ROT", "FRA"}}) {}
};

QTEST_MAIN(tst_famiglie_veicoli_si)
#include "tst_famiglie_veicoli_si.moc"
