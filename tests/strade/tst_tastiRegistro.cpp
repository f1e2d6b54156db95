// The keys after a box that ends a road with the window staying (tastiDopoBox.h), in the
// registry's windows (SA1, SA-AUT, SA-RIC, the register of firms, the registration) and the
// export wizard; SA-RIC's refusals.
#include <QtTest>
#include "tastiDopoBox.h"

class tst_tastiRegistro : public strade::ProvaTasti {
    Q_OBJECT
public:
    tst_tastiRegistro() : ProvaTasti(strade::registro) {}
};

QTEST_MAIN(tst_tastiRegistro)
#include "tst_tastiRegistro.moc"
