// Fonts and text: the font records, the built-in widths, measuring, drawing,
// and what pdffonts and pdftotext read back.
#include "clsPdfWriter.h"
#include "pdfFontMetrics.h"
#include "pdfTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace pdftest;

// Each test writes a PDF through clsPdfWriter, closes it, then checks the bytes or asks qpdf,
// pdffonts and pdftotext; the width tests mostly call Length or the tables directly. All files go
// into the shared temporary directory, removed with this object, under names no other test uses,
// though the rows of one data-driven test overwrite the same file. Many checks rest on object
// numbers: 4 holds the font resources, the first LoadFont takes 5 and 6, and with that one font
// loaded the first page takes 7, 8 and 9.
class TestText : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Pins the exact bytes of a TrueType font record and its descriptor, including where a bare \r
    // and where \r\n ends a line. Any change of spacing, key order or number format in the writer
    // fails here.
    void courierNewRecordsByteForByte()
    {
        const QString file = dir.filePath("courier.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.LoadFont("Fnt3", "Courier New", 0);  // objects 5 and 6
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        QByteArray expected = "5 0 obj\r\n<< /Type /Font \r/Subtype /TrueType\r/Name /Fnt3\r/BaseFont /CourierNew\r"
                              "/FirstChar 32\r/LastChar 255\r/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n";
        QByteArray row;
        // Codes 32 to 255 are 224 widths, written as 14 lines of 16. Each line keeps the blank
        // after its last number before the \r\n.
        for (int i = 0; i < 16; ++i) row += "600 ";
        for (int i = 0; i < 14; ++i) expected += row + "\r\n";
        expected += "] >>\r\nendobj\r\n6 0 obj\r\n<<\r/Type /FontDescriptor\r/FontName /CourierNew\r/Flags 34 /FontBBox "
                    "[-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 /CapHeight 833 "
                    "/XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600\r>>\r\nendobj\r\n";
        // Comparing from the offset of object 5 over the expected length also proves that object 6
        // follows it directly, with nothing between the two.
        const qsizetype at = objectOffset(bytes, 5);
        QCOMPARE(bytes.mid(at, expected.size()), expected);
        QVERIFY(objectBody(bytes, 4).contains("/Font <<\r/Fnt3 5 0 R \r>>\r"));
    }

    // Symbol starts at code 30 rather than 32, so it has 226 widths: 14 lines of 16 and a
    // remainder of 2, which shows how the writer ends a line that is not full.
    void symbolWidthLines()
    {
        const QString file = dir.filePath("symbol.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.LoadFont("Fnt0", "Symbol", 0);
        pdf.ClosePDFFile();
        const QStringList lines = streamLines(objectBody(readAll(file), 5));
        // Head, 14 full lines, one of 2, the closing line.
        QCOMPARE(lines.size(), 17);
        // The head counts as one line although it holds bare \r characters, so streamLines must
        // not split at those.
        QVERIFY(lines.first().contains("/FirstChar 30\r"));
        QCOMPARE(lines.at(15), QString("494 600 "));  // codes 254 and 255
        QCOMPARE(lines.at(1).split(' ', Qt::SkipEmptyParts).size(), 16);
    }

    // Loads one font for each style (0 plain, 1 bold, 2 italic, 3 both) and a standard font, then
    // checks the names an independent reader finds in the file.
    void fontsListedByPdffonts()
    {
        const QString file = dir.filePath("fonts.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        // A named string, not a literal, because LoadFont writes the normalised family back into
        // its argument: capitals, no spaces.
        std::string times = "Times New Roman";
        pdf.LoadFont("Fnt0", times, 1);
        QCOMPARE(times, std::string("TIMESNEWROMAN"));
        pdf.LoadFont("Fnt1", "Arial", 0);
        pdf.LoadFont("Fnt2", "Courier New", 2);
        // Verdana has no table of its own and falls back to Arial, so pdffonts is expected to list
        // Arial,BoldItalic below.
        pdf.LoadFont("Fnt3", "Verdana", 3);
        // LoadFontStandard also changes its argument, but only the spaces go; the case stays,
        // unlike with LoadFont.
        std::string standard = "Courier New";
        pdf.LoadFontStandard("Fnt4", standard, 1);
        QCOMPARE(standard, std::string("CourierNew"));
        pdf.BeginPage();
        for (int i = 0; i < 5; ++i) pdf.DrawText(50, 700 - 20 * i, "Prova", "Fnt" + std::to_string(i), 12);
        pdf.EndPage();
        pdf.ClosePDFFile();
        // qpdf returns 0 only when it finds neither errors nor warnings, so this also covers the
        // cross-reference table and the stream lengths.
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        ToolResult f = runTool("pdffonts", {file});
        QCOMPARE(f.exitCode, 0);
        const QString text = simplified(f.out);
        // name, type, encoding, embedded: TrueType fonts by name, not embedded; the standard one as Type 1.
        QVERIFY2(text.contains("TimesNewRoman,Bold TrueType WinAnsi no"), qPrintable(text));
        // The leading line break ties the match to the start of a line, so a name with anything
        // before it would not pass.
        QVERIFY2(text.contains("\nArial TrueType WinAnsi no"), qPrintable(text));
        QVERIFY2(text.contains("CourierNew,Italic TrueType WinAnsi no"), qPrintable(text));
        QVERIFY2(text.contains("Arial,BoldItalic TrueType WinAnsi no"), qPrintable(text));
        QVERIFY2(text.contains("CourierNew,Bold Type 1 WinAnsi no"), qPrintable(text));
        const QByteArray bytes = readAll(file);
        // The standard font is one short record with no widths and no descriptor, which is why
        // Length has nothing to measure it with.
        QVERIFY(bytes.contains("<< /Type /Font /Subtype /Type1 /Name /Fnt4 /BaseFont /CourierNew,Bold /Encoding /WinAnsiEncoding >>\r\n"));
    }

    // Follows text from UTF-8 literals to WinAnsi bytes in the page stream and back to UTF-8
    // through pdftotext, with positions given in centimetres.
    void textExtracted()
    {
        const QString file = dir.filePath("text.pdf");
        clsPdfWriter pdf;
        // Mode 3 makes the units centimetres; it is set before InitPDFFile, so the coordinates
        // below are positions such as 2 cm across and 27 cm up.
        pdf.ScaleMode(3);
        pdf.InitPDFFile(file.toStdString());
        pdf.LoadFont("Fnt0", "Arial", 0);
        pdf.LoadFont("Fnt1", "Times New Roman", 1);
        pdf.BeginPage();
        pdf.DrawText(2, 27, "CODICE FISCALE", "Fnt0", 10);
        pdf.DrawText(2, 25, "a (b) c\\d", "Fnt1", 10);
        // The sixth argument 1 aligns right: the text ends at 19 cm instead of starting there.
        pdf.DrawText(19, 23, "Quantità €", "Fnt0", 10, 1);
        pdf.DrawText(10, 10, "Ruotato", "Fnt0", 10, 0, 90);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        // Parentheses delimit a PDF string and the backslash escapes, so all three must be escaped
        // in the stream; the pdftotext check further down shows they read back as typed.
        QVERIFY(bytes.contains("(a \\(b\\) c\\\\d) Tj\r\n"));
        // One byte for each character: à becomes E0 and the euro sign 80, as WinAnsi has them, not
        // their UTF-8 sequences of two and three bytes.
        QVERIFY(bytes.contains("(Quantit\xE0 \x80) Tj\r\n"));
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        ToolResult t = runTool("pdftotext", {"-enc", "UTF-8", file, "-"});
        QCOMPARE(t.exitCode, 0);
        const QString text = QString::fromUtf8(t.out);
        QVERIFY2(text.contains("CODICE FISCALE"), qPrintable(text));
        QVERIFY2(text.contains("a (b) c\\d"), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("Quantità €")), qPrintable(text));
    }

    // Each row gives the whole page stream and the value DrawText must leave in the caller's x.
    void drawTextLines_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<float>("rotate");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<float>("xAfter");
        // "WW" in Courier New 10 is 12 points wide.
        QTest::newRow("left") << 0 << 0.0f << QStringList{"BT", "/Fnt0 10 Tf", "100 200 Td", "(WW) Tj", "ET"} << 100.0f;
        // Right alignment starts the text one width to the left, 100 - 12 = 88, and x comes back
        // as 88.
        QTest::newRow("right") << 1 << 0.0f << QStringList{"BT", "/Fnt0 10 Tf", "88 200 Td", "(WW) Tj", "ET"} << 88.0f;
        // Centring takes off half the width: 100 - 12 / 2 = 94.
        QTest::newRow("centre") << 2 << 0.0f << QStringList{"BT", "/Fnt0 10 Tf", "94 200 Td", "(WW) Tj", "ET"} << 94.0f;
        // Rotation replaces Td with a full matrix of cosine, sine, minus sine, cosine and
        // position. The cosine of 90 degrees must come out as a plain 0, not as a tiny remainder
        // in exponent form.
        QTest::newRow("rotated 90") << 0 << 90.0f << QStringList{"BT", "/Fnt0 10 Tf", "0 1 -1 0 100 200 Tm", "(WW) Tj", "ET"}
                                    << 100.0f;
    }
    void drawTextLines()
    {
        QFETCH(int, align);
        QFETCH(float, rotate);
        QFETCH(QStringList, lines);
        QFETCH(float, xAfter);
        const QString file = dir.filePath("draw.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.LoadFont("Fnt0", "Courier New", 0);  // 5, 6
        pdf.BeginPage();                          // 7, 8, 9
        // A variable, because DrawText takes x by reference and writes the aligned start back into
        // it.
        float x = 100;
        pdf.DrawText(x, 200, "WW", "Fnt0", 10, align, rotate);
        pdf.EndPage();
        pdf.ClosePDFFile();
        QCOMPARE(x, xAfter);
        // Object 8 is the page's content stream; loading another font before BeginPage would shift
        // that number.
        QCOMPARE(streamLines(streamOf(readAll(file), 8)), lines);

        // A caller keeping x in double precision gets the same lines and the same shift.
        const QString file2 = dir.filePath("draw-double.pdf");
        clsPdfWriter pdf2;
        pdf2.InitPDFFile(file2.toStdString());
        pdf2.LoadFont("Fnt0", "Courier New", 0);
        pdf2.BeginPage();
        double xd = 100;
        pdf2.DrawText(xd, 200, "WW", "Fnt0", 10, align, rotate);
        pdf2.EndPage();
        pdf2.ClosePDFFile();
        QCOMPARE(xd, double(xAfter));
        QCOMPARE(streamLines(streamOf(readAll(file2), 8)), lines);
    }

    // Alignment does nothing for fonts without metrics, or before the first page.
    void alignmentWithoutMetrics()
    {
        clsPdfWriter pdf;
        pdf.InitPDFFile(dir.filePath("nometrics.pdf").toStdString());
        pdf.LoadFontStandard("Fnt0", "Helvetica", 0);
        pdf.LoadFont("Fnt1", "Arial", 0);
        // Length multiplies by a scaling that BeginPage sets, so any measuring must come after it,
        // even for a font whose widths are known.
        QCOMPARE(pdf.Length("abc", "Fnt1", 12), 0.0f);  // before the first page the scaling is 0
        pdf.BeginPage();
        float x = 100;
        // Right alignment would subtract the width, but a standard font measures 0, so x must stay
        // at 100.
        pdf.DrawText(x, 100, "abc", "Fnt0", 12, 1);
        QCOMPARE(x, 100.0f);
        QCOMPARE(pdf.Length("abc", "Fnt0", 12), 0.0f);
        // A name that was never loaded measures 0 and throws nothing.
        QCOMPARE(pdf.Length("abc", "Nothing", 12), 0.0f);
        QVERIFY(pdf.Length("abc", "fnt1", 12) > 0);  // the name is found whatever its case
        pdf.EndPage();
        pdf.ClosePDFFile();
    }

    // Samples the width tables at the codes where they differ or where an edge lies. Widths are in
    // thousandths of the font size.
    void measuring_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("width");
        struct Col { const char* family; int style; };
        // The order here is the order of the eight numbers in each row below; a column added or
        // moved must change in both places.
        const Col cols[] = {{"Courier New", 0}, {"Times New Roman", 0}, {"Times New Roman", 1}, {"Times New Roman", 2},
                            {"Times New Roman", 3}, {"Arial", 0}, {"Arial", 1}, {"Symbol", 0}};
        struct Row { int code; int w[8]; };
        // Codes 127, 129, 141 and 157 share one width within each font, 750 in Arial for example,
        // while 128 and 160 have their own.
        const Row rows[] = {
            {32, {600, 250, 250, 250, 250, 278, 278, 250}},   {34, {600, 408, 555, 420, 555, 355, 474, 713}},
            {48, {600, 500, 500, 500, 500, 556, 556, 500}},   {57, {600, 500, 500, 500, 500, 556, 556, 500}},
            {65, {600, 722, 722, 611, 667, 667, 722, 722}},   {77, {600, 889, 944, 833, 889, 833, 833, 889}},
            {87, {600, 944, 1000, 833, 889, 944, 944, 768}},  {97, {600, 444, 500, 500, 500, 556, 556, 631}},
            {105, {600, 278, 278, 278, 278, 222, 278, 329}},  {109, {600, 778, 833, 722, 778, 833, 889, 576}},
            {127, {600, 778, 778, 778, 778, 750, 750, 600}},  {129, {600, 778, 778, 778, 778, 750, 750, 600}},
            {141, {600, 778, 778, 778, 778, 750, 750, 600}},  {157, {600, 778, 778, 778, 778, 750, 750, 600}},
            {128, {600, 500, 500, 500, 500, 556, 556, 600}},  {160, {600, 250, 250, 250, 250, 278, 278, 600}},
            {173, {600, 333, 333, 333, 333, 333, 333, 603}},  {255, {600, 500, 500, 444, 444, 500, 556, 600}},
            // Below FirstChar: the missing width (Symbol has widths of its own for 30 and 31).
            {31, {600, 333, 333, 333, 333, 272, 311, 600}},   {0, {600, 333, 333, 333, 333, 272, 311, 332}},
        };
        // 20 codes by 8 fonts give 160 rows, and 5 more follow for styles and families that borrow
        // another table.
        for (const Row& r : rows)
            for (int c = 0; c < 8; ++c)
                QTest::newRow(qPrintable(QString("%1 %2 code %3").arg(cols[c].family).arg(cols[c].style).arg(r.code)))
                    << QString(cols[c].family) << cols[c].style << r.code << r.w[c];
        // Italic Arial keeps the upright widths but has its own missing width.
        QTest::newRow("Arial italic W") << "Arial" << 2 << 87 << 944;
        // Code 1 lies below FirstChar, so the missing width answers: 259 here, against 272 for
        // upright Arial.
        QTest::newRow("Arial italic missing") << "Arial" << 2 << 1 << 259;
        QTest::newRow("Arial bold italic m") << "Arial" << 3 << 109 << 889;
        QTest::newRow("Symbol bold same table") << "Symbol" << 1 << 87 << 768;
        // The 222 is upright Arial's width for code 105, as in the table above.
        QTest::newRow("unknown family is Arial") << "Verdana" << 0 << 105 << 222;
    }
    void measuring()
    {
        QFETCH(QString, family);
        QFETCH(int, style);
        QFETCH(int, code);
        QFETCH(int, width);
        clsPdfWriter pdf;
        pdf.InitPDFFile(dir.filePath("measure.pdf").toStdString());
        pdf.LoadFont("F", family.toStdString(), style);
        pdf.BeginPage();
        // 1000 points: the width in points is the table's value.
        QCOMPARE(pdf.Length(std::string(1, char(code)), "F", 1000), float(width));
        pdf.EndPage();
        pdf.ClosePDFFile();
    }

    // The smallest and largest width of each table catch a wrong entry at a code that the sampled
    // rows of measuring do not touch.
    void tableExtremes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("smallest");
        QTest::addColumn<int>("largest");
        QTest::newRow("Times") << "TIMESNEWROMAN" << 0 << 180 << 1000;
        QTest::newRow("Times bold") << "TIMESNEWROMAN" << 1 << 220 << 1000;
        QTest::newRow("Times italic") << "TIMESNEWROMAN" << 2 << 214 << 1000;
        QTest::newRow("Times bold italic") << "TIMESNEWROMAN" << 3 << 220 << 1000;
        QTest::newRow("Arial") << "ARIAL" << 0 << 191 << 1015;
        QTest::newRow("Arial bold") << "ARIAL" << 1 << 238 << 1000;
        QTest::newRow("Symbol") << "SYMBOL" << 0 << 167 << 1042;
        QTest::newRow("Courier") << "COURIERNEW" << 3 << 600 << 600;
    }
    void tableExtremes()
    {
        QFETCH(QString, family);
        QFETCH(int, style);
        QFETCH(int, smallest);
        QFETCH(int, largest);
        // FontForFamily is given the normalised name, in the form LoadFont writes back, not the
        // name with spaces.
        const qubpdf::FontEntry e = qubpdf::FontForFamily(family.toStdString(), style);
        int lo = 100000, hi = 0;
        // Widths is indexed by the character code itself, not by its distance from FirstChar, and
        // 255 is included. Codes below FirstChar are left out, since they have no width of their
        // own.
        for (int c = e.FirstChar; c <= 255; ++c) {
            lo = std::min(lo, e.Widths[c]);
            hi = std::max(hi, e.Widths[c]);
        }
        QCOMPARE(lo, smallest);
        QCOMPARE(hi, largest);
        QCOMPARE(int(e.LastChar), 255);
    }

    // Shows how the text state enters Length: the horizontal scaling multiplies the width, word
    // spacing is added for each space and character spacing for each character.
    void courierWidthWithScalingAndSpacing()
    {
        clsPdfWriter pdf;
        pdf.InitPDFFile(dir.filePath("scaling.pdf").toStdString());
        pdf.LoadFont("Fnt3", "Courier New", 0);
        pdf.BeginPage();
        // 600 thousandths of 12 points are 7.2; the scaling of 120 percent below makes it 8.64.
        QCOMPARE(pdf.Length("W", "Fnt3", 12), 7.2f);
        pdf.SetTextHorizontalScaling(120);
        QCOMPARE(pdf.Length("W", "Fnt3", 12), 8.64f);
        // Back to 100 so that the spacing sum below is not scaled as well.
        pdf.SetTextHorizontalScaling(100);
        pdf.SetWordSpacing(2);
        pdf.SetCharSpacing(1);
        // 3 characters of 6 points, one space: 18 + 2 + 3.
        QCOMPARE(pdf.Length("a b", "Fnt3", 10), 23.0f);
        pdf.SetTextRenderingMode(3);
        pdf.SetTextRenderingMode(2);
        pdf.EndPage();
        // The next page starts again from 0, 0 and 100.
        pdf.BeginPage();
        // With the spacing back to 0 only the three characters count, 3 x 6 = 18.
        QCOMPARE(pdf.Length("a b", "Fnt3", 10), 18.0f);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(dir.filePath("scaling.pdf"));
        // The first page's stream has one line for each setting in the order of the calls, except
        // that mode 3 leaves none and only mode 2 is written.
        QCOMPARE(streamLines(streamOf(bytes, 8)), (QStringList{"120 Tz", "100 Tz", "2 Tw", "1 Tc", "2 Tr"}));

        clsPdfWriter cm;
        cm.ScaleMode(3);
        cm.InitPDFFile(dir.filePath("scaling-cm.pdf").toStdString());
        cm.LoadFont("Fnt3", "Courier New", 0);
        cm.BeginPage();
        // The 7.2 points become inches, then centimetres: 7.2 / 72 x 2.54 = 0.254.
        QCOMPARE(cm.Length("W", "Fnt3", 12), float(7.2 / 72 * 2.54));
        cm.EndPage();
        cm.ClosePDFFile();
    }

    // A style outside 0 to 3 makes LoadFont throw, while LoadFontStandard accepts it and writes
    // the name without a suffix. The writer must stay usable after the exception and produce a
    // valid file.
    void invalidStyleTakesASlot()
    {
        const QString file = dir.filePath("style.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, pdf.LoadFont("Bad", "Arial", 4));
        // The failed load used up a slot but no object numbers, so this font still gets 5 and 6
        // and the standard one after it gets 7.
        pdf.LoadFont("Good", "Courier New", 0);  // slot 2, objects 5 and 6
        std::string standard = "Courier New";
        pdf.LoadFontStandard("Std", standard, 7);
        pdf.BeginPage();
        QCOMPARE(pdf.Length("W", "Good", 10), 6.0f);
        // The name of the failed load measures 0, like a font without metrics.
        QCOMPARE(pdf.Length("W", "Bad", 10), 0.0f);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.contains("<Good>") == false);  // the index is internal, never written
        QVERIFY(objectBody(bytes, 5).contains("/Name /Good\r"));
        QVERIFY(objectBody(bytes, 7).contains("/BaseFont /CourierNew /Encoding"));
        QVERIFY(!objectBody(bytes, 4).contains("/Bad "));
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }
};

// This main creates no application object, so the tests cannot count on a running event loop.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
