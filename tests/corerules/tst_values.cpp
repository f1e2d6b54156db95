// Conversions, quantity rules and waste-code tests that need no database.
#include <QtTest>
#include "modFunz.h"
#include "lookups.h"

// Lets QTest hold a Value in a data column and QFETCH take it out again; without it
// addColumn<Value> does not compile.
Q_DECLARE_METATYPE(Value)

static Value cur(const char *s) { return Value(QString::fromLatin1(s)).toCurrency(); }

// Most slots come in pairs: the _data slot fills a table and QTest runs its partner once per row.
// Several slots bear the name of the function they test, so inside the class that function must be
// called with a leading ::, or the name would find the slot itself.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    void nullToLng_data()
    {
        QTest::addColumn<Value>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("null") << Value() << 0;
        // A half goes to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4. Rounding halves
        // upwards would give 3 for the first.
        QTest::newRow("2.5 to even") << Value(2.5) << 2;
        QTest::newRow("3.5 to even") << Value(3.5) << 4;
        QTest::newRow("-2.5") << Value(-2.5) << -2;
        QTest::newRow("2.6") << Value(2.6) << 3;
        // The same rounding has to hold for fixed-point input, which cur builds from a text with a
        // decimal comma.
        QTest::newRow("currency 2.5") << cur("2,5") << 2;
        QTest::newRow("currency 3.5") << cur("3,5") << 4;
        QTest::newRow("text") << Value("12") << 12;
        // True converts to -1, not 1, so a caller comparing the result with 1 would miss it.
        QTest::newRow("true") << Value(true) << -1;
        // 1e12 lies beyond the range of int and is held at the largest one instead of wrapping
        // round.
        QTest::newRow("big saturates") << Value(1e12) << 2147483647;
    }
    void nullToLng()
    {
        QFETCH(Value, in);
        QFETCH(int, out);
        QCOMPARE(::nullToLng(in), out);
    }

    void textConversions()
    {
        QCOMPARE(nullToStr(Value()), QString());
        QCOMPARE(nullToStr(Value(12)), QStringLiteral("12"));
        QCOMPARE(nullToStr(Value(1.5)), QStringLiteral("1,5"));
        // Blanks alone count as no text and become null; otherwise only the outer blanks go and
        // the one between the words stays.
        QVERIFY(strToNull(QStringLiteral("   ")).isNull());
        QVERIFY(strToNull(QString()).isNull());
        QCOMPARE(strToNull(QStringLiteral("  due parole  ")), Value("due parole"));
        QVERIFY(strToNull(Value()).isNull());
        QCOMPARE(nullToCur(Value()), Currency());
        // Currency keeps four decimals as a whole number of ten-thousandths: 1.23456 is 12345.6 of
        // them, rounded to 12346.
        QCOMPARE(nullToCur(Value(1.23456)), Currency::fromRaw(12346));
        // A text is never read into a quantity (quantitaEsatta), however it reads.
        bool ok = true;
        QCOMPARE(nullToCur(Value("1,5"), &ok), Currency());
        QVERIFY(!ok);
        // ok is still false from the refused text above, so this also shows that a success sets it
        // to true rather than leaving it alone.
        QCOMPARE(nullToCur(Value(Currency::fromRaw(126002500)), &ok), Currency::fromRaw(126002500));
        QVERIFY(ok);
    }

    void flags_data()
    {
        QTest::addColumn<Value>("in");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asFlag");
        QTest::newRow("1") << Value(1) << true << 1;
        // The two functions part here: flagToBool accepts just the number 1, while boolToFlag
        // turns a nonzero value into 1. So 2, -1 and true are false for the first and 1 for the
        // second.
        QTest::newRow("2") << Value(2) << false << 1;
        QTest::newRow("0") << Value(0) << false << 0;
        QTest::newRow("-1") << Value(-1) << false << 1;
        QTest::newRow("null") << Value() << false << 0;
        QTest::newRow("true") << Value(true) << false << 1;
        QTest::newRow("false") << Value(false) << false << 0;
    }
    void flags()
    {
        QFETCH(Value, in);
        QFETCH(bool, asBool);
        QFETCH(int, asFlag);
        QCOMPARE(flagToBool(in), asBool);
        QCOMPARE(boolToFlag(in), asFlag);
    }

    void qtaKg_data()
    {
        QTest::addColumn<Value>("qta");
        QTest::addColumn<Value>("unit");
        QTest::addColumn<qint64>("raw");
        // Raw values are ten-thousandths of a kilogram: 1.5 t is 1500 kg, hence 15000000.
        QTest::newRow("1.5 t") << cur("1,5") << Value(2) << qint64(15000000);
        QTest::newRow("1.5 kg") << cur("1,5") << Value(1) << qint64(15000);
        // A missing unit counts as tonnes, giving the same result as the 1.5 t row.
        QTest::newRow("1.5 no unit") << cur("1,5") << Value() << qint64(15000000);
        QTest::newRow("null qty") << Value() << Value(2) << qint64(0);
        // 1234.5678 t is stored as 12345678 and multiplied by 1000 in whole numbers, so no decimal
        // is lost.
        QTest::newRow("currency exact") << cur("1234,5678") << Value(2) << qint64(12345678000);
        QTest::newRow("whole number") << Value(7) << Value(1) << qint64(70000);
        QTest::newRow("unit as double 1") << cur("2") << Value(1.0) << qint64(20000);
        // What is no quantity by the one rule of a stored quantity counts 0, as the judge of
        // the file tells it: never read otherwise by the sums than by the judge.
        QTest::newRow("a real") << Value(1.5) << Value(1) << qint64(0);
        QTest::newRow("text with a comma") << Value(QStringLiteral("12600,25")) << Value(1) << qint64(0);
        QTest::newRow("text with blanks") << Value(QStringLiteral(" 12,5")) << Value(1) << qint64(0);
        QTest::newRow("text") << Value(QStringLiteral("abc")) << Value(1) << qint64(0);
        // A unit other than 1 is taken as tonnes, even an unlisted one: 2 becomes 2000 kg, raw
        // 20000000.
        QTest::newRow("unit 3") << Value(2) << Value(3) << qint64(20000000);
    }
    void qtaKg()
    {
        QFETCH(Value, qta);
        QFETCH(Value, unit);
        QFETCH(qint64, raw);
        QCOMPARE(::qtaKg(qta, unit).raw, raw);
    }

    // The one rule of a stored quantity: what the program stores is one, exactly; no text is,
    // however it is written.
    void quantitaEsatta_data()
    {
        QTest::addColumn<Value>("v");
        QTest::addColumn<bool>("quantita");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("fixed point") << cur("12600,25") << true << qint64(126002500);
        QTest::newRow("fourth decimal") << Value(::Currency::fromRaw(12345)) << true << qint64(12345);
        QTest::newRow("whole number") << Value(12) << true << qint64(120000);
        QTest::newRow("null") << Value() << false << qint64(0);
        QTest::newRow("real") << Value(12.5) << false << qint64(0);
        // The stored kind decides, not the number: 12.0 is refused as a real although the whole
        // number 12 is accepted.
        QTest::newRow("whole real") << Value(12.0) << false << qint64(0);
        QTest::newRow("text of a number") << Value(QStringLiteral("12600,25")) << false << qint64(0);
        QTest::newRow("text of digits") << Value(QStringLiteral("125000")) << false << qint64(0);
        QTest::newRow("blanks around") << Value(QStringLiteral(" 12,5")) << false << qint64(0);
        QTest::newRow("empty text") << Value(QString()) << false << qint64(0);
        QTest::newRow("date") << Value(QDate(2026, 3, 1)) << false << qint64(0);
    }
    void quantitaEsatta()
    {
        QFETCH(Value, v);
        QFETCH(bool, quantita);
        QFETCH(qint64, raw);
        ::Currency q = ::Currency::fromRaw(-1);
        QCOMPARE(::quantitaEsatta(v, &q), quantita);
        // The -1 put in beforehand must survive a refusal: quantitaEsatta writes its result only
        // when it accepts the value.
        QCOMPARE(q.raw, quantita ? raw : qint64(-1));
        ::Currency n = ::Currency::fromRaw(-1);
        // quantitaONulla gives the same verdicts except for null, which it accepts and turns into
        // 0, overwriting the -1.
        QCOMPARE(::quantitaONulla(v, &n), quantita || v.isNull());
        if (v.isNull()) QCOMPARE(n.raw, qint64(0));
    }

    void diffOltre5_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("differ");
        // The limit itself is still allowed: the distance 5 equals 5% of 100, and only more than
        // that differs.
        QTest::newRow("exactly 5%") << "100" << "105" << false;
        QTest::newRow("just above") << "100" << "105,001" << true;
        QTest::newRow("just below") << "100" << "94,999" << true;
        // This row fixes a as the base of the percentage: 5 is exactly 5% of 100, but would exceed
        // 5% of 95, which is 4.75.
        QTest::newRow("exactly -5%") << "100" << "95" << false;
        // 5% of zero is zero, so against a zero a the smallest nonzero b already differs.
        QTest::newRow("zero and not") << "0" << "0,001" << true;
        QTest::newRow("both zero") << "0" << "0" << false;
        QTest::newRow("equal") << "3,1416" << "3,1416" << false;
        QTest::newRow("last decimal") << "1" << "1,0001" << false;
        QTest::newRow("negative a") << "-100" << "0" << false;
        QTest::newRow("a is the reference") << "105" << "100" << false;
        QTest::newRow("b zero") << "100" << "0" << true;
    }
    void diffOltre5()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, differ);
        QCOMPARE(::diffOltre5(Value(a).toCurrency(), Value(b).toCurrency()), differ);
    }

    void wasteCodes()
    {
        QVERIFY(isImballaggio("150101"));
        // The packaging codes run from 150101 to 150109 inclusive; the two refused codes below are
        // the neighbours just outside.
        QVERIFY(isImballaggio("150109"));
        QVERIFY(!isImballaggio("150110"));
        QVERIFY(!isImballaggio("150100"));
        QVERIFY(isRaee("160210"));
        QVERIFY(isRaee("160216"));
        QVERIFY(!isRaee("160217"));
        QVERIFY(!isRaee("160209"));
        for (const char *c : {"200121", "200123", "200135", "200136"}) QVERIFY2(isRaee(c), c);
        // Near misses of the four codes above: in chapter 20 the codes are matched singly, not as
        // a range, so 200122 between two accepted ones is refused.
        for (const char *c : {"200101", "200122", "200134", "200137", "200140"}) QVERIFY2(!isRaee(c), c);
        for (const char *c : {"150101", "170405", "190102", "200301"}) QVERIFY2(capitoloImb(c), c);
        // A text too short to hold a chapter, even an empty one, has to answer false.
        for (const char *c : {"160101", "010101", "1", ""}) QVERIFY2(!capitoloImb(c), c);
    }

    void catRaee_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Category 14 has a text of its own, while the tested codes from 21 on give their last
        // digit, as 23 gives "3".
        QTest::newRow("14") << 14 << "PF";
        QTest::newRow("21") << 21 << "1";
        QTest::newRow("23") << 23 << "3";
        QTest::newRow("26") << 26 << "6";
    }
    void catRaee()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(::catRaee(code), text);
    }

    void catRaeeList()
    {
        const auto l = elencoCatRaee();
        QCOMPARE(l.size(), 7);
        QStringList keys, texts;
        for (const auto &c : l) { keys << c.key; texts << c.text; }
        // The order is part of the check: K14 stands between K24 and K25, out of numeric order.
        // The texts here are padded to two digits, "01" where catRaee(21) gives "1", so the two
        // forms are not interchangeable.
        QCOMPARE(keys, QStringList({"K21", "K22", "K23", "K24", "K14", "K25", "K26"}));
        QCOMPARE(texts, QStringList({"01", "02", "03", "04", "PF", "05", "06"}));
    }
};

QTEST_MAIN(TestValues)
#include "tst_values.moc"
