// One document that uses every feature of the writer together: text in all fonts
// and styles, aligned and rotated; dashes, curves, circles, arcs and pies; reusable
// page objects painted by name and automatically on several pages; images raw and
// ASCII85-encoded, in colour and in grey. The file must satisfy the PDF tools and
// render as drawn.
//
// Set QUB_PDF_KEEP to a folder to keep a copy of the document there for a look.
#include "clsPdfWriter.h"
#include "pdfTestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace pdftest;

namespace {

constexpr int kRed = 255;          // red + 256 green + 65536 blue
constexpr int kGreen = 256 * 255;
constexpr int kBlue = 65536 * 255;

// Centimetres to pixels of a page rendered at `dpi`: x from the left, y from the top.
int px(double cm, int dpi) { return int(cm / 2.54 * dpi); }
int py(double cm, int dpi) { return int((29.7 - cm) / 2.54 * dpi); }

} // namespace

class TestFullDocument : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file;

    void build()
    {
        file = dir.filePath("full.pdf");
        clsPdfWriter pdf;
        pdf.Title("Prova (completa) \\ Qub");
        pdf.ScaleMode(3);
        pdf.PaperSize(0);
        pdf.Margin(0);
        pdf.Orientation(0);
        pdf.InitPDFFile(file.toStdString());

        // Fonts: four families in four styles, with metrics; standard fonts without.
        const char* families[] = {"Courier New", "Times New Roman", "Arial", "Symbol"};
        for (int f = 0; f < 4; ++f)
            for (int s = 0; s < 4; ++s) pdf.LoadFont("F" + std::to_string(f) + std::to_string(s), families[f], s);
        const char* standard[] = {"Helvetica", "Times", "Courier New", "Arial"};
        for (int s = 0; s < 4; ++s) pdf.LoadFontStandard("S" + std::to_string(s), standard[s], s);

        // Images: 24-bit colour raw, then ASCII85 for an indexed colour and a grey picture.
        std::vector<uint8_t> rgb;  // 2 x 2, bottom row first: red, green / blue, yellow
        for (int c : {kRed, kGreen, kBlue, kRed | kGreen})
            rgb.insert(rgb.end(), {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)});
        pdf.LoadImgFromArray("ImgRaw", rgb, {}, 2, 2, 24, 0);
        pdf.EncodeASCII85(true);
        std::vector<uint8_t> table(256 * 3, 0);
        table[3 * 7 + 2] = 255;  // index 7: blue
        table[3 * 9 + 0] = 255;  // index 9: red
        pdf.LoadImgFromArray("ImgA85", {7, 9, 9, 7}, table, 2, 2, 8, 0);
        std::vector<uint8_t> greys(16);
        for (int i = 0; i < 16; ++i) greys[size_t(i)] = uint8_t(i * 17);
        pdf.LoadImgFromArray("ImgGrey", {0x0F, 0xF0}, greys, 2, 2, 4, 1);
        pdf.EncodeASCII85(false);

        // Reusable page objects: a frame on every page, a header painted by name.
        pdf.StartObject("Frame", 7);
        pdf.SetLineWidth(0.05f);
        pdf.SetColorStroke(0);
        pdf.Rectangle(0.5f, 0.5f, 20, 28.7f, 1, 0.8f);
        pdf.DrawText(10.5f, 0.8f, "Pagina", "F20", 8, 2);  // before any page: not measured, begins at x
        pdf.EndObject();
        pdf.StartObject("Header", 0);
        pdf.DrawText(1.5f, 28, "CODICE FISCALE", "F00", 12);
        pdf.DrawText(18, 28, "ANNO", "F00", 12);
        pdf.DrawText(1.5f, 27.5f, "RSSMRA80A01H501U", "S2", 12);
        pdf.EndObject();
        pdf.StartObject("EvenMark", 2);
        pdf.SetColorFill(kGreen);
        pdf.Rectangle(19.5f, 0.7f, 0.5f, 0.5f, 4);
        pdf.EndObject();

        // Page 1: text.
        pdf.BeginPage();
        pdf.SetTextHorizontalScaling(120);
        pdf.DrawObject("Header");
        float y = 26;
        for (int f = 0; f < 4; ++f)
            for (int s = 0; s < 4; ++s, y -= 0.7f)
                pdf.DrawText(1.5f, y, std::string(families[f]) + " " + std::to_string(s) + ": perché € (1) \\ 2",
                             "F" + std::to_string(f) + std::to_string(s), 11);
        for (int s = 0; s < 4; ++s, y -= 0.7f) pdf.DrawText(1.5f, y, "Standard " + std::to_string(s), "S" + std::to_string(s), 11);
        pdf.SetTextHorizontalScaling(100);
        // Alignment against guide lines at x 19 (right) and x 10.5 (centre).
        pdf.SetLineWidth(0.01f);
        pdf.MoveTo(19, 10);
        pdf.LineTo(19, 13, 1);
        pdf.MoveTo(10.5f, 10);
        pdf.LineTo(10.5f, 13, 1);
        float xr = 19;
        pdf.DrawText(xr, 12, "A destra", "F21", 12, 1);
        float xc = 10.5f;
        pdf.DrawText(xc, 11, "Al centro", "F11", 12, 2);
        pdf.SetWordSpacing(0.3f);
        pdf.SetCharSpacing(0.5f);
        float xs = 19;
        pdf.DrawText(xs, 10.3f, "spaziato e allineato", "F10", 10, 1);
        pdf.SetWordSpacing(0);
        pdf.SetCharSpacing(0);
        for (float angle : {30.0f, 90.0f, 180.0f, -45.0f}) pdf.DrawText(5, 6, "Ruota", "F20", 12, 0, angle);
        pdf.SetTextRenderingMode(1);
        pdf.DrawText(12, 5, "Contorno", "F21", 24);
        pdf.SetTextRenderingMode(0);
        pdf.EndPage();

        // Page 2: drawing.
        pdf.BeginPage();
        pdf.DrawObject("Header");
        pdf.SetLineWidth(0.05f);
        const float dashes[][2] = {{0, 0}, {0.3f, 0.1f}, {0.1f, 0.1f}, {0.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            pdf.SetDash(dashes[i][0], dashes[i][1]);
            pdf.SetColorStroke(i == 0 ? 0 : -128);
            pdf.MoveTo(2, 26 - i * 0.5f);
            pdf.LineTo(10, 26 - i * 0.5f, 1);
        }
        pdf.SetDash(0, 0);
        pdf.SetColorStroke(kBlue);
        pdf.SetLineWidth(0.3f);
        for (int16_t cap = 0; cap < 3; ++cap) {
            pdf.SetLineCap(cap);
            pdf.SetLineJoin(cap);
            pdf.MoveTo(12 + cap * 2, 24);
            pdf.LineTo(13 + cap * 2, 26, 0);
            pdf.LineTo(14 + cap * 2, 24, 1);
        }
        pdf.SetLineCap(0);
        pdf.SetLineJoin(0);
        pdf.SetMiterLimit(4);
        pdf.SetLineWidth(0.03f);
        pdf.SetColorStroke(0);
        pdf.SetColorFill(kRed);
        pdf.DrawCircle(4, 20, 1.5f, 5);  // filled and stroked
        pdf.DrawCircle(8, 20, 1.5f, 1);
        bool pie = false;
        pdf.SetColorFill(kGreen);
        pdf.Arc(13, 20, 2, 0, 90, 1, pie, 0, 5, 5);  // filled: a pie
        QVERIFY(pie);
        bool arc = false;
        pdf.Arc(17, 20, 2, 0, 270, 0.5f, arc, 30, 10, 1);  // rotated half-height ellipse arc
        pdf.SetColorFill(-200);
        float ray = 5;
        pdf.Rectangle(2, 12, 6, 4, 7, ray);  // rounded, clamped to 2, closed, filled and stroked
        QCOMPARE(ray, 2.0f);
        pdf.SetColorFill(kRed | kBlue);
        pdf.MoveTo(10, 12);
        pdf.Curve(11, 17, 14, 17, 15, 12, 0);
        pdf.LineTo(12.5f, 14, 7);
        pdf.Rectangle(16, 12, 3, 4, 3);
        pdf.EndPage();

        // Page 3: images and the header once more.
        pdf.BeginPage();
        pdf.DrawObject("Header");
        pdf.DrawImg("ImgRaw", 2, 25, 4, 4);
        pdf.DrawImg("ImgA85", 8, 25, 4, 4);
        pdf.DrawImg("ImgGrey", 14, 25, 4, 4);
        pdf.DrawImg("ImgRaw", 2, 15, 8, 2);
        pdf.EndPage();
        pdf.ClosePDFFile();

        const QByteArray keep = qgetenv("QUB_PDF_KEEP");
        if (!keep.isEmpty()) {
            const QString copy = QDir(QString::fromLocal8Bit(keep)).filePath("full.pdf");
            QFile::remove(copy);
            QFile::copy(file, copy);
        }
    }

