// The Tab order of the windows of the sweep's family "rifiuti" (ordine.h).
#include "ordine.h"
#include <QtTest>

class tst_ordine_rifiuti : public ordine::Prova {
    Q_OBJECT
public:
    tst_ordine_rifiuti() : ordine::Prova(strade::rifiuti) {}
};

QTEST_MAIN(tst_ordine_rifiuti)
#include "tst_ordine_rifiuti.moc"
