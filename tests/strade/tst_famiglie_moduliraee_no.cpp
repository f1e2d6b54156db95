// The sweep of the modules RT, DR, TE and MG of the RAEE sheet TRA: each control changed
// by keyboard, each road out, the question answered "No" (the road goes on, nothing
// stored). (prove.h; the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliraee_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliraee_no()
        : ProvaStrade({strade::famiglie, {strade::Risposta::No}, {"RT-RAEE", "DR-RAEE", "TE-RAEE", "MG-RAEE"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliraee_no)
#include "tst_famiglie_moduliraee_no.moc"
