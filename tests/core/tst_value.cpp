#include <QtTest>
#include "value.h"

Q_DECLARE_METATYPE(Value)

class TestValue : public QObject {
    Q_OBJECT
private slots:
    void nullIsNotEmptyText()
    {
        QVERIFY(Value().isNull());
        QVERIFY(!Value(QString()).isNull());
        QVERIFY(!Value("").isNull());
        QCOMPARE(Value().toString(), QString());
        QCOMPARE(Value().toLong(), 0);
        QVERIFY(Value() == Value());
        QVERIFY(Value() != Value(""));
    }

    void toLong_data()
    {
        QTest::addColumn<Value>("v");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("2.5 even down") << Value(2.5) << qint64(2) << true;
        QTest::newRow("3.5 even up") << Value(3.5) << qint64(4) << true;
        QTest::newRow("-2.5") << Value(-2.5) << qint64(-2) << true;
        QTest::newRow("currency 2.5") << Value(Currency::fromRaw(25000)) << qint64(2) << true;
        QTest::newRow("currency 3.5") << Value(Currency::fromRaw(35000)) << qint64(4) << true;
        QTest::newRow("currency -3.5") << Value(Currency::fromRaw(-35000)) << qint64(-4) << true;
        QTest::newRow("currency 2.5001") << Value(Currency::fromRaw(25001)) << qint64(3) << true;
        QTest::newRow("true is -1") << Value(true) << qint64(-1) << true;
        QTest::newRow("italian text") << Value("1.234,5") << qint64(1234) << true;
        QTest::newRow("bad text") << Value("12a") << qint64(0) << false;
    }
    void toLong()
    {
        QFETCH(Value, v);
        QFETCH(qint64, expected);
        QFETCH(bool, ok);
        bool isOk = !ok;
        QCOMPARE(v.toLong(&isOk), expected);
        QCOMPARE(isOk, ok);
    }

    void textToCurrencyIsExact()
    {
        QCOMPARE(Value("1.234,567").toCurrency().raw, qint64(12345670));
        QCOMPARE(Value("9999999,999").toCurrency().raw, qint64(99999999990));
        QCOMPARE(Value(Currency::fromRaw(12345670)).toString(), QString("1234,567"));
        QCOMPARE(Value(Currency::fromRaw(-5000)).toString(), QString("-0,5"));
    }

    void booleans()
    {
        QVERIFY(Value(qint64(-1)).toBool());
        QVERIFY(Value(1).toBool());
        QVERIFY(!Value(0).toBool());
        QVERIFY(!Value().toBool());
        QVERIFY(Value(Currency::fromRaw(1)).toBool());
    }

    void dates()
    {
        QCOMPARE(Value(QDate(2025, 12, 10)).toString(), QString("10/12/2025"));
        QCOMPARE(Value("10/12/2025").toDate(), QDate(2025, 12, 10));
        QVERIFY(Value(QDate()).isNull());
    }
};

QTEST_APPLESS_MAIN(TestValue)
#include "tst_value.moc"
