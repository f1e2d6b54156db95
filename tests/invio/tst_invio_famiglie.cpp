// Enter on every button of the sheets with code grids and of their modules (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_famiglie : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_famiglie() : invio::Prova(invio::famiglie) {}
};

QTEST_MAIN(tst_invio_famiglie)
#include "tst_invio_famiglie.moc"
