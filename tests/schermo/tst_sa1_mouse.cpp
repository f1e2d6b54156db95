// On a real X server with a window manager (SA1, the declarant's name): each road out with
// each answer to its question, given by a click on its button. One question per road, the
// outcome in the database (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_sa1_mouse : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_sa1_mouse() : ProvaStrade(schermo::sa1(), schermo::Mezzo::Mouse) {}
};

QTEST_GUILESS_MAIN(tst_sa1_mouse)
#include "tst_sa1_mouse.moc"
