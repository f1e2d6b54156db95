// Enter on every button of the sheets with code grids of vehicles, RAEE and packaging (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_schede : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_schede() : invio::Prova(invio::schedeFamiglie) {}
};

QTEST_MAIN(tst_invio_schede)
#include "tst_invio_schede.moc"
