// The document as a whole: header, fixed objects, pages, object order, the
// cross-reference table and trailer, the settings and the file name.
#include "clsPdfWriter.h"
#include "pdfTestUtil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

using namespace pdftest;

// Drives clsPdfWriter through whole documents and compares the bytes on disk with exact expected
// text. A test sets options on a writer, calls InitPDFFile, pairs of BeginPage and EndPage, then
// ClosePDFFile, and only then reads the file back. Objects 1 to 4 are fixed (information, root,
// page tree, resources), so fonts and pages are numbered from 5 on. The tests share one temporary
// folder but use different file names, while the rows of one data table overwrite the same file.
// Where qpdf or pdfinfo is run, it gives a second opinion that does not depend on the expected
// text.
class TestDocument : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes two pages with nothing drawn on them and returns the finished file as bytes. The file
    // stays in the temporary folder, so a caller can also hand its path to a command-line tool.
    QByteArray twoPageDocument(const QString& file)
    {
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.BeginPage();
        pdf.EndPage();
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        // Reading has to wait for ClosePDFFile: a document that was never closed has no
        // cross-reference table and no %%EOF.
        return readAll(file);
    }

private slots:
    void emptyDocumentIsComplete()
    {
        const QString file = path("empty.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.ClosePDFFile();
        ToolResult q = runTool("qpdf", {"--check", file});
        // qpdf exits with 3 for mere warnings, so asking for 0 also rules out a file that it had
        // to repair. If the tool is not installed, runTool gives -1 and its message shows up here
        // through err.
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        const QByteArray pdfBytes = readAll(file);
        QVERIFY(pdfBytes.contains("/Count 0\r"));
        QVERIFY(pdfBytes.contains("/Kids [ ]\r"));
        // Five entries: the free entry 0 and the fixed objects 1 to 4. The trailer's Size is the
        // highest object number plus one, hence also 5.
        QVERIFY(pdfBytes.contains("xref\r\n0 5\r\n"));
        QVERIFY(pdfBytes.contains("/Size 5\r"));
        QCOMPARE(pdf.Pages(), qint16(0));
        // Without fonts, images and page objects the resources are just the procedure set.
        QCOMPARE(objectBody(pdfBytes, 4), QByteArray("<<\r/ProcSet [/PDF /Text ]\r>>\r\n"));
    }

    void twoPagesPassTheTools()
    {
        const QString file = path("two.pdf");
        twoPageDocument(file);
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        ToolResult info = runTool("pdfinfo", {file});
        QCOMPARE(info.exitCode, 0);
        const QString text = simplified(info.out);
        // pdfinfo pads its labels into columns. simplified() has cut each run of blanks to one,
        // which is why a single blank after the colon matches.
        QVERIFY2(text.contains("PDF version: 1.3"), qPrintable(text));
        QVERIFY2(text.contains("Pages: 2"), qPrintable(text));
        QVERIFY2(text.contains("Page size: 595.2 x 842 pts (A4)"), qPrintable(text));
    }

    void twoPagesObjectOrderAndCrossReference()
    {
        const QByteArray pdf = twoPageDocument(path("order.pdf"));
        QVERIFY(pdf.startsWith("%PDF-1.3\r\n1 0 obj\r\n"));
        // 1 and 2, page 1 as 5, 6, 7, page 2 as 8, 9, 10, then 4 and 3.
        const int order[] = {1, 2, 5, 6, 7, 8, 9, 10, 4, 3};
        // With -1 as the start, object 1 passes at offset 10, just after the ten header bytes. A
        // missing object also gives -1, which is never greater than last, so absence fails the
        // same check as wrong order.
        qsizetype last = -1;
        for (int n : order) {
            const qsizetype at = objectOffset(pdf, n);
            QVERIFY2(at > last, qPrintable(QString("object %1 out of order").arg(n)));
            last = at;
        }
        // A page takes three numbers, for its dictionary, its content and the content's length.
        // The dictionaries are therefore 5 and 8, and the last number used is 10.
        QVERIFY(pdf.contains("/Kids [5 0 R 8 0 R  ]\r"));
        // Eleven entries, 0 to 10. Entry 0 is the head of the list of free objects and by the PDF
        // format has generation 65535.
        QVERIFY(pdf.contains("\r\nxref\r\n0 11\r\n0000000000 65535 f\r\n"));
        QVERIFY(pdf.contains("/Size 11\r"));
        QVERIFY(pdf.endsWith("%%EOF\r\r\n"));
        QCOMPARE(objectBody(pdf, 5), QByteArray("<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>\r\n"));
        // A page with nothing drawn has a content stream of length 0.
        QCOMPARE(objectBody(pdf, 7), QByteArray("0\r\n"));
        // The stream's length is a reference to object 7, so the number itself is looked up there
        // and not in this dictionary.
        QVERIFY(objectBody(pdf, 6).startsWith("<< /Length 7 0 R >>\rstream\r\nendstream\r\n"));

        // Every table line is 20 bytes and points at its "N 0 obj".
        const qsizetype sx = pdf.lastIndexOf("startxref\r");
        // "startxref" and its CR are 10 characters. The digits after them, up to the next CR, are
        // the offset of the table from the start of the file.
        const qsizetype xref = pdf.mid(sx + 10).split('\r').first().toLongLong();
        QVERIFY(pdf.mid(xref).startsWith("xref\r\n0 11\r\n"));
        // Skips the 12 bytes of the two heading lines, so that entry n begins at line + 20 * n.
        qsizetype line = xref + QByteArray("xref\r\n0 11\r\n").size();
        QCOMPARE(pdf.mid(line, 20), QByteArray("0000000000 65535 f\r\n"));
        for (int n = 1; n <= 10; ++n) {
            const QByteArray entry = pdf.mid(line + 20 * n, 20);
            // Ten digits of offset and these ten characters make up the 20 bytes. A reader finds
            // an entry by multiplication, so one byte more or less would shift all the entries
            // after it.
            QVERIFY2(entry.endsWith(" 00000 n\r\n"), entry.constData());
            // toLongLong reads base 10 unless told otherwise, so the leading zeros do not turn the
            // number into octal.
            const qsizetype offset = entry.left(10).toLongLong();
            QVERIFY2(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\r\n"), qPrintable(QString::number(n)));
        }
        // 11 entries of 20 bytes are 220, so the trailer must follow the last entry with nothing
        // between.
        QVERIFY(pdf.mid(line + 220).startsWith("trailer\r<<\r/Size 11\r/Info 1 0 R\r/Root 2 0 R\r>>\r\n"));
    }

    void infoDictionary_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("written");
        // The null QString marks the row in which Title() is not called at all. The parentheses of
        // the default title are escaped because they would otherwise count as string delimiters.
        QTest::newRow("default") << QString() << QByteArray("/Title (\\(senza titolo\\))\r");
        QTest::newRow("backslash") << QString("a\\b") << QByteArray("/Title (a\\\\b)\r");
        // The title goes in as UTF-8 and comes out with one byte per character, E9 for the
        // accented e and 80 for the euro sign. The blank in the literal also ends the hex escape
        // before it.
        QTest::newRow("accents in code page 1252") << QString::fromUtf8("Perché €") << QByteArray("/Title (Perch\xE9 \x80)\r");
    }
    void infoDictionary()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, written);
        const QString file = path("info.pdf");
        clsPdfWriter pdf;
        if (!title.isNull()) pdf.Title(title.toStdString());
        pdf.InitPDFFile(file.toStdString());
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        const QByteArray info = objectBody(bytes, 1);
        QVERIFY2(info.contains(written), info.constData());
        QVERIFY(info.contains("/Author (Qub 2026)\r"));
        // The match stops before the closing parenthesis, so text may follow the name here and in
        // the producer line.
        QVERIFY(info.contains("/Creator  (Qub 2026"));
        QVERIFY(info.contains("/Producer (Qub 2026"));
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }

    // The creation date carries the machine's real offset from UTC, not a fixed +01'00'.
    void creationDateOffset_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("UTC") << QByteArray("UTC0") << QByteArray("+00'00')");
        // In a POSIX TZ value the sign is turned round: it tells what to add to local time to
        // reach UTC. QUB-05:30 is thus a zone 5 hours 30 minutes ahead, written as +05'30' in the
        // PDF.
        QTest::newRow("east with minutes") << QByteArray("QUB-05:30") << QByteArray("+05'30')");
        QTest::newRow("west") << QByteArray("QUB+03") << QByteArray("-03'00')");
        QTest::newRow("one hour east") << QByteArray("QUB-01") << QByteArray("+01'00')");
    }
    void creationDateOffset()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QByteArray, suffix);
        // A null result means that TZ was not set, which is different from set but empty. The
        // distinction is needed to put the environment back as it was.
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", tz);
        // The C library keeps the zone it has already read. tzset makes it read TZ again, here and
        // after the old value is back.
        tzset();
        const QString file = path("date.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        pdf.ClosePDFFile();
        // Put back before the first check, because a failing QVERIFY2 or QCOMPARE returns from the
        // function at once and later tests would run in the wrong zone.
        if (old.isNull()) qunsetenv("TZ"); else qputenv("TZ", old);
        tzset();
        const QByteArray info = objectBody(readAll(file), 1);
        // The 14 digits of date and time are checked only for their form, since the moment changes
        // with each run. The second group holds the offset that is compared.
        QRegularExpression re("/CreationDate \\(D:(\\d{14})([+-]\\d\\d'\\d\\d'\\))\r");
        auto m = re.match(QString::fromLatin1(info));
        QVERIFY2(m.hasMatch(), info.constData());
        QCOMPARE(m.captured(2).toLatin1(), suffix);
    }

    void paperSettings_data()
    {
        // Selects the case of the switch in paperSettings(), where the calls for the row are
        // listed.
        QTest::addColumn<int>("steps");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("A4 default") << 0 << QByteArray("/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r");
        // 21 cm is 21 * 72 / 2.54 = 595.276 points, slightly more than the 595.2 of the built-in
        // A4. The height stays that of A3.
        QTest::newRow("A3 then width 21 cm") << 1 << QByteArray("/MediaBox [0 0 595.276 1190.5]\r");
        QTest::newRow("A4 again") << 2 << QByteArray("/MediaBox [0 0 595.2 842]\r");
        // The margin of 1 is given before the unit changes to centimetres, so it remains 1 point:
        // the box runs from 1 to 595.2 - 1 and 842 - 1.
        QTest::newRow("margin set in points stays") << 3 << QByteArray("/CropBox [1 1 594.2 841]\r");
        QTest::newRow("landscape rotates, box stays") << 4
                                                      << QByteArray("/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r/Rotate 90\r");
        QTest::newRow("letter") << 5 << QByteArray("/MediaBox [0 0 612 792]\r");
        QTest::newRow("unknown size leaves paper") << 6 << QByteArray("/MediaBox [0 0 595.2 842]\r");
    }
    void paperSettings()
    {
        QFETCH(int, steps);
        QFETCH(QByteArray, expected);
        const QString file = path("paper.pdf");
        clsPdfWriter pdf;
        switch (steps) {
        // ScaleMode comes before PaperWidth, so that 21 is taken as centimetres.
        case 1: pdf.PaperSize(1); pdf.ScaleMode(3); pdf.PaperWidth(21); break;
        case 2: pdf.PaperSize(1); pdf.ScaleMode(3); pdf.PaperWidth(21); pdf.PaperSize(0); break;
        case 3: pdf.Margin(1); pdf.ScaleMode(3); break;
        case 4: pdf.Orientation(1); break;
        case 5: pdf.PaperSize(2); break;
        case 6: pdf.PaperSize(9); break;
        default: break;
        }
        pdf.InitPDFFile(file.toStdString());
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        // The boxes and the rotation are written once in object 3, the page tree, and the pages
        // inherit them.
        const QByteArray root = objectBody(readAll(file), 3);
        QVERIFY2(root.contains(expected), root.constData());
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }

    void generatedFileName()
    {
        clsPdfWriter pdf;
        pdf.ProgramFolder(dir.path().toStdString());
        pdf.ProcessingYear(2026);
        std::string name;
        // The empty name asks for a generated one. The path comes back in the same variable, so it
        // has to be a named string and not a temporary.
        pdf.InitPDFFile(name);
        pdf.ClosePDFFile();
        const QString got = QString::fromStdString(name);
        QCOMPARE(QString::fromStdString(pdf.FileName()), got);
        QVERIFY(QFile::exists(got));
        QRegularExpression re("^" + QRegularExpression::escape(dir.path()) + "/qub_2026_prn_([0-9A-F]+)\\.pdf$");
        auto m = re.match(got);
        QVERIFY2(m.hasMatch(), qPrintable(got));
        // The stamp is day, hours, minutes, seconds and one digit, read in decimal.
        const QString digits = QString::number(m.captured(1).toULongLong(nullptr, 16));
        // The day has no leading zero, so days 1 to 9 give 8 digits and later days 9.
        QVERIFY2(digits.size() == 8 || digits.size() == 9, qPrintable(digits));
        const QString tail = digits.right(7);  // hhmmss and the random digit
        QVERIFY(tail.left(2).toInt() < 24 && tail.mid(2, 2).toInt() < 60 && tail.mid(4, 2).toInt() < 60);
        // What remains in front of the seven digits is the day. For 51403273 the tail is 1403273
        // and the day is 5.
        const int day = digits.left(digits.size() - 7).toInt();
        QVERIFY(day >= 1 && day <= 31);
    }

    void givenPathIsOverwritten()
    {
        const QString file = path("overwrite.pdf");
        // A long run of x makes leftovers visible: a file opened without being emptied would still
        // hold them after the new content.
        QVERIFY(writeAll(file, QByteArray(5000, 'x')));
        std::string name = file.toStdString();
        clsPdfWriter pdf;
        pdf.InitPDFFile(name);
        pdf.ClosePDFFile();
        QCOMPARE(QString::fromStdString(name), file);
        QVERIFY(readAll(file).startsWith("%PDF-1.3\r\n"));
        QVERIFY(!readAll(file).contains("xxx"));
    }

    void unwritablePathThrows()
    {
        clsPdfWriter pdf;
        // The parent folders do not exist, so opening fails for any user, including one whom file
        // permissions would not stop.
        const std::string bad = dir.filePath("no/such/folder/x.pdf").toStdString();
        QVERIFY_THROWS_EXCEPTION(std::system_error, pdf.InitPDFFile(bad));
        // A name that could not be opened is not kept.
        QVERIFY(pdf.FileName().empty());
    }

    // The print module learns the path of every file opened, given or generated,
    // and nothing when the file cannot be created.
    void fileOpenedHandlerGetsThePath()
    {
        QStringList seen;
        // The handler belongs to the class and not to one writer, so it hears from each of the
        // writers in the blocks below.
        clsPdfWriter::SetFileOpenedHandler([&seen](const std::string& p) { seen << QString::fromStdString(p); });
        const QString given = path("given.pdf");
        {
            clsPdfWriter pdf;
            pdf.InitPDFFile(given.toStdString());
            pdf.ClosePDFFile();
        }
        std::string generated;
        {
            clsPdfWriter pdf;
            pdf.ProgramFolder(dir.path().toStdString());
            pdf.InitPDFFile(generated);
            pdf.ClosePDFFile();
        }
        std::string bad = dir.filePath("no/such/folder/y.pdf").toStdString();
        {
            clsPdfWriter pdf;
            QVERIFY_THROWS_EXCEPTION(std::system_error, pdf.InitPDFFile(bad));
        }
        std::string badGenerated;
        {
            clsPdfWriter pdf;
            // The path is generated as usual, but in a folder that does not exist, so creating the
            // file fails.
            pdf.ProgramFolder(dir.filePath("missing folder").toStdString());
            QVERIFY_THROWS_EXCEPTION(std::system_error, pdf.InitPDFFile(badGenerated));
        }
        clsPdfWriter::SetFileOpenedHandler({});
        // Comparing the whole list checks the order too, and that neither of the two failed paths
        // was reported.
        QCOMPARE(seen, (QStringList{given, QString::fromStdString(generated)}));
        // The generated name reaches the caller even when the file cannot be created.
        QVERIFY(QString::fromStdString(badGenerated).contains("/qub_2026_prn_"));
        // Switched off: nothing more is reported.
        clsPdfWriter pdf;
        pdf.InitPDFFile(path("after.pdf").toStdString());
        pdf.ClosePDFFile();
        QCOMPARE(seen.size(), 2);
    }

    // A disk that fills up is reported to the caller, never taken for a finished file.
    void fullDiskIsAnError_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("small document, found at closing") << 1;
        QTest::newRow("large document, found while writing") << 2000;
    }
    void fullDiskIsAnError()
    {
        QFETCH(int, pages);
        // On Linux /dev/full can be opened normally, but writing to it fails with ENOSPC, just as
        // on a disk without space.
        if (!QFile::exists("/dev/full")) QSKIP("no /dev/full on this system");
        clsPdfWriter pdf;
        bool reported = false;
        try {
            // The error may come from any call in this block, since it shows only when bytes
            // really reach the device. One page may wait in a buffer until the closing, while 2000
            // pages cannot all wait.
            pdf.InitPDFFile(std::string("/dev/full"));
            for (int i = 0; i < pages; ++i) {
                pdf.BeginPage();
                pdf.MoveTo(0, 0);
                pdf.LineTo(100, 100, 1);
                pdf.EndPage();
            }
            pdf.ClosePDFFile();
        } catch (const std::system_error& e) {
            // Another error code leaves the flag false, and so does a run in which nothing is
            // thrown.
            reported = e.code().value() == ENOSPC;
        }
        QVERIFY(reported);
    }

    // Opening a file while another is still open leaves the first one unfinished.
    void reopeningLeavesEarlierFileUnfinished()
    {
        const QString first = path("unfinished.pdf");
        const QString second = path("finished.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(first.toStdString());
        pdf.BeginPage();
        // There is no EndPage or ClosePDFFile for the first file, and the writer must accept this
        // and begin again from page one.
        pdf.InitPDFFile(second.toStdString());
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray unfinished = readAll(first);
        QVERIFY(unfinished.startsWith("%PDF-1.3\r\n"));
        // BeginPage had opened the content stream and nothing was drawn, so the file stops right
        // after the stream keyword.
        QVERIFY(unfinished.endsWith("stream\r\n"));
        QVERIFY(!unfinished.contains("%%EOF"));
        QCOMPARE(QString::fromStdString(pdf.FileName()), second);
        ToolResult q = runTool("qpdf", {"--check", second});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }

    // A second document on the same writer starts from nothing and is valid.
    void secondDocumentOnSameWriter()
    {
        clsPdfWriter pdf;
        pdf.InitPDFFile(path("first.pdf").toStdString());
        // A font loaded before the first page takes objects 5 and 6, which moves the page to 7.
        pdf.LoadFont("Fnt0", "Arial", 0);
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QString second = path("second.pdf");
        pdf.InitPDFFile(second.toStdString());
        // As in a new writer, texts measure 0 before the first page of the document.
        pdf.LoadFont("Fnt0", "Arial", 0);
        QCOMPARE(pdf.Length("abc", "Fnt0", 12), 0.0f);
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        // Only the page of the second document counts, not the sum of both.
        QCOMPARE(pdf.Pages(), qint16(1));
        const QByteArray bytes = readAll(second);
        // The page is 7 again, as in a new writer. Numbering carried over from the first document
        // would give a higher number.
        QVERIFY(bytes.contains("/Kids [7 0 R  ]\r"));
        QVERIFY(objectBody(bytes, 4).contains("/Font <<\r/Fnt0 5 0 R \r>>\r"));
        ToolResult q = runTool("qpdf", {"--check", second});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }
};

// Provides main() without creating an application object. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestDocument)
#include "tst_document.moc"
