/*
 * Checks the numeric conversions, text parsing, substring helpers and accent-insensitive
 * comparison supplied by vb.h against fixed expectations. A slot ending in _data fills a table,
 * and QtTest then runs the slot of the same name without that suffix once per row; the remaining
 * slots run once on literals. Columns travel by name from addColumn to QFETCH, so the two must
 * agree in name and type or the run fails, not the build. The slots share no state and can run
 * alone or in any order.
 */
#include <QtTest>
#include <algorithm>
#include "vb.h"

class TestVb : public QObject {
    Q_OBJECT
private slots:
    void rounding_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("clng");
        QTest::addColumn<double>("intv");
        QTest::addColumn<double>("fixv");
        // An exact half goes to the even neighbour in CLng, so 2.5 gives 2 but 3.5 gives 4. Int
        // goes down and Fix goes towards zero, so they part only below zero: -2.5 gives -3 and -2.
        QTest::newRow("2.5") << 2.5 << 2 << 2.0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4 << 3.0 << 3.0;
        QTest::newRow("-2.5") << -2.5 << -2 << -3.0 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4 << -4.0 << -3.0;
        QTest::newRow("0.5") << 0.5 << 0 << 0.0 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2 << 1.0 << 1.0;
        QTest::newRow("2.500001") << 2.500001 << 3 << 2.0 << 2.0;
        QTest::newRow("-0.4") << -0.4 << 0 << -1.0 << 0.0;
        // 2147483647.4 still rounds to INT_MAX by itself, while 1e12 has to be clamped. Int and
        // Fix return doubles, so they pass 1e12 through unchanged.
        QTest::newRow("big") << 2147483647.4 << INT_MAX << 2147483647.0 << 2147483647.0;
        QTest::newRow("saturates") << 1e12 << INT_MAX << 1e12 << 1e12;
        QTest::newRow("saturates low") << -1e12 << INT_MIN << -1e12 << -1e12;
    }
    void rounding()
    {
        QFETCH(double, v);
        QFETCH(int, clng);
        QFETCH(double, intv);
        QFETCH(double, fixv);
        QCOMPARE(vb::CLng(v), clng);
        QCOMPARE(vb::Int(v), intv);
        QCOMPARE(vb::Fix(v), fixv);
    }

    void cIntAndRound()
    {
        QCOMPARE(vb::CInt(2.5), qint16(2));
        // Rounding gives 32768, one more than qint16 holds; the result must stay at 32767 and not
        // wrap to a negative number.
        QCOMPARE(vb::CInt(32767.6), qint16(32767));
        QCOMPARE(vb::CLng(std::nan("")), 0);
        QCOMPARE(vb::Round(2.5), 2.0);
        QCOMPARE(vb::Round(0.125, 2), 0.12);
        // These ties are judged on the decimal digits, not on the stored binary value. 2.675 is
        // held slightly below its decimal form, yet it must count as a tie and go to the even
        // 2.68; likewise 0.135 goes to 0.14 and -1.2345 to -1.234.
        QCOMPARE(vb::Round(0.135, 2), 0.14);
        QCOMPARE(vb::Round(2.675, 2), 2.68);
        QCOMPARE(vb::Round(-1.2345, 3), -1.234);
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("leading blanks and unit") << "  12.5kg" << 12.5;
        // Blanks are skipped even between digits, whereas a character that cannot continue the
        // number ends it: "1,5" stops at the comma and gives 1.
        QTest::newRow("blanks inside") << "1 2 3" << 123.0;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3.25x" << -3.25;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1.5E2" << 150.0;
        // D is accepted as an exponent mark like E, so 2d3 is 2 * 1000. A mark with no digits
        // after it is dropped, which leaves 7 for "7e".
        QTest::newRow("D exponent") << "2d3" << 2000.0;
        QTest::newRow("dangling exponent") << "7e" << 7.0;
        // The prefix selects the base: &H1F is 1 * 16 + 15 = 31 and &O17 is 1 * 8 + 7 = 15.
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("grid cell after separators removed") << "1234.500" << 1234.5;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(text), expected);
    }

    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("integer") << "12" << true;
        QTest::newRow("decimal comma") << "-12,5" << true;
        QTest::newRow("plus") << "+1" << true;
        QTest::newRow("blanks") << " 7 " << true;
        QTest::newRow("leading comma") << ",5" << true;
        // With the default comma separator a point is refused even where it could group thousands.
        // The check is stricter than Val, which reads "1 2 3" and "1.5E2" as numbers.
        QTest::newRow("group point") << "1.234" << false;
        QTest::newRow("two commas") << "1,2,3" << false;
        QTest::newRow("letters") << "12a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("inner blank") << "1 2" << false;
        QTest::newRow("exponent") << "1e5" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(vb::IsNumeric(text), expected);
    }

    void pointSeparatorOnRequest()
    {
        QVERIFY(vb::IsNumeric("1.5", QLatin1Char('.')));
        QVERIFY(!vb::IsNumeric("1,5", QLatin1Char('.')));
    }

    void substrings()
    {
        // Positions count from 1, so start 3 is the letter c. A length beyond the end is cut, and
        // a start beyond the end gives an empty string.
        QCOMPARE(vb::Mid("abcdef", 3, 2), QStringLiteral("cd"));
        QCOMPARE(vb::Mid("abcdef", 3), QStringLiteral("cdef"));
        QCOMPARE(vb::Mid("abc", 5), QString());
        QCOMPARE(vb::Mid("abc", 2, 99), QStringLiteral("bc"));
        // Start 0 behaves like start 1 and does not use up one of the two characters.
        QCOMPARE(vb::Mid("abc", 0, 2), QStringLiteral("ab"));
        QCOMPARE(vb::Left("abc", 5), QStringLiteral("abc"));
        QCOMPARE(vb::Left("abc", -1), QString());
        QCOMPARE(vb::Right("abc", 2), QStringLiteral("bc"));
        QCOMPARE(vb::Right("abc", 9), QStringLiteral("abc"));
        // Only blanks are trimmed. The last blank goes, but the tab before it stays.
        QCOMPARE(vb::Trim("  a b \t "), QStringLiteral("a b \t"));
        QCOMPARE(vb::LTrim("  a "), QStringLiteral("a "));
        QCOMPARE(vb::RTrim("  a "), QStringLiteral("  a"));
        QCOMPARE(vb::UCase("città"), QStringLiteral("CITTÀ"));
        QCOMPARE(vb::LCase("ÈCCO"), QStringLiteral("ècco"));
        QCOMPARE(vb::Len("città"), 5);
        QCOMPARE(vb::InStr(1, "abcabc", "c"), 3);
        // The result counts from the beginning of the text, not from the start argument: 6, not 3.
        QCOMPARE(vb::InStr(4, "abcabc", "c"), 6);
        QCOMPARE(vb::InStr(1, "abc", "x"), 0);
        QCOMPARE(vb::InStr(1, "CITTÀ di", "citta", true), 1);
        QCOMPARE(vb::InStr(1, "CITTÀ di", "citta", false), 0);
    }

    void hex_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<QString>("expected");
        QTest::newRow("error code") << 3706 << "E7A";
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("minus one") << -1 << "FFFFFFFF";
        // The literal exceeds INT_MAX, hence the cast; Hex has to show the 32-bit pattern of the
        // negative int, not a minus sign.
        QTest::newRow("ado error") << int(0x80004005) << "80004005";
    }
    void hex()
    {
        QFETCH(int, v);
        QFETCH(QString, expected);
        QCOMPARE(vb::Hex(v), expected);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("grave") << "àèìòù" << "aeiou";
        QTest::newRow("acute") << "áéíóú" << "aeiou";
        QTest::newRow("upper accented") << "ÀÈÉÌÒÙ" << "aeeiou";
        QTest::newRow("others") << "ÇçÑñÄÖÜ" << "ccnnaou";
        QTest::newRow("ascii") << "Forlì-Cesena 47" << "forli-cesena 47";
        // These letters are not a base letter plus an accent, so folding only lowers their case.
        QTest::newRow("kept letters") << "ÆßØ" << "æßø";
        QTest::newRow("apostrophe untouched") << "L'AQUILA" << "l'aquila";
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldText(text), folded);
        // Equal length means that an index into the folded text fits the original too; turning ß
        // into "ss" would break that.
        QCOMPARE(foldText(text).size(), text.size());
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case") << "ROMA" << "roma" << 0;
        QTest::newRow("accent") << "CITTÀ" << "citta" << 0;
        QTest::newRow("accent and case") << "Forlì" << "FORLI" << 0;
        QTest::newRow("prefix first") << "Cas" << "casa" << -1;
        QTest::newRow("order ignores case") << "b" << "A" << 1;
        QTest::newRow("accent sorts with base") << "è" << "f" << -1;
        QTest::newRow("digits before letters") << "9" << "a" << -1;
        QTest::newRow("blank before letters") << "San Marco" << "Sanremo" << -1;
        QTest::newRow("empty") << "" << "" << 0;
        QTest::newRow("empty first") << "" << "a" << -1;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int r = compareText(a, b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1: for r = -7 this is 0
        // - 1 = -1.
        QCOMPARE((r > 0) - (r < 0), sign);
        // Swapping the arguments must flip the sign, otherwise a sort built on the comparison
        // would be inconsistent.
        const int back = compareText(b, a);
        QCOMPARE((back > 0) - (back < 0), -sign);
    }

    void sortsLikeAPickList()
    {
        QStringList names{"Zola", "àncona", "Ancona", "ÉBOLI", "eboli", "Erba", "bari", "Àbano"};
        // Names that fold to the same text, such as "ÉBOLI" and "eboli", must keep their input
        // order. Only a stable sort guarantees that.
        std::stable_sort(names.begin(), names.end(), lessText);
        QCOMPARE(names, (QStringList{"Àbano", "àncona", "Ancona", "bari", "ÉBOLI", "eboli", "Erba", "Zola"}));
    }
};
// No application object is created, so slots added here must not need one. The moc include has to
// follow the class because Q_OBJECT is used in a .cpp file.
QTEST_APPLESS_MAIN(TestVb)
#include "tst_vb.moc"
