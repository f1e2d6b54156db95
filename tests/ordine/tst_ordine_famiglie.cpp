// The Tab order of the windows of the sweep's family "famiglie" (ordine.h).
#include "ordine.h"
#include <QtTest>

class tst_ordine_famiglie : public ordine::Prova {
    Q_OBJECT
public:
    tst_ordine_famiglie() : ordine::Prova(strade::famiglie) {}
};

QTEST_MAIN(tst_ordine_famiglie)
#include "tst_ordine_famiglie.moc"
