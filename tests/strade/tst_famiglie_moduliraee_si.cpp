// The sweep of the modules RT, DR, TE and MG of the RAEE sheet TRA: each control changed
// by keyboard, each road out, the question answered "Sì" (the change stored in its column)
// and the window's own "Salva". (prove.h; the other shares of the family in the programs
// beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliraee_si : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliraee_si()
        : ProvaStrade({strade::famiglie, {strade::Risposta::Si}, {"RT-RAEE", "DR-RAEE", "TE-RAEE", "MG-RAEE"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliraee_si)
#include "tst_famiglie_moduliraee_si.moc"
