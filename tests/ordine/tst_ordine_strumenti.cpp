// The Tab order of the tools: the verification window and the export wizard's second step
// (ordine.h).
#include "ordine.h"
#include <QtTest>

class tst_ordine_strumenti : public ordine::Prova {
    Q_OBJECT
public:
    tst_ordine_strumenti() : ordine::Prova(ordine::strumenti) {}
};

QTEST_MAIN(tst_ordine_strumenti)
#include "tst_ordine_strumenti.moc"
