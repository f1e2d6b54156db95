// On a real X server with a window manager (the UO module docked below the INT sheet, its
// counterpart's street): each road out with each answer to its question, given by key
// ("s", "n", Esc), once the box has been on the screen past the key guard's pause. One
// question per road, the outcome in the database (schermo.h, prova.h).
#include <QtTest>
#include "prova.h"

class tst_modulo_tasti : public schermo::ProvaStrade {
    Q_OBJECT
public:
    tst_modulo_tasti() : ProvaStrade(schermo::modulo(), schermo::Mezzo::Tasto) {}
};

QTEST_GUILESS_MAIN(tst_modulo_tasti)
#include "tst_modulo_tasti.moc"
