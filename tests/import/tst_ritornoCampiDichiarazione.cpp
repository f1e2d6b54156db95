// The round trip of a declaration file (ritorno.h): every field of the declaration's own
// lines (the sender, the unit, the materials, the rest: AA, AB, DA, DB, MA, AU, AR) × the
// edits of its characters. The waste sheet's lines: tst_ritornoCampiSchedaRif and
// tst_ritornoCampiModuliRif; the modules of the other families: tst_ritornoCampiRifiuti,
// tst_ritornoCampiVeicoliImballaggi.
#include "ritorno.h"

class TestRitornoCampiDichiarazione : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo < tracciato::BA || (tipo >= tracciato::DA && tipo < tracciato::RA) || tipo >= tracciato::MA; });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiDichiarazione)
#include "tst_ritornoCampiDichiarazione.moc"
