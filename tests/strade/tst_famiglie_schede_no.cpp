// The sweep of the sheets AUT, ROT, FRA, TRA, CR and IMB: each control changed by
// keyboard, each road out, the question answered "No" (the road goes on, nothing stored).
// (prove.h; the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_schede_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_famiglie_schede_no()
        : ProvaStrade({strade::famiglie, {strade::Risposta::No}, {"AUT", "ROT", "FRA", "TRA", "CR", "IMB"}})
    {
    }
};

QTEST_MAIN(tst_famiglie_schede_no)
#include "tst_famiglie_schede_no.moc"
