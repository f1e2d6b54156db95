/*
 * Checks the itfmt functions that turn numbers, money and dates into Italian text and back, with a
 * comma for decimals and a point for thousands. Most tests are tables: a _data function fills the
 * rows, and the function of the same name runs once per row. Formatting rounds halves away from
 * zero unless asked otherwise, while parsing to Currency or int rounds halves to even. Rejected
 * input comes back as an empty optional or an invalid QDate, and a last test sends formatted
 * values through the parser again.
 */
#include <QtTest>
#include "itformat.h"

using itfmt::Rounding;

class TestItFormat : public QObject {
    Q_OBJECT
private slots:
    void formatDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quantity") << 1234.5 << "#,##0.000" << "1.234,500";
        QTest::newRow("quantity edit") << 1234.5 << "0.000" << "1234,500";
        QTest::newRow("zero quantity") << 0.0 << "#,##0.000" << "0,000";
        QTest::newRow("millions") << 9999999.999 << "#,##0.000" << "9.999.999,999";
        QTest::newRow("large") << 1234567890123.0 << "#,##0" << "1.234.567.890.123";
        // Rounding comes before grouping: -1234.5 goes away from zero to -1235 and then gets its
        // point.
        QTest::newRow("negative grouped") << -1234.5 << "#,##0" << "-1.235";
        QTest::newRow("half away up") << 2.5 << "0" << "3";
        QTest::newRow("half away negative") << -2.5 << "0" << "-3";
        QTest::newRow("half at decimals") << 0.125 << "0.00" << "0,13";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1,00. The expected 1,01 requires rounding on the decimal digits.
        QTest::newRow("decimal half stored inexactly") << 1.005 << "0.00" << "1,01";
        // The carry runs through all the nines and adds an integer digit, so the grouping point
        // can only be placed after rounding.
        QTest::newRow("carry through nines") << 999.9996 << "#,##0.000" << "1.000,000";
        // The minus sign goes once rounding leaves nothing but zeros.
        QTest::newRow("tiny negative is zero") << -0.0004 << "0.000" << "0,000";
        QTest::newRow("two digits") << 7.0 << "00" << "07";
        // The zeros in a pattern set a minimum width; extra integer digits are never cut.
        QTest::newRow("two digits overflow") << 123.0 << "00" << "123";
        // A # shows no digit for a leading zero, so a value of zero leaves nothing to print.
        QTest::newRow("hash zero is empty") << 0.0 << "#,###" << "";
        QTest::newRow("hash counter") << 1234.0 << "#,###" << "1.234";
        QTest::newRow("export picture") << 12.25 << "0000000.000" << "0000012,250";
        QTest::newRow("export picture big") << 1234.5 << "0000000.000" << "0001234,500";
        // Unused # decimals vanish, and the comma goes with them when none is left. The zero in
        // 5,05 stays because a digit follows it.
        QTest::newRow("optional decimals") << 5.0 << "0.##" << "5";
        QTest::newRow("optional decimals used") << 5.25 << "0.##" << "5,25";
        QTest::newRow("optional decimal keeps inner zero") << 5.05 << "0.##" << "5,05";
        // Semicolons split the pattern into positive, negative and zero parts, and quoted text is
        // copied as it stands.
        QTest::newRow("zero section") << 0.0 << "0;-0;\"nulla\"" << "nulla";
        // A negative part supplies its own sign, here the brackets, so no minus is added.
        QTest::newRow("negative section") << -3.0 << "0;(0)" << "(3)";
        // With an empty negative part the first one is used again, this time with a minus.
        QTest::newRow("empty negative section") << -3.0 << "0;;" << "-3";
        QTest::newRow("literal prefix") << 3.5 << "\"€ \"#,##0.00" << "€ 3,50";
        QTest::newRow("escaped literal") << 3.0 << "0\\%" << "3%";
        // The percent sign multiplies by 100 before rounding: 0.256 becomes 25.6. The escaped one
        // in the row above is a plain character and leaves 3 as it is.
        QTest::newRow("percent") << 0.256 << "0.0%" << "25,6%";
        // Literals between digit places hold their position while the digits fill the places
        // around them.
        QTest::newRow("positional literal") << 123456.0 << "00-00-00" << "12-34-56";
        QTest::newRow("no integer places") << 0.5 << ".00" << ",50";
        QTest::newRow("general number") << 1234.5 << "" << "1234,5";
        QTest::newRow("general negative") << -0.25 << "" << "-0,25";
    }
    void formatDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(itfmt::format(value, pattern), expected);
    }

    void formatCurrency_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // A raw value counts ten-thousandths, so 12345000 is 1234.5.
        QTest::newRow("money") << qint64(12345000) << "#,##0.00" << "1.234,50";
        // Raw 25 is 0.0025, exactly half way at three decimals. Half away gives 0,003 where half
        // even would give 0,002.
        QTest::newRow("half away") << qint64(25) << "0.000" << "0,003";
        QTest::newRow("half away negative") << qint64(-25) << "0.000" << "-0,003";
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << "#,##0.0000" << "922.337.203.685.477,5807";
        // The magnitude of the smallest qint64 does not fit in a qint64, so simply negating it
        // before formatting would overflow.
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << "#,##0.0000" << "-922.337.203.685.477,5808";
        // Only four decimals are stored; further places are filled with zeros.
        QTest::newRow("more decimals than kept") << qint64(10001) << "0.000000" << "1,000100";
    }
    void formatCurrency()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(itfmt::format(Currency::fromRaw(raw), pattern), expected);
    }

    void halfEvenOnRequest_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.5") << 2.5 << "2";
        QTest::newRow("3.5") << 3.5 << "4";
        QTest::newRow("-2.5") << -2.5 << "-2";
        // 2.51 is not a tie, so it rounds up to 3 even though 2 is the even neighbour.
        QTest::newRow("2.51") << 2.51 << "3";
    }
    void halfEvenOnRequest()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(itfmt::format(value, "0", Rounding::HalfEven), expected);
        // The third argument turns on the thousands points. It has to be spelled out here to reach
        // the rounding argument after it.
        QCOMPARE(itfmt::fixed(value, 0, true, Rounding::HalfEven), expected);
    }

    void fixedDecimals()
    {
        QCOMPARE(itfmt::fixed(1234.5, 2), QStringLiteral("1.234,50"));
        QCOMPARE(itfmt::fixed(1234.5, 2, false), QStringLiteral("1234,50"));
        QCOMPARE(itfmt::fixed(-0.001, 2), QStringLiteral("0,00"));
        QCOMPARE(itfmt::fixed(2.5, 0), QStringLiteral("3"));
        // Raw -12345678 is -1234.5678, and the third decimal rounds from 7 to 8.
        QCOMPARE(itfmt::fixed(Currency::fromRaw(-12345678), 3), QStringLiteral("-1.234,568"));
    }

    void currencySymbol()
    {
        const Currency c = Currency::fromRaw(12345000);
        // By default the symbol stands before the amount; 2 puts it after and 0 leaves it out.
        QCOMPARE(itfmt::money(c), QStringLiteral("€ 1.234,50"));
        QCOMPARE(itfmt::money(c, 2), QStringLiteral("1.234,50 €"));
        QCOMPARE(itfmt::money(c, 0), QStringLiteral("1.234,50"));
        QCOMPARE(itfmt::withCurrencySymbol("5,00", "", 1), QStringLiteral("5,00"));
        // The minus stays with the digits, after the symbol.
        QCOMPARE(itfmt::money(Currency::fromRaw(-5000)), QStringLiteral("€ -0,50"));
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "1234,5" << true << 1234.5;
        QTest::newRow("grouped") << "1.234,5" << true << 1234.5;
        QTest::newRow("two groups") << "1.234.567" << true << 1234567.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("blanks around") << "  12,50 " << true << 12.5;
        // One side of the comma may be empty, but not both: a comma alone is rejected further
        // down.
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "5," << true << 5.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("comma only") << "," << false << 0.0;
        QTest::newRow("short group") << "1.23" << false << 0.0;
        // A point only separates groups of three digits. Refusing 1.5 keeps it from being silently
        // read as 15.
        QTest::newRow("point as decimal") << "1.5" << false << 0.0;
        QTest::newRow("double point") << "1..234" << false << 0.0;
        QTest::newRow("group after comma") << "1,234.5" << false << 0.0;
        QTest::newRow("inner blank") << "1 234" << false << 0.0;
        QTest::newRow("trailing point") << "1.234." << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        // Once a point is used, the first group may hold at most three digits.
        QTest::newRow("long first group") << "1234.567" << false << 0.0;
        QTest::newRow("two signs") << "--3" << false << 0.0;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto r = itfmt::parseNumber(text);
        QCOMPARE(r.has_value(), ok);
        // The optional may only be dereferenced when it holds a value. The 0.0 in the rejected
        // rows is a filler that is never compared.
        if (ok) QCOMPARE(*r, value);
    }

    void parseNumberWithoutGroups()
    {
        // With grouping switched off, even a correctly placed point is refused, while the decimal
        // comma still works.
        QVERIFY(!itfmt::parseNumber("1.234", false));
        QCOMPARE(*itfmt::parseNumber("1234,5", false), 1234.5);
    }

    void parseCurrency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("exact") << "1.234,5678" << true << qint64(12345678);
        QTest::newRow("no binary noise") << "0,1" << true << qint64(1000);
        // 0,00005 is half a raw unit and goes to the even 0. In the next row 1.5 units go to the
        // even 2.
        QTest::newRow("fifth decimal half even down") << "0,00005" << true << qint64(0);
        QTest::newRow("fifth decimal half even up") << "0,00015" << true << qint64(2);
        QTest::newRow("negative") << "-7,25" << true << qint64(-72500);
        // The raw value has 19 digits, more than a double can hold exactly, so a conversion by way
        // of double would miss this limit.
        QTest::newRow("maximum") << "922337203685477,5807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("minimum") << "-922337203685477,5808" << true << std::numeric_limits<qint64>::min();
        // One raw unit above the maximum. The same digits are accepted with a minus in the row
        // above, because the negative range reaches one unit further.
        QTest::newRow("overflow") << "922337203685477,5808" << false << qint64(0);
        QTest::newRow("bad") << "1,2,3" << false << qint64(0);
    }
    void parseCurrency()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto r = itfmt::parseCurrency(text);
        QCOMPARE(r.has_value(), ok);
        if (ok) QCOMPARE(r->raw, raw);
    }

    void parseInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("grouped") << "1.000" << true << 1000;
        QTest::newRow("half even down") << "2,5" << true << 2;
        QTest::newRow("half even up") << "3,5" << true << 4;
        QTest::newRow("negative half") << "-2,5" << true << -2;
        QTest::newRow("max") << "2147483647" << true << INT_MAX;
        QTest::newRow("min") << "-2147483648" << true << INT_MIN;
        QTest::newRow("overflow") << "2147483648" << false << 0;
        // The text is below INT_MAX + 1, but the tie rounds to the even 2147483648. The range
        // therefore has to be checked after rounding.
        QTest::newRow("rounds into overflow") << "2147483647,5" << false << 0;
        QTest::newRow("bad") << "12a" << false << 0;
    }
    void parseInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto r = itfmt::parseInt(text);
        QCOMPARE(r.has_value(), ok);
        if (ok) QCOMPARE(*r, value);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid = rejected
        QTest::newRow("full") << "10/12/2025" << QDate(2025, 12, 10);
        QTest::newRow("single digits") << "1/2/2025" << QDate(2025, 2, 1);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("two-digit year 2000s") << "01/02/25" << QDate(2025, 2, 1);
        QTest::newRow("two-digit year pivot 29") << "01/02/29" << QDate(2029, 2, 1);
        // Two-digit years change century between 29 and 30: 29 gives 2029 and 30 gives 1930.
        QTest::newRow("two-digit year pivot 30") << "01/02/30" << QDate(1930, 2, 1);
        QTest::newRow("dash") << "10-12-2025" << QDate(2025, 12, 10);
        // Blanks left by an input mask in front of a digit are ignored.
        QTest::newRow("blanks of the mask") << " 1/ 2/2025" << QDate(2025, 2, 1);
        // An impossible day is rejected, not rolled over into March.
        QTest::newRow("31 February") << "31/02/2025" << QDate();
        QTest::newRow("29 February not leap") << "29/02/2025" << QDate();
        QTest::newRow("month 13") << "01/13/2025" << QDate();
        QTest::newRow("day 0") << "00/01/2025" << QDate();
        QTest::newRow("empty mask") << "  /  /    " << QDate();
        QTest::newRow("no year") << "10/12" << QDate();
        QTest::newRow("one-digit year") << "10/12/5" << QDate();
        QTest::newRow("three-digit year") << "10/12/202" << QDate();
        QTest::newRow("letters") << "10/dic/2025" << QDate();
        QTest::newRow("trailing text") << "10/12/2025x" << QDate();
        // The second separator must be the same as the first.
        QTest::newRow("mixed separators") << "10/12-2025" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(itfmt::parseDate(text), expected);
    }

    void formatDates()
    {
        const QDate d(2025, 12, 10); // a Wednesday
        QCOMPARE(itfmt::formatDate(d), QStringLiteral("10/12/2025"));
        // The year is padded to four digits.
        QCOMPARE(itfmt::formatDate(QDate(5, 3, 1)), QStringLiteral("01/03/0005"));
        QCOMPARE(itfmt::formatDate(QDate()), QString());
        QCOMPARE(itfmt::formatDateNamed(d, 0), QStringLiteral("10/12/2025"));
        QCOMPARE(itfmt::formatDateNamed(d, 1), QStringLiteral("10-dic-2025"));
        QCOMPARE(itfmt::formatDateNamed(d, 2), QStringLiteral("mercoledì 10 dicembre 2025"));
        // Formatted text must parse back to the same date, which would expose day and month being
        // swapped.
        QCOMPARE(itfmt::parseDate(itfmt::formatDate(d)), d);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date and time") << "dd/mm/yyyy hh:nn" << "03/02/2025 09:05";
        QTest::newRow("compact") << "yymmddhhnnss" << "250203090507";
        // mm means minutes when it follows the hours or, as in the next row, precedes the seconds.
        // Elsewhere it is the month, so the same letters give 05 here and 02 in dd/mm/yyyy.
        QTest::newRow("minutes after hours") << "hh:mm" << "09:05";
        QTest::newRow("minutes before seconds") << "mm:ss" << "05:07";
        QTest::newRow("month names") << "d mmm mmmm" << "3 feb febbraio";
        // A single d is not padded, so the 3rd gives just 3 before the two-digit time parts.
        QTest::newRow("pdf stamp") << "dhhmmss" << "3090507";
        QTest::newRow("literal") << "yyyy\"-x-\"mm" << "2025-x-02";
    }
    void formatDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // Day, month, hour, minute and second all differ, so using the wrong field changes the
        // text.
        const QDateTime dt(QDate(2025, 2, 3), QTime(9, 5, 7));
        QCOMPARE(itfmt::formatDateTime(dt, pattern), expected);
    }

    void textMask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // The leading ! fills the places from the left; without it they fill from the right. It is
        // not printed itself.
        QTest::newRow("activity code") << "123456" << "!@@.@@.@@" << "12.34.56";
        // An @ without a character becomes a blank, and the mask's points stay.
        QTest::newRow("short left fill") << "1234" << "!@@.@@.@@" << "12.34.  ";
        QTest::newRow("short right fill") << "1234" << "@@.@@.@@" << "  .12.34";
        // Characters beyond the last place are appended, not lost: six fill the mask and 78
        // follows.
        QTest::newRow("long left fill") << "12345678" << "!@@.@@.@@" << "12.34.5678";
        // Unlike @, an unfilled & leaves no blank.
        QTest::newRow("ampersand drops") << "12" << "&&&" << "12";
    }
    void textMask()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(itfmt::formatTextMask(text, mask), expected);
    }

    void roundTripThroughText()
    {
        // What the entry field shows must read back as the same value.
        const double values[] = {0.0, 0.001, 1234.5, -987654.321, 9999999.999, 0.5};
        for (double v : values) {
            const auto back = itfmt::parseNumber(itfmt::format(v, "#,##0.000"));
            // A loop has no row names, so the message has to say which value failed.
            QVERIFY2(back.has_value(), qPrintable(QString::number(v)));
            QCOMPARE(*back, v);
        }
    }
};
QTEST_APPLESS_MAIN(TestItFormat)
#include "tst_itformat.moc"
