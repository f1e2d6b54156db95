// Graphics-state and path operators as written into a page, and a stroked box as
// a viewer renders it.
#include "clsPdfWriter.h"
#include "pdfTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace pdftest;
using Draw = std::function<void(clsPdfWriter&)>;
// Runs small drawing callbacks on a single page and compares the resulting content stream, line by
// line, with the expected PDF operators. A data row carries its callback as a Draw value, and the
// declaration here lets Qt Test store that type in a column and fetch it again. pageLines() does
// the shared work: it writes the document, checks its length object and its structure, and returns
// the lines. Only the last test looks at pixels, to confirm that the coordinates mean what a
// viewer shows.
Q_DECLARE_METATYPE(Draw)

class TestDrawing : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Draws on page 1 (object 5, content stream 6) and returns the content lines.
    QStringList pageLines(const Draw& draw, int scaleMode = 0, const QString& name = "draw.pdf")
    {
        const QString file = dir.filePath(name);
        clsPdfWriter pdf;
        // The unit is chosen before anything is drawn, since the numbers in the callback are read
        // in it.
        pdf.ScaleMode(scaleMode);
        pdf.InitPDFFile(file.toStdString());
        pdf.BeginPage();
        draw(pdf);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        // No font or image is loaded, so page 1 is always object 5, its content 6 and the length
        // 7.
        const QByteArray stream = streamOf(bytes, 6);
        // The length object holds the real length of the content.
        if (objectBody(bytes, 7) != QByteArray::number(stream.size()) + "\r\n") return {"BAD LENGTH"};
        ToolResult q = runTool("qpdf", {"--check", file});
        // QVERIFY2 leaves with a plain return and cannot be used in a function that yields a
        // value. The message becomes the only line instead, so the caller's comparison fails and
        // prints it.
        if (q.exitCode != 0) return {"QPDF FAILED " + QString::fromUtf8(q.out + q.err)};
        return streamLines(stream);
    }

