// Enter on every button of the tools (invio.h).
#include "invio.h"
#include <QtTest>

class tst_invio_strumenti : public invio::Prova {
    Q_OBJECT
public:
    tst_invio_strumenti() : invio::Prova(invio::strumenti) {}
};

QTEST_MAIN(tst_invio_strumenti)
#include "tst_invio_strumenti.moc"
