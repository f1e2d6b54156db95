// The keys after a box that ends a road with the window staying (tastiDopoBox.h), in the
// modules of the RAEE and packaging sheets.
#include <QtTest>
#include "tastiDopoBox.h"

class tst_tastiModuliRaeeImb : public strade::ProvaTasti {
    Q_OBJECT
public:
    tst_tastiModuliRaeeImb()
        : ProvaTasti(strade::famiglie, {QStringLiteral("RT-RAEE"), QStringLiteral("DR-RAEE"), QStringLiteral("TE-RAEE"),
                                        QStringLiteral("MG-RAEE"), QStringLiteral("RT-IMB"), QStringLiteral("DR-IMB"),
                                        QStringLiteral("TE-IMB"), QStringLiteral("MG-IMB")})
    {
    }
};

QTEST_MAIN(tst_tastiModuliRaeeImb)
#include "tst_tastiModuliRaeeImb.moc"
