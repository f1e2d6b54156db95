// The sweep of the waste sheets RIF, INT and MAT: each control changed by keyboard, each
// road out, the question answered "No" (the road goes on, nothing stored). (prove.h; the
// other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_schede_no : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_rifiuti_schede_no() : ProvaStrade({strade::rifiuti, {strade::Risposta::No}, {"RIF", "INT", "MAT"}}) {}
};

QTEST_MAIN(tst_rifiuti_schede_no)
#include "tst_rifiuti_schede_no.moc"
