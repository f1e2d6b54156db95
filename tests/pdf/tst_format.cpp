// Numbers, literal strings, ASCII85 and Windows-1252 as the writer puts them in the file.
#include "pdfFormat.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include "fineProcesso.h"

using qubpdf::ASCII85Encode;
using qubpdf::EscapeString;
using qubpdf::FileStamp;
using qubpdf::NumToStr;
using qubpdf::ToWin1252;

namespace {

// Reference decoder, independent of the encoder's grouping choices.
QByteArray ascii85Decode(const QByteArray& text)
{
    QByteArray out;
    // Five digits in base 85 reach 4437053124, which is more than 32 bits can hold.
    quint64 value = 0;
    int count = 0;
    for (char c : text) {
        if (c == '~') break;
        // A z stands for four zero bytes, and only between groups; it is not a digit, as those end
        // at u.
        if (c == 'z' && count == 0) { out.append(4, '\0'); continue; }
        value = value * 85 + quint64(c - 33);
        if (++count == 5) {
            // The first byte of a group is the most significant one.
            for (int s = 24; s >= 0; s -= 8) out.append(char((value >> s) & 0xFF));
            value = 0;
            count = 0;
        }
    }
    if (count > 0) {
        const int k = count - 1;
        // A short group is filled up with the highest digit, 84, to make up for the low part that
        // the encoder cut off. For "$3" this gives 168270249, whose top byte is 10, the line feed.
        // Filling with zeros would give 167656125 and a top byte of 9.
        for (int i = count; i < 5; ++i) value = value * 85 + 84;
        for (int i = 0; i < k; ++i) out.append(char((value >> (24 - 8 * i)) & 0xFF));
    }
    return out;
}

} // namespace