private slots:
    void operators_data()
    {
        QTest::addColumn<int>("scaleMode");
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("black stroke") << 0 << Draw([](clsPdfWriter& p) { p.SetColorStroke(0); }) << QStringList{"0 G"};
        QTest::newRow("white stroke") << 0 << Draw([](clsPdfWriter& p) { p.SetColorStroke(-255); }) << QStringList{"1 G"};
        // Zero and negative colours are shades of grey, with the amount as the level: 128 / 255 =
        // 0.502. Lower-case operators set the fill, upper-case ones the stroke.
        QTest::newRow("grey fill") << 0 << Draw([](clsPdfWriter& p) { p.SetColorFill(-128); }) << QStringList{"0.502 g"};
        QTest::newRow("red fill") << 0 << Draw([](clsPdfWriter& p) { p.SetColorFill(255); }) << QStringList{"1 0 0 rg"};
        // 33023 is 0x80FF. Red is the lowest byte, FF or 1, then green, 80 or 0.502, then blue, 0.
        QTest::newRow("orange stroke") << 0 << Draw([](clsPdfWriter& p) { p.SetColorStroke(33023); })
                                       << QStringList{"1 0.502 0 RG"};
        QTest::newRow("fourth byte ignored") << 0 << Draw([](clsPdfWriter& p) { p.SetColorStroke(0x01FF0000); })
                                             << QStringList{"0 0 1 RG"};
        QTest::newRow("solid dash") << 0 << Draw([](clsPdfWriter& p) { p.SetDash(0, 0); }) << QStringList{"[ ] 0 d"};
        // 0.2 cm * 72 / 2.54 = 5.669 points, and 0.1 cm is half of that.
        QTest::newRow("dash in cm") << 3 << Draw([](clsPdfWriter& p) { p.SetDash(0.2f, 0.1f); })
                                    << QStringList{"[5.669 2.835] 0 d"};
        QTest::newRow("line width in mm") << 2 << Draw([](clsPdfWriter& p) { p.SetLineWidth(1); })
                                          << QStringList{"2.835 w"};
        QTest::newRow("caps and joins") << 0
                                        << Draw([](clsPdfWriter& p) {
                                               // Values outside the permitted range write nothing:
                                               // 3 and -1 for the cap, 5 for the join and 0.5 for
                                               // the miter limit, which the PDF format wants to be
                                               // at least 1. Only the last call of each kind leaves
                                               // a line.
                                               p.SetLineCap(3); p.SetLineCap(-1); p.SetLineCap(1);
                                               p.SetLineJoin(5); p.SetLineJoin(2);
                                               p.SetMiterLimit(0.5f); p.SetMiterLimit(10);
                                           })
                                        << QStringList{"1 J", "2 j", "10 M"};
        QTest::newRow("line closed and stroked") << 0
                                                 << Draw([](clsPdfWriter& p) { p.MoveTo(1, 2); p.LineTo(3, 4, 3); })
                                                 << QStringList{"1 2 m", "3 4 l", "h", "S"};
        QTest::newRow("paint options") << 0
                                       << Draw([](clsPdfWriter& p) {
                                              // The option is a sum of 1 for stroke, 2 for close
                                              // and 4 for fill. Option 6 gives a plain f because
                                              // filling closes the path anyway, and 7 gives b,
                                              // which closes, fills and strokes.
                                              for (int o = 0; o < 8; ++o) { p.MoveTo(0, 0); p.LineTo(1, 1, o); }
                                          })
                                       << QStringList{"0 0 m", "1 1 l", "0 0 m", "1 1 l", "S", "0 0 m", "1 1 l", "h",
                                                      "0 0 m", "1 1 l", "h", "S", "0 0 m", "1 1 l", "f", "0 0 m",
                                                      "1 1 l", "B", "0 0 m", "1 1 l", "f", "0 0 m", "1 1 l", "b"};
        // The n ends any path still open without painting it, so the box starts clean.
        QTest::newRow("1 cm box") << 3 << Draw([](clsPdfWriter& p) { p.Rectangle(1, 1, 1, 1, 1, 0); })
                                  << QStringList{"n", "28.346 28.346 28.346 28.346 re", "S"};
        QTest::newRow("curve") << 0 << Draw([](clsPdfWriter& p) { p.MoveTo(0, 0); p.Curve(1, 2, 3, 4, 5, 6, 1); })
                               << QStringList{"0 0 m", "1 2 3 4 5 6 c", "S"};
        // Four curves run counter-clockwise from the lowest point. The control points lie 0.55 of
        // the radius away from the ends, so 10 * 0.55 gives 105.5 and 94.5.
        QTest::newRow("circle") << 0 << Draw([](clsPdfWriter& p) { p.DrawCircle(100, 100, 10, 4); })
                                << QStringList{"100 90 m", "105.5 90 110 94.5 110 100 c", "110 105.5 105.5 110 100 110 c",
                                               "94.5 110 90 105.5 90 100 c", "90 94.5 94.5 90 100 90 c", "f"};
    }
    void operators()
    {
        QFETCH(int, scaleMode);
        QFETCH(Draw, draw);
        QFETCH(QStringList, lines);
        QCOMPARE(pageLines(draw, scaleMode), lines);
    }

    void roundedRectangleClampsRadius()
    {
        float ray = 5;
        // The radius is passed by reference and comes back limited to half of the shorter side:
        // for a box of 4 by 2, the 5 becomes 1.
        const QStringList lines = pageLines([&](clsPdfWriter& p) { p.Rectangle(10, 10, 4, 2, 1, ray); });
        QCOMPARE(ray, 1.0f);
        QCOMPARE(lines.first(), QString("n"));
        QCOMPARE(lines.at(1), QString("11 10 m"));
        QCOMPARE(lines.filter(QRegularExpression(" c$")).size(), 4);
        QCOMPARE(lines.last(), QString("S"));
        // The last corner ends at 11 10, where the path began, so the outline is closed without an
        // h. The control value 10.45 is 11 - 0.55.
        QCOMPARE(lines.at(lines.size() - 2), QString("10 10.45 10.45 10 11 10 c"));
    }

    void arcSteps_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("options");
        QTest::addColumn<float>("end");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("pie");
        // Both ends count: 0, 10 and so on up to 90 are 10 points.
        QTest::newRow("quarter every 10 degrees") << 10 << 1 << 90.0f << 10 << false;
        QTest::newRow("filled is a pie") << 10 << 5 << 90.0f << 10 << true;
        // The points stop at 90, the last full step. The end angle of 95 gets no point of its own.
        QTest::newRow("end not on a step") << 10 << 1 << 95.0f << 10 << false;
        QTest::newRow("descending") << -30 << 1 << -90.0f << 4 << false;
        QTest::newRow("wrong direction draws no point") << -10 << 1 << 90.0f << 0 << false;
        // A step of 0 would never reach the end, so the arc must stop after its first point.
        QTest::newRow("quality 0 ends") << 0 << 1 << 90.0f << 1 << false;
    }
    void arcSteps()
    {
        QFETCH(int, quality);
        QFETCH(int, options);
        QFETCH(float, end);
        QFETCH(int, points);
        QFETCH(bool, pie);
        bool gotPie = false;
        const QStringList lines = pageLines([&](clsPdfWriter& p) {
            // gotPie goes in as false and is set by Arc when the options include filling, as 5 = 4
            // + 1 does.
            p.Arc(100, 100, 50, 0, end, 1, gotPie, 0, qint16(quality), options);
        });
        QCOMPARE(gotPie, pie);
        QCOMPARE(lines.at(0), QString("n"));
        QCOMPARE(lines.at(1), QString("100 100 m"));
        const int lineTos = int(lines.filter(QRegularExpression(" l$")).size());
        // Each point of the arc is one line, the first included, because it gets both a move and a
        // line. A pie has one more, back to the centre.
        QCOMPARE(lineTos, points + (pie ? 1 : 0));
        if (pie) QCOMPARE(lines.at(lines.size() - 2), QString("100 100 l"));
        else if (points > 0) QCOMPARE(lines.at(2), QString("150 100 m"));
    }

    void arcRotatedEllipse()
    {
        // A step of 90 from 0 to 90 gives two points. With radius 10 and ratio 0.5 they are (10,
        // 0) and (0, 5) before the turn, then (0, 10) and (-5, 0). The first two lines, n and the
        // move to the centre, are skipped.
        const QStringList lines = pageLines([](clsPdfWriter& p) { p.Arc(0, 0, 10, 0, 90, 0.5f, false, 90, 90, 0); });
        // Turned by 90 degrees: the x semi-axis points up, the y one to the left.
        QCOMPARE(lines.mid(2), (QStringList{"0 10 m", "0 10 l", "-5 0 l"}));
    }

    // The box is where a viewer shows it: 1 cm square, 2 cm from the lower left corner.
    void strokedBoxRenders()
    {
        const QString file = dir.filePath("box.pdf");
        clsPdfWriter pdf;
        pdf.ScaleMode(3);
        pdf.InitPDFFile(file.toStdString());
        pdf.BeginPage();
        // 0.1 cm is 2.8 points, or more than 5 pixels at this resolution, so a single pixel on the
        // edge is sure to be inside the line.
        pdf.SetLineWidth(0.1f);
        pdf.SetColorStroke(0);
        pdf.Rectangle(2, 2, 1, 1, 1);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const Image img = render(file, dir.filePath("box"), 144);  // 2 pixels per point
        // A failed rendering has width 0 and no pixel data, so this must come before any pixel is
        // read.
        QVERIFY2(img.width > 0, "pdftoppm failed");
        QCOMPARE(img.height, 1684);
        auto dark = [&](double xPt, double yPt) {
            // PDF counts y upwards from the bottom and the image downwards from the top. For 56.69
            // points the column is 113 and the row int(1684 - 113.39) = 1570.
            const int px = int(xPt * 2), py = int(img.height - yPt * 2);
            return img.r(px, py) < 100 && img.g(px, py) < 100 && img.b(px, py) < 100;
        };
        const double lo = 2 * 72 / 2.54, hi = 3 * 72 / 2.54, mid = (lo + hi) / 2;
        QVERIFY(dark(lo, mid));        // left side
        QVERIFY(dark(hi, mid));        // right side
        QVERIFY(dark(mid, lo));        // bottom side
        QVERIFY(dark(mid, hi));        // top side
        QVERIFY(!dark(mid, mid));      // inside stays white
        // Half of the line reaches about 1.4 points beyond the edge, so 5 points are well clear of
        // it.
        QVERIFY(!dark(lo - 5, mid));   // outside stays white
        QVERIFY(!dark(hi + 5, mid));
        QVERIFY(!dark(mid, hi + 5));
        QVERIFY(!dark(mid, lo - 5));
    }
};

// Each slot without a _data partner runs once; the others run once for each row.
QTEST_APPLESS_MAIN(TestDrawing)
#include "tst_drawing.moc"
