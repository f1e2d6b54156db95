// On a real X server with a window manager (SA1, the declarant's name): each road out with
// each answer to its question, given by key ("s", "n", Esc), once the box has been on the
// screen past the key guard's pause. One question per road, the outcome in the database
// (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_sa1_tasti : public QObject {
    Q_OBJECT
    schermo::Prova p_{schermo::sa1()};

private slots:
    void initTestCase()
    {
        QString perche;
        QVERIFY2(p_.prepara(&perche), qPrintable(perche));
    }
    void init()
    {
        QString perche;
        QVERIFY2(p_.pronto(&perche), qPrintable(perche));
    }
    void cleanup() { p_.dopo(); }

    void strade_data() { p_.righe(schermo::Mezzo::Tasto); }
    void strade() { p_.riga(); }
};

QTEST_GUILESS_MAIN(tst_sa1_tasti)
#include "tst_sa1_tasti.moc"