private slots:
    void initTestCase() { build(); }

    void toolsAcceptIt()
    {
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        QVERIFY2(!q.out.contains("WARNING") && q.err.isEmpty(), q.out + q.err);
        ToolResult info = runTool("pdfinfo", {file});
        QCOMPARE(info.exitCode, 0);
        const QString text = simplified(info.out);
        QVERIFY2(text.contains("Pages: 3"), qPrintable(text));
        QVERIFY2(text.contains("Title: Prova (completa) \\ Qub"), qPrintable(text));
        QVERIFY2(text.contains("Page size: 595.2 x 842 pts (A4)"), qPrintable(text));
        ToolResult fonts = runTool("pdffonts", {file});
        QCOMPARE(fonts.exitCode, 0);
        QVERIFY2(info.err.isEmpty() && fonts.err.isEmpty(), info.err + fonts.err);
    }

    void textComesOut()
    {
        ToolResult t = runTool("pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", file, "-"});
        QCOMPARE(t.exitCode, 0);
        const QString text = QString::fromUtf8(t.out);
        for (const char* want : {"CODICE FISCALE", "RSSMRA80A01H501U", "Courier New 3", "Times New Roman 2", "Arial 1",
                                 "Standard 3", "A destra", "Al centro", "Contorno"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(QString(want) + "\n" + text));
        QVERIFY2(text.contains(QString::fromUtf8("perché € (1) \\ 2")), qPrintable(text));
    }

    // The header painted by name is on every page; the frame on every page; the even mark on page 2 only.
    void pageObjectsOnEveryPage()
    {
        for (int page = 1; page <= 3; ++page) {
            ToolResult t = runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
            QCOMPARE(t.exitCode, 0);
            QVERIFY2(t.out.contains("CODICE FISCALE") && t.out.contains("Pagina"), t.out);
        }
        const QByteArray bytes = readAll(file);
        QCOMPARE(bytes.count("/Frame Do\r\n"), 3);
        QCOMPARE(bytes.count("/EvenMark Do\r\n"), 1);
        QCOMPARE(bytes.count("/Header Do\r\n"), 3);
    }

    void pagesRenderAsDrawn()
    {
        const int dpi = 72;
        // The render helper reads page 1 only: make a one-page copy of page 2 first.
        ToolResult split = runTool("qpdf", {file, "--pages", file, "2", "--", dir.filePath("page2.pdf")});
        QCOMPARE(split.exitCode, 0);
        const Image p2 = render(dir.filePath("page2.pdf"), dir.filePath("page2"), dpi);
        QVERIFY(p2.width > 0);
        struct Probe { double x, y; int r, g, b; const char* what; };
        // The first probe whose colour is off by more than 4 in a channel, with the
        // colour found; empty when every probe matches.
        const auto firstOff = [](const Image& img, const auto& probes) -> QString {
            for (const Probe& p : probes) {
                const int x = px(p.x, dpi), y = py(p.y, dpi);
                if (!(qAbs(img.r(x, y) - p.r) <= 4 && qAbs(img.g(x, y) - p.g) <= 4 && qAbs(img.b(x, y) - p.b) <= 4))
                    return QString("%1: %2 %3 %4").arg(p.what).arg(img.r(x, y)).arg(img.g(x, y)).arg(img.b(x, y));
            }
            return QString();
        };
        const Probe drawing[] = {
            {4, 20, 255, 0, 0, "filled circle"},
            {8, 20, 255, 255, 255, "stroked circle is empty inside"},
            {13.7, 20.7, 0, 255, 0, "pie"},
            {12.3, 19.3, 255, 255, 255, "outside the pie"},
            {5, 14, 200, 200, 200, "rounded box filled with grey level 200"},
            {19.75, 0.95, 0, 255, 0, "even page mark"},
        };
        const QString off2 = firstOff(p2, drawing);
        QVERIFY2(off2.isEmpty(), qPrintable(off2));

        ToolResult split3 = runTool("qpdf", {file, "--pages", file, "3", "--", dir.filePath("page3.pdf")});
        QCOMPARE(split3.exitCode, 0);
        const Image p3 = render(dir.filePath("page3.pdf"), dir.filePath("page3"), dpi);
        QVERIFY(p3.width > 0);
        const Probe images[] = {
            {3, 22, 255, 0, 0, "raw image, bottom left red"},
            {5, 22, 0, 255, 0, "raw image, bottom right green"},
            {3, 24, 0, 0, 255, "raw image, top left blue"},
            {5, 24, 255, 255, 0, "raw image, top right yellow"},
            {9, 22, 0, 0, 255, "ASCII85 indexed, bottom left blue"},
            {11, 22, 255, 0, 0, "ASCII85 indexed, bottom right red"},
            {15, 22, 0, 0, 0, "grey, bottom left black"},
            {17, 22, 255, 255, 255, "grey, bottom right white"},
            {3, 13.5, 255, 0, 0, "stretched copy, bottom left red"},
            {9, 14.5, 255, 255, 0, "stretched copy, top right yellow"},
        };
        const QString off3 = firstOff(p3, images);
        QVERIFY2(off3.isEmpty(), qPrintable(off3));
    }

    // The calls of a print job, written the way the printouts make them: settings,
    // a generated name, six fonts, four header objects, a sheet page at 120 %.
    void printJobCalls()
    {
        std::string pdfFile;
        clsPdfWriter::SetFileOpenedHandler([&pdfFile](const std::string& p) { pdfFile = p; });
        auto pdf = std::make_unique<clsPdfWriter>();
        pdf->Title("Modello Raccolta Dati Dichiarazione Telematica");
        pdf->ScaleMode(3);
        pdf->PaperSize(0);
        pdf->Margin(0);
        pdf->Orientation(0);
        pdf->EncodeASCII85(false);
        pdf->ProgramFolder(dir.path().toStdString() + "/");
        pdf->ProcessingYear(2026);
        std::string name;
        pdf->InitPDFFile(name);
        clsPdfWriter::SetFileOpenedHandler({});
        QCOMPARE(pdfFile, name);
        QVERIFY2(QString::fromStdString(name).startsWith(dir.path() + "/qub_2026_prn_"), name.c_str());

        pdf->LoadFont("Fnt0", "Courier New", 1);
        pdf->LoadFont("Fnt1", "Times New Roman", 0);
        pdf->LoadFont("Fnt2", "Times New Roman", 1);
        pdf->LoadFont("Fnt3", "Courier New", 0);
        pdf->LoadFontStandard("Fnt4", "Courier New", 1);
        pdf->LoadFont("Fnt5", "Times New Roman", 2);
        const std::string codFisc = "RSSMRA80A01H501U";
        const std::string anno = std::to_string(2025);
        for (const char* object : {"CodFiscAnno", "CodFisc", "CodFiscAnno2", "CodFisc2"}) {
            const bool withYear = std::string(object).find("Anno") != std::string::npos;
            const double dy = std::string(object).back() == '2' ? 1.5 : 0;
            pdf->StartObject(object, 0);
            pdf->DrawText(1.5, 28 - dy, "CODICE FISCALE", "Fnt3", 12, 0, 0);
            if (withYear) pdf->DrawText(18, 28 - dy, "ANNO", "Fnt3", 12, 0, 0);
            pdf->DrawText(1.5, 27.5 - dy, codFisc, "Fnt4", 12, 0, 0);
            if (withYear) pdf->DrawText(18, 27.5 - dy, anno, "Fnt4", 12, 0, 0);
            pdf->EndObject();
        }

        QCOMPARE(pdf->BeginPage(), qint16(1));
        pdf->SetTextHorizontalScaling(120);
        pdf->DrawObject("CodFiscAnno2");
        float x = 10.5f;
        pdf->DrawText(x, 28, "La scheda può essere utilizzata esclusivamente ad uso interno dal dichiarante", "Fnt1", 10,
                      2, 0);
        QVERIFY(x < 10.5f);
        float xv = 10.5f;
        pdf->DrawText(xv, 27, codFisc, "Fnt4", 12, 2, 0);  // no widths: begins at x
        QCOMPARE(xv, 10.5f);
        pdf->SetLineWidth(0.02f);
        pdf->SetColorStroke(0);
        pdf->SetLineCap(0);
        pdf->Rectangle(1.5, 20, 18, 1, 1, 0);
        pdf->MoveTo(1.5, 19);
        pdf->LineTo(19.5, 19, 1);
        pdf->EndPage();
        QCOMPARE(pdf->Pages(), qint16(1));
        pdf->ClosePDFFile();
        pdf.reset();

        const QByteArray bytes = readAll(QString::fromStdString(name));
        // The header objects: texts begin at their x (1.5 cm is 42.52 points, 18 cm 510.236).
        QVERIFY(bytes.contains("BT\r\n/Fnt3 12 Tf\r\n42.52 793.701 Td\r\n(CODICE FISCALE) Tj\r\nET\r\n"));
        QVERIFY(bytes.contains("BT\r\n/Fnt4 12 Tf\r\n510.236 737.008 Td\r\n(2025) Tj\r\nET\r\n"));
        QVERIFY(bytes.contains("/BBox [0 0 595.2 842]\r"));
        ToolResult q = runTool("qpdf", {"--check", QString::fromStdString(name)});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }
};

QTEST_APPLESS_MAIN(TestFullDocument)
#include "tst_fulldocument.moc"
