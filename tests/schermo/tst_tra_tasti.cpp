// On a real X server with a window manager (the RAEE sheet TRA, a quantity typed into a
// cell of its grid): each road out with each answer to its question, given by key ("s",
// "n", Esc), once the box has been on the screen past the key guard's pause. One question
// per road, the outcome in the database (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_tra_tasti : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_tra_tasti() : ProvaStrade(schermo::tra(), schermo::Mezzo::Tasto) {}
};

QTEST_GUILESS_MAIN(tst_tra_tasti)
#include "tst_tra_tasti.moc"
