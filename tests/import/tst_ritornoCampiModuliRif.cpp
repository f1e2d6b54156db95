// The round trip of a declaration file (ritorno.h): every field of the waste sheet's
// modules' lines (BB: RT, DR and TE) × the edits of its characters.
#include "ritorno.h"

class TestRitornoCampiModuliRif : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo == tracciato::BB; });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiModuliRif)
#include "tst_ritornoCampiModuliRif.moc"
