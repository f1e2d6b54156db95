// Enter on every button of the registry's windows (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_registro : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_registro() : invio::Prova(invio::registro) {}
};

QTEST_MAIN(tst_invio_registro)
#include "tst_invio_registro.moc"
