// The sweep of the waste sheets RIF, INT and MAT: each control changed by keyboard, each
// road out, the question answered "Sì" (the change stored in its column) and the
// window's own "Salva". Then what the walk finds in each window of the family and its Tab
// order. (prove.h; the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_schede_si : public strade::ProvaCensimento {
    Q_OBJECT
public:
    tst_rifiuti_schede_si() : ProvaCensimento({strade::rifiuti, {strade::Risposta::Si}, {"RIF", "INT", "MAT"}}) {}
};

QTEST_MAIN(tst_rifiuti_schede_si)
#include "tst_rifiuti_schede_si.moc"
