// The round trip of a declaration file (ritorno.h): every field of the declaration's own
// lines (the sender, the unit, its sheets, the materials, the rest: every record but the
// waste, vehicle and packaging modules') × the edits of its characters.
#include "ritorno.h"

class TestRitornoCampiDichiarazione : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;

private slots:
    void initTestCase() { r.prepara(); }

    void campi()
    {
        r.campi([](int tipo) { return tipo < tracciato::RA || tipo >= tracciato::MA; });
        r.finisci();
    }
};

QTEST_MAIN(TestRitornoCampiDichiarazione)
#include "tst_ritornoCampiDichiarazione.moc"
