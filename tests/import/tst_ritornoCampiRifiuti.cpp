// The round trip of a declaration file (ritorno.h): every field of the
// waste modules' lines (RA … RF) × the edits of its characters.
#include "ritorno.h"

class TestRitornoCampiRifiuti : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo >= tracciato::RA && tipo < tracciato::VC; });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiRifiuti)
#include "tst_ritornoCampiRifiuti.moc"
