// The keys after a box that ends a road with the window staying (tastiDopoBox.h), in the
// waste sheets RIF, INT and MAT and their modules.
#include <QtTest>
#include "tastiDopoBox.h"

class tst_tastiRifiuti : public strade::ProvaTasti {
    Q_OBJECT
public:
    tst_tastiRifiuti() : ProvaTasti(strade::rifiuti) {}
};

QTEST_MAIN(tst_tastiRifiuti)
#include "tst_tastiRifiuti.moc"
