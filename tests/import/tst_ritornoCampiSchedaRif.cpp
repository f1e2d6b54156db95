// The round trip of a declaration file (ritorno.h): every field of the waste sheet's lines
// but its modules' (BA, BC, BD, BE) × the edits of its characters.
#include "ritorno.h"

class TestRitornoCampiSchedaRif : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo == tracciato::BA || (tipo >= tracciato::BC && tipo <= tracciato::BE); });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiSchedaRif)
#include "tst_ritornoCampiSchedaRif.moc"
