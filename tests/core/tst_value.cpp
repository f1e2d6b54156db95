/*
 * Checks how a Value turns its contents into whole numbers, Currency, text, booleans and dates,
 * and when it counts as null. Two checks are table-driven: QtTest runs the _data slot to fill the
 * rows, then calls the slot of the same name once per row, which fetches its columns by name. The
 * other slots assert directly, and no state passes from one slot to another.
 */
#include <QtTest>
#include "value.h"

// Table cells travel through QVariant, so addColumn and QFETCH need Value known as a metatype.
Q_DECLARE_METATYPE(Value)

class TestValue : public QObject {
    Q_OBJECT
private slots:
    void nullIsNotEmptyText()
    {
        QVERIFY(Value().isNull());
        // Even a null QString makes a Value that holds text, so it is not null.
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
        // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, so rounding halves up
        // would fail here.
        QTest::newRow("2.5 even down") << Value(2.5) << qint64(2) << true;
        QTest::newRow("3.5 even up") << Value(3.5) << qint64(4) << true;
        QTest::newRow("-2.5") << Value(-2.5) << qint64(-2) << true;
        // Currency counts ten-thousandths: raw 25000 is exactly 2.5, a tie, while raw 25001
        // further down is past the tie and gives 3.
        QTest::newRow("currency 2.5") << Value(Currency::fromRaw(25000)) << qint64(2) << true;
        QTest::newRow("currency 3.5") << Value(Currency::fromRaw(35000)) << qint64(4) << true;
        QTest::newRow("currency -3.5") << Value(Currency::fromRaw(-35000)) << qint64(-4) << true;
        QTest::newRow("currency 2.5001") << Value(Currency::fromRaw(25001)) << qint64(3) << true;
        QTest::newRow("true is -1") << Value(true) << qint64(-1) << true;
        // The dot groups thousands and the comma starts the decimals: 1234.5 is a tie and goes to
        // the even 1234.
        QTest::newRow("italian text") << Value("1.234,5") << qint64(1234) << true;
        QTest::newRow("bad text") << Value("12a") << qint64(0) << false;
    }
    void toLong()
    {
        QFETCH(Value, v);
        QFETCH(qint64, expected);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a toLong that leaves it unwritten fails
        // the row.
        bool isOk = !ok;
        QCOMPARE(v.toLong(&isOk), expected);
        QCOMPARE(isOk, ok);
    }

    void textToCurrencyIsExact()
    {
        QCOMPARE(Value("1.234,567").toCurrency().raw, qint64(12345670));
        QCOMPARE(Value("9999999,999").toCurrency().raw, qint64(99999999990));
        // Text output has no thousands separator and drops trailing zeros: 1234,5670 becomes
        // 1234,567.
        QCOMPARE(Value(Currency::fromRaw(12345670)).toString(), QString("1234,567"));
        QCOMPARE(Value(Currency::fromRaw(-5000)).toString(), QString("-0,5"));
    }

    void booleans()
    {
        QVERIFY(Value(qint64(-1)).toBool());
        QVERIFY(Value(1).toBool());
        QVERIFY(!Value(0).toBool());
        QVERIFY(!Value().toBool());
        // The smallest step, 0,0001, is already true; going through a rounded whole number would
        // give false.
        QVERIFY(Value(Currency::fromRaw(1)).toBool());
    }

    void dates()
    {
        QCOMPARE(Value(QDate(2025, 12, 10)).toString(), QString("10/12/2025"));
        QCOMPARE(Value("10/12/2025").toDate(), QDate(2025, 12, 10));
        // Unlike a null QString, an invalid QDate gives a null Value.
        QVERIFY(Value(QDate()).isNull());
    }

    // The day a text names: typed as dd/mm/yyyy, or a stored date text of the program's
    // days, with a time of day or not (the windows' comparisons of two dates, the
    // printouts); a text that names no day of the program names none.
    void dayOfAText_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("giorno");
        QTest::newRow("typed") << "10/12/2025" << QDate(2025, 12, 10);
        QTest::newRow("stored") << "2025-12-10" << QDate(2025, 12, 10);
        QTest::newRow("blanks around") << " 2025-12-10 " << QDate(2025, 12, 10);
        QTest::newRow("a moment") << "2025-12-10 10:30:00" << QDate(2025, 12, 10);
        QTest::newRow("time of day, T") << "2025-12-10T10:30:00" << QDate(2025, 12, 10);
        QTest::newRow("midnight written out") << "2025-12-10 00:00:00" << QDate(2025, 12, 10);
        QTest::newRow("first day") << "0100-01-01" << QDate(100, 1, 1);
        QTest::newRow("last day") << "9999-12-31" << QDate(9999, 12, 31);
        QTest::newRow("before the program's days") << "0001-01-01" << QDate();
        QTest::newRow("typed before them") << "01/01/0099" << QDate();
        QTest::newRow("no such day") << "2026-02-30" << QDate();
        QTest::newRow("text after the day") << "2025-12-10x" << QDate();
        QTest::newRow("no date") << "abc" << QDate();
    }
    void dayOfAText()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, giorno);
        QCOMPARE(Value(testo).toDate(), giorno);
    }
};

QTEST_APPLESS_MAIN(TestValue)
#include "tst_value.moc"
