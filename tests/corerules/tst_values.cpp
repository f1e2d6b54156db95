// Conversions, quantity rules and waste-code tests that need no database.
#include <QtTest>
#include "modFunz.h"
#include "lookups.h"

Q_DECLARE_METATYPE(Value)

static Value cur(const char *s) { return Value(QString::fromLatin1(s)).toCurrency(); }

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void nullToLng_data()
    {
        QTest::addColumn<Value>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("null") << Value() << 0;
        QTest::newRow("2.5 to even") << Value(2.5) << 2;
        QTest::newRow("3.5 to even") << Value(3.5) << 4;
        QTest::newRow("-2.5") << Value(-2.5) << -2;
        QTest::newRow("2.6") << Value(2.6) << 3;
        QTest::newRow("currency 2.5") << cur("2,5") << 2;
        QTest::newRow("currency 3.5") << cur("3,5") << 4;
        QTest::newRow("text") << Value("12") << 12;
        QTest::newRow("true") << Value(true) << -1;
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
        QVERIFY(strToNull(QStringLiteral("   ")).isNull());
        QVERIFY(strToNull(QString()).isNull());
        QCOMPARE(strToNull(QStringLiteral("  due parole  ")), Value("due parole"));
        QVERIFY(strToNull(Value()).isNull());
        QCOMPARE(nullToCur(Value()), Currency());
        QCOMPARE(nullToCur(Value(1.23456)), Currency::fromRaw(12346));
        QCOMPARE(nullToCur(Value("1,5")), Currency::fromRaw(15000));
    }

    void flags_data()
    {
        QTest::addColumn<Value>("in");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asFlag");
        QTest::newRow("1") << Value(1) << true << 1;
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
        QTest::newRow("1.5 t") << Value(1.5) << Value(2) << qint64(15000000);
        QTest::newRow("1.5 kg") << Value(1.5) << Value(1) << qint64(15000);
        QTest::newRow("1.5 no unit") << Value(1.5) << Value() << qint64(15000000);
        QTest::newRow("null qty") << Value() << Value(2) << qint64(0);
        QTest::newRow("currency exact") << cur("1234,5678") << Value(2) << qint64(12345678000);
        QTest::newRow("double rounded to 4 places") << Value(0.123456) << Value(1) << qint64(1235);
        QTest::newRow("unit as double 1") << Value(2.0) << Value(1.0) << qint64(20000);
        QTest::newRow("unit 3") << Value(2) << Value(3) << qint64(20000000);
    }
    void qtaKg()
    {
        QFETCH(Value, qta);
        QFETCH(Value, unit);
        QFETCH(qint64, raw);
        QCOMPARE(::qtaKg(qta, unit).raw, raw);
    }

    void diffOltre5_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("differ");
        QTest::newRow("exactly 5%") << "100" << "105" << false;
        QTest::newRow("just above") << "100" << "105,001" << true;
        QTest::newRow("just below") << "100" << "94,999" << true;
        QTest::newRow("exactly -5%") << "100" << "95" << false;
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
        QVERIFY(isImballaggio("150109"));
        QVERIFY(!isImballaggio("150110"));
        QVERIFY(!isImballaggio("150100"));
        QVERIFY(isRaee("160210"));
        QVERIFY(isRaee("160216"));
        QVERIFY(!isRaee("160217"));
        QVERIFY(!isRaee("160209"));
        for (const char *c : {"200121", "200123", "200135", "200136"}) QVERIFY2(isRaee(c), c);
        for (const char *c : {"200101", "200122", "200134", "200137", "200140"}) QVERIFY2(!isRaee(c), c);
        for (const char *c : {"150101", "170405", "190102", "200301"}) QVERIFY2(capitoloImb(c), c);
        for (const char *c : {"160101", "010101", "1", ""}) QVERIFY2(!capitoloImb(c), c);
    }

    void catRaee_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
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
        QCOMPARE(keys, QStringList({"K21", "K22", "K23", "K24", "K14", "K25", "K26"}));
        QCOMPARE(texts, QStringList({"01", "02", "03", "04", "PF", "05", "06"}));
    }
};

QTEST_MAIN(TestValues)
#include "tst_values.moc"
