// The round trip of a declaration file (ritorno.h): every field of the
// vehicle and packaging modules' lines (VC … IF) × the edits of its characters.
#include "ritorno.h"

class TestRitornoCampiVeicoliImballaggi : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo >= tracciato::VC && tipo < tracciato::MA; });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiVeicoliImballaggi)
#include "tst_ritornoCampiVeicoliImballaggi.moc"
