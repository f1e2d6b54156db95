// The sweep of the RAEE sheets TRA and CR and the packaging sheet IMB: each control
// changed by keyboard, each road out, the question answered "Sì" (the change stored in its
// column) and the window's own "Salva". Then what the walk finds in each window of the
// family and its Tab order. (prove.h; the other shares of the family in the programs
// beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_raeeimb_si : public strade::ProvaCensimento {
    Q_OBJECT
public:
    tst_famiglie_raeeimb_si() : ProvaCensimento({strade::famiglie, {strade::Risposta::Si}, {"TRA", "CR", "IMB"}}) {}
};

QTEST_MAIN(tst_famiglie_raeeimb_si)
#include "tst_famiglie_raeeimb_si.moc"
