/*
 * Checks that Currency holds an amount as a whole number of ten-thousandths, rounds doubles to it
 * and adds without drift.
 */
#include <QtTest>
#include "currency.h"

class TestCurrency : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain") << 1234.567 << qint64(12345670);
        // 0.5 ten-thousandths lies halfway and goes to the even 0; 1.5 in the next row goes to 2.
        QTest::newRow("half even down") << 0.00005 << qint64(0);
        QTest::newRow("half even up") << 0.00015 << qint64(2);
        QTest::newRow("negative") << -2.5 << qint64(-25000);
        QTest::newRow("max quantity") << 9999999.999 << qint64(99999999990);
    }
    void roundTrip()
    {
        QFETCH(double, in);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::fromDouble(in).raw, raw);
    }
    void sumsStayExact()
    {
        Currency total;
        // Each term is 1.2345, raw 12345, so a thousand give exactly 12345000.
        for (int i = 0; i < 1000; ++i) total += Currency::fromDouble(1.234567 / 1.0 - 0.000067);
        QCOMPARE(total.raw, qint64(12345000));
    }
};
QTEST_APPLESS_MAIN(TestCurrency)
#include "tst_currency.moc"
