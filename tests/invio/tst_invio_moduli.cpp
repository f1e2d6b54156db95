// Enter on every button of the modules of vehicles, RAEE and packaging (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_moduli : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_moduli() : invio::Prova(invio::moduliFamiglie) {}
};

QTEST_MAIN(tst_invio_moduli)
#include "tst_invio_moduli.moc"
