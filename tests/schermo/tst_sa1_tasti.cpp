// On a real X server with a window manager (SA1, the declarant's name): each road out with
// each answer to its question, given by key ("s", "n", Esc), once the box has been on the
// screen past the key guard's pause. One question per road, the outcome in the database
// (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_sa1_tasti : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_sa1_tasti() : ProvaStrade(schermo::sa1(), schermo::Mezzo::Tasto) {}
};

QTEST_GUILESS_MAIN(tst_sa1_tasti)
#include "tst_sa1_tasti.moc"
