// The Tab order of the windows of the sweep's family "registro" (ordine.h).
#include "ordine.h"
#include <QtTest>

class tst_ordine_registro : public ordine::Prova {
    Q_OBJECT
public:
    tst_ordine_registro() : ordine::Prova(strade::registro) {}
};

QTEST_MAIN(tst_ordine_registro)
#include "tst_ordine_registro.moc"
