// Reusable page objects: definition, painting by name and automatic painting by page.
#include "clsPdfWriter.h"
#include "pdfTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pdftest;

// Drives the PDF writer through small documents and compares the finished file, byte by byte in
// places, with what the page objects should leave in it. A test defines objects, opens and ends
// pages, closes the file and only then reads it back. Objects are found by number, so the
// expectations depend on the exact order of the calls: a font or page object takes two numbers, a
// page three, and the first free number is 5. An extra call before a page shifts the numbers after
// it.
class TestForms : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // The rows treat the options as bits: 2 paints on even pages, 4 on odd ones, and 8 leaves out
    // page 1. So 12 (8 + 4) gives page 3 only, and 14 gives pages 2 to 4. Bit 1 paints nothing by
    // itself but cancels the exception for page 1, which is why 15 expects all four pages.
    void automaticPainting_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("pages");  // pages 1..4 that carry the object
        QTest::newRow("0 never") << 0 << "----";
        QTest::newRow("1 alone never") << 1 << "----";
        QTest::newRow("8 alone never") << 8 << "----";
        QTest::newRow("2 even") << 2 << "-x-x";
        QTest::newRow("3 even") << 3 << "-x-x";
        QTest::newRow("10 even") << 10 << "-x-x";
        QTest::newRow("4 odd") << 4 << "x-x-";
        QTest::newRow("12 odd from page 3") << 12 << "--x-";
        QTest::newRow("6 every page") << 6 << "xxxx";
        QTest::newRow("7 every page") << 7 << "xxxx";
        QTest::newRow("14 all but page 1") << 14 << "-xxx";
        QTest::newRow("15 every page") << 15 << "xxxx";
    }
    void automaticPainting()
    {
        QFETCH(int, options);
        QFETCH(QString, pages);
        const QString file = dir.filePath("auto.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.StartObject("Hdr", options);  // objects 5 and 6
        pdf.MoveTo(0, 0);
        pdf.LineTo(100, 100, 1);
        pdf.EndObject();
        for (int i = 0; i < 4; ++i) {
            pdf.BeginPage();
            // Gives the page one operator of its own, so its stream is never empty and the
            // automatic painting can be seen to come before it.
            pdf.SetLineWidth(1);
            pdf.EndPage();
        }
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        for (int page = 1; page <= 4; ++page) {
            // A page takes three numbers, with its content stream second. The header object holds
            // 5 and 6, so page 1 starts at 7 and has its content in 8, and page 4 has it in 17.
            const int content = 7 + 3 * (page - 1) + 1;
            const QStringList lines = streamLines(streamOf(bytes, content));
            // On a page without the object the first line is the page's own "1 w", so the
            // comparison is false there.
            const bool painted = lines.value(0) == "/Hdr Do";
            QVERIFY2(painted == (pages[page - 1] == 'x'), qPrintable(QString("page %1").arg(page)));
            QCOMPARE(lines.last(), QString("1 w"));
        }
    }

    void definitionAndPaintingByName()
    {
        const QString file = dir.filePath("named.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.LoadFont("Fnt0", "Arial", 0);  // 5, 6
        pdf.StartObject("CodFisc", 0);     // 7, 8
        pdf.DrawText(10, 800, "CODICE FISCALE", "Fnt0", 8);
        pdf.EndObject();
        // An object without content still takes its two numbers and can be painted.
        pdf.StartObject("Empty", 0);       // 9, 10
        pdf.EndObject();
        pdf.BeginPage();                   // 11, 12, 13
        pdf.DrawObject("CodFisc");
        pdf.DrawObject("Empty");
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        // Cuts the body just after the stream keyword, whose eight characters include the line
        // end, so only the dictionary is compared and not the drawing operators.
        QCOMPARE(objectBody(bytes, 7).left(objectBody(bytes, 7).indexOf("stream\r\n") + 8),
                 QByteArray("<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /CodFisc\r/BBox [0 0 595.2 842]\r"
                            "/Matrix [1 0 0 1 0 0]\r/Length 8 0 R >>\rstream\r\n"));
        QCOMPARE(objectBody(bytes, 8), QByteArray::number(streamOf(bytes, 7).size()) + "\r\n");
        QCOMPARE(objectBody(bytes, 10), QByteArray("0\r\n"));
        QCOMPARE(streamLines(streamOf(bytes, 12)), (QStringList{"/CodFisc Do", "/Empty Do"}));
        // Page objects without images: an empty line, then the entries.
        QVERIFY(objectBody(bytes, 4).contains("/XObject <<\r\r/CodFisc 7 0 R \r/Empty 9 0 R \r>>\r"));
        ToolResult text = runTool("pdftotext", {file, "-"});
        QVERIFY(text.out.contains("CODICE FISCALE"));
    }

    void twoAutomaticObjectsInOrder()
    {
        const QString file = dir.filePath("two.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        // B is defined before A, so painting in alphabetical order would fail the check below.
        pdf.StartObject("B", 7);
        pdf.EndObject();
        pdf.StartObject("A", 7);
        pdf.EndObject();
        pdf.BeginPage();  // 9, 10, 11
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        QCOMPARE(streamLines(streamOf(bytes, 10)), (QStringList{"/B Do", "/A Do"}));
        // The automatic operators count in the page's length.
        QCOMPARE(objectBody(bytes, 11), QByteArray("14\r\n"));
    }

    // An object defined between two pages is painted from the next page on.
    void objectDefinedBetweenPages()
    {
        const QString file = dir.filePath("between.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.BeginPage();   // 5, 6, 7
        pdf.EndPage();
        pdf.StartObject("Late", 7);  // 8, 9
        pdf.EndObject();
        pdf.BeginPage();   // 10, 11, 12
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        // Page 1 was ended before the object existed, and its content must stay untouched.
        QVERIFY(streamOf(bytes, 6).isEmpty());
        QCOMPARE(streamLines(streamOf(bytes, 11)), QStringList{"/Late Do"});
        // The object between the pages takes 8 and 9, so the page numbers are not evenly spaced
        // and the page list must hold the real ones.
        QVERIFY(bytes.contains("/Kids [5 0 R 10 0 R  ]\r"));
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }
};

QTEST_APPLESS_MAIN(TestForms)
#include "tst_forms.moc"
