// Enter on every button of the waste windows (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_rifiuti : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_rifiuti() : invio::Prova(invio::rifiuti) {}
};

QTEST_MAIN(tst_invio_rifiuti)
#include "tst_invio_rifiuti.moc"