// Checks the formatting functions of the writer one by one, without producing a PDF. Most tests
// are tables of input and exact output, where one changed character would alter the files that the
// writer makes. ASCII85 is also checked by a round trip through the decoder above, which shares no
// code with the encoder. The locale test is the only one that changes state of the whole process,
// and it restores that state before its first check on the results.
class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 cm in points") << double(float(28.3464567)) << 3 << "28.346";
        QTest::newRow("whole") << 842.0 << 3 << "842";
        // As a double, 595.2f is 595.2000122, and the extra digits must not show.
        QTest::newRow("A4 width") << double(595.2f) << 3 << "595.2";
        QTest::newRow("128/255") << double(128.0f / 255.0f) << 3 << "0.502";
        QTest::newRow("zero") << 0.0 << 3 << "0";
        QTest::newRow("below one") << 0.25 << 3 << "0.25";
        QTest::newRow("negative") << -150.0 << 3 << "-150";
        QTest::newRow("negative fraction") << -0.5 << 3 << "-0.5";
        // A value that rounds to nothing loses its sign too, so that "-0" is not written.
        QTest::newRow("tiny negative is 0") << -0.0001 << 3 << "0";
        // In thousandths this is 62.5, which goes to the even 62, while 87.5 in the next row goes
        // to 88.
        QTest::newRow("half to even down") << 0.0625 << 3 << "0.062";
        QTest::newRow("half to even up") << 0.0875 << 3 << "0.088";
        // Rounding gives 10.000, and both the zeros and the point are dropped.
        QTest::newRow("carry") << 9.9996 << 3 << "10";
        // Seven significant digits are kept, as many as single precision can be trusted for, and
        // the rest becomes zero. PDF numbers may not have an exponent.
        QTest::newRow("large no exponent") << 12345678.0 << 3 << "12345680";
        QTest::newRow("small no exponent") << 0.00000123 << 3 << "0";
        QTest::newRow("single precision digits") << double(1190.5f) << 3 << "1190.5";
        QTest::newRow("no decimals") << 2.5 << 0 << "2";
        QTest::newRow("0.2 cm") << double(float(0.2 * 72 / 2.54)) << 3 << "5.669";
        QTest::newRow("0.1 cm") << double(float(0.1 * 72 / 2.54)) << 3 << "2.835";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(NumToStr(value, decimals)), text);
    }

    // The machine's locale never changes the decimal separator: under a locale whose
    // decimal point is a comma (the machine's it_IT.UTF-8, else one the test builds for
    // itself with localedef into a folder of its own, found through LOCPATH), what the C
    // library would print with a comma the writer prints with a point.
    void numbersIgnoreLocale()
    {
        // With a null pointer setlocale only reports the current locale.
        const char* old = std::setlocale(LC_ALL, nullptr);
        // Copied at once, because the string belongs to the C library and the next setlocale call
        // may overwrite it.
        const std::string saved = old ? old : "C";
        const QByteArray locpath = qgetenv("LOCPATH");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        bool ok = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
        QString why;
        if (!ok) {
            // Debian's locales package gives the sources; nothing of the machine changes.
            QProcess p;
            // The option -c makes localedef write its result even after warnings, -i names the
            // source and -f the character set. The last argument is the output folder, inside the
            // temporary one.
            p.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("it_IT"),
                                                  QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  dir.filePath(QStringLiteral("it_IT.UTF-8"))});
            // The text in why is only kept for the message of the check below. Whether the locale
            // can be used is decided by the second setlocale.
            if (!fixture::attendiFine(p)) why = QStringLiteral("localedef did not run: ") + p.errorString();
            else why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            // glibc looks in this folder for locales, so it must be set before the second attempt.
            qputenv("LOCPATH", dir.path().toLocal8Bit());
            ok = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
        }
        char printed[32] = {};
        // This result, the decimal point and the writer's text are all taken while the Italian
        // locale is active, and compared only afterwards.
        if (ok) std::snprintf(printed, sizeof printed, "%.1f", 595.2);
        const std::string comma = ok ? std::localeconv()->decimal_point : "";
        const std::string text = ok ? NumToStr(595.2f, 3) : std::string();
        // Locale and LOCPATH are put back before any check on the results, since a failing check
        // leaves the function and the tests after it would run with the comma.
        std::setlocale(LC_ALL, saved.c_str());
        if (locpath.isNull()) qunsetenv("LOCPATH");
        else qputenv("LOCPATH", locpath);
        QVERIFY2(ok, qPrintable(QStringLiteral("no Italian locale, and none could be built (the package locales gives "
                                               "localedef its sources; tools/setup.sh installs it): ") + why));
        // The locale truly prints a comma: a writer that followed it would show it.
        QCOMPARE(QByteArray::fromStdString(comma), QByteArray(","));
        QCOMPARE(QByteArray(printed), QByteArray("595,2"));
        QCOMPARE(QString::fromStdString(text), QString("595.2"));
    }

    void escaping_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("plain") << QByteArray("CODICE FISCALE") << QByteArray("CODICE FISCALE");
        QTest::newRow("parentheses") << QByteArray("(a)") << QByteArray("\\(a\\)");
        // Each of the two characters gets one backslash, three in all. Escaping the parenthesis
        // first and the backslashes after it would give four.
        QTest::newRow("backslash first") << QByteArray("\\(") << QByteArray("\\\\\\(");
        QTest::newRow("line breaks pass") << QByteArray("a\rb\n") << QByteArray("a\rb\n");
    }
    void escaping()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(QByteArray::fromStdString(EscapeString(in.toStdString())), out);
    }

    void ascii85_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("empty") << QByteArray() << QByteArray("~>");
        QTest::newRow("four zeros") << QByteArray(4, '\0') << QByteArray("z~>");
        // Only the last of the two zero groups is expected as z. Both spellings are valid and
        // decode to the same bytes.
        QTest::newRow("eight zeros") << QByteArray(8, '\0') << QByteArray("!!!!!z~>");
        QTest::newRow("four 255") << QByteArray(4, '\xFF') << QByteArray("s8W-!~>");
        QTest::newRow("one zero") << QByteArray(1, '\0') << QByteArray("!!~>");
        // The byte 0A, filled up with zeros, is 167772160. Its first two digits in base 85 are 3
        // and 18, which become $ and 3 after adding 33.
        QTest::newRow("line feed first") << QByteArray("\n") << QByteArray("$3~>");
    }
    void ascii85()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(QByteArray::fromStdString(ASCII85Encode(in.toStdString())), out);
    }

    void ascii85RoundTrip_data()
    {
        QTest::addColumn<int>("length");
        // The lengths cover each remainder of a division by 4, so short last groups of one, two
        // and three bytes all occur.
        for (int n : {1, 2, 3, 4, 5, 7, 8, 100, 1001}) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void ascii85RoundTrip()
    {
        QFETCH(int, length);
        QByteArray data;
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Each seventh byte is zero, starting with the first. The others take the top byte of
            // the generator, whose low bits vary least.
            data.append(char(i % 7 == 0 ? 0 : seed >> 24));
        }
        const QByteArray encoded = QByteArray::fromStdString(ASCII85Encode(data.toStdString()));
        QVERIFY(encoded.endsWith("~>"));
        QCOMPARE(ascii85Decode(encoded), data);
        // Last group of k bytes gives k + 1 characters.
        if (length % 4 != 0) QCOMPARE((encoded.size() - 2) % 5, length % 4 + 1);
    }

    void win1252_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("ABC") << QByteArray("ABC");
        QTest::newRow("accent") << QByteArray("perch\xC3\xA9") << QByteArray("perch\xE9");
        QTest::newRow("euro") << QByteArray("\xE2\x82\xAC") << QByteArray("\x80");
        QTest::newRow("curly quotes") << QByteArray("\xE2\x80\x9C\xE2\x80\x9D") << QByteArray("\x93\x94");
        // The three bytes of one character become a single question mark, not three.
        QTest::newRow("not in the code page") << QByteArray("\xE6\xBC\xA2") << QByteArray("?");
        // E9 at the end of the text is not valid UTF-8, because the bytes that should follow it
        // are missing. Such a text is expected back unchanged.
        QTest::newRow("already 1252") << QByteArray("perch\xE9") << QByteArray("perch\xE9");
    }
    void win1252()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToWin1252(utf8.toStdString())), bytes);
    }

    // The stamp of a generated file name: day, hours, minutes, seconds and a digit, in hexadecimal.
    void fileStamp_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("stamp");
        // The parts 5, 14, 03, 27 and 3 are joined to the decimal number 51403273, which is
        // 3105A09 in hexadecimal.
        QTest::newRow("5th 14:03:27, digit 3") << 5 << 14 << 3 << 27 << 3 << "3105A09";
        // The 7 seconds count as 07: the number is 51403074, so the digits before it keep their
        // places.
        QTest::newRow("5th 14:03:07, digit 4") << 5 << 14 << 3 << 7 << 4 << "3105942";
        // The largest stamp, 312359599, still fits in a signed 32-bit integer.
        QTest::newRow("last moment of the 31st") << 31 << 23 << 59 << 59 << 9 << "129E3AAF";
        // The smallest stamp, 10000000, has only six hexadecimal digits and is not filled up with
        // zeros.
        QTest::newRow("1st at midnight") << 1 << 0 << 0 << 0 << 0 << "989680";
    }
    void fileStamp()
    {
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(int, digit);
        QFETCH(QString, stamp);
        // The braces set the remaining fields to zero, so the stamp does not depend on chance
        // content.
        std::tm t{};
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        QCOMPARE(QString::fromStdString(FileStamp(t, digit)), stamp);
    }
};

QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
