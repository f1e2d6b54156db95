// On a real X server with a window manager (the RAEE sheet TRA, a quantity typed into a
// cell of its grid): each road out with each answer to its question, given by a click on
// its button. One question per road, the outcome in the database (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_tra_mouse : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_tra_mouse() : ProvaStrade(schermo::tra(), schermo::Mezzo::Mouse) {}
};

QTEST_GUILESS_MAIN(tst_tra_mouse)
#include "tst_tra_mouse.moc"
