// The keys after a box that ends a road with the window staying (tastiDopoBox.h), in the
// sheets with code grids of vehicles, RAEE and packaging and the vehicles' modules.
#include <QtTest>
#include "tastiDopoBox.h"

class tst_tastiSchedeCodici : public strade::ProvaTasti {
    Q_OBJECT
public:
    tst_tastiSchedeCodici()
        : ProvaTasti(strade::famiglie, {QStringLiteral("AUT"), QStringLiteral("ROT"), QStringLiteral("FRA"), QStringLiteral("TRA"),
                                        QStringLiteral("CR"), QStringLiteral("IMB"), QStringLiteral("RT-VEIC"), QStringLiteral("DR-VEIC"),
                                        QStringLiteral("TE-VEIC"), QStringLiteral("MG-VEIC")})
    {
    }
};

QTEST_MAIN(tst_tastiSchedeCodici)
#include "tst_tastiSchedeCodici.moc"
