// On a real X server with a window manager (the UO module docked below the INT sheet, its
// counterpart's street): each road out with each answer to its question, given by a click
// on its button. One question per road, the outcome in the database (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_modulo_mouse : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_modulo_mouse() : ProvaStrade(schermo::modulo(), schermo::Mezzo::Mouse) {}
};

QTEST_GUILESS_MAIN(tst_modulo_mouse)
#include "tst_modulo_mouse.moc"
