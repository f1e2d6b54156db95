// The sweep of the modules RT, DR, TE and MG of the vehicle sheet AUT: each control
// changed by keyboard, each road out, the question answered "Sì" (the change stored in its
// column) and the window's own "Salva". (prove.h; the other shares of the family in the
// programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliveicoli_si : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_moduliveicoli_si()
        : ProvaStrade({strade::famiglie, {strade::Risposta::Si}, {"RT-VEIC", "DR-VEIC", "TE-VEIC", "MG-VEIC"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_moduliveicoli_si)
#include "tst_famiglie_moduliveicoli_si.moc"
