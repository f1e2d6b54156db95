/*
 * Checks that twips and pixels convert both ways at 15 twips per pixel.
 */
#include <QtTest>
#include "twips.h"

class TstTwips : public QObject {
    Q_OBJECT
private slots:
    void conversion()
    {
        QCOMPARE(twips::twipsToPixels(15), 1);
        // An inch is 1440 twips: 1440 / 15 = 96.
        QCOMPARE(twips::twipsToPixels(1440), 96);
        QCOMPARE(twips::pixelsToTwips(2), 30);
    }
};

QTEST_MAIN(TstTwips)
#include "tst_twips.moc"
