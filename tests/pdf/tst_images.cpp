// Bitmap images: the BMP reader, the image objects raw and in ASCII85, what a
// viewer renders of them, and refused bitmaps.
#include "clsPdfWriter.h"
#include "pdfBmp.h"
#include "pdfTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>

using namespace pdftest;

namespace {

using Rgb = std::array<int, 3>;

// Builds small bitmaps in memory, feeds them to the BMP reader and the PDF writer, and checks the
// result at three levels: the bytes the reader returns, the records in the PDF, and the colours of
// the rendered page. The helpers here write the bitmap with its header fields at fixed offsets,
// and the tests for refused input damage one of those fields or cut the data. Pixels are listed
// bottom row first throughout, as the bitmap stores them. Object numbers in the checks depend on
// the order of the writer calls.
void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// An uncompressed bitmap. `pixels` holds, bottom row first, a palette index per
// pixel (1, 4, 8 bits) or an index into `palette` whose colour is stored (24 bits).
QByteArray makeBmp(int bpp, int width, int height, const QList<Rgb>& palette, const QList<int>& pixels)
{
    // A stored row is filled up to a multiple of four bytes: 2 pixels of 24 bits need 6 bytes and
    // take 8, and 33 pixels of 1 bit need 5 and also take 8.
    const int rowLength = (width * bpp + 31) / 32 * 4;
    const int entries = bpp <= 8 ? (1 << bpp) : 0;
    // The file header and info header take 14 + 40 = 54 bytes, and each palette entry four. With 8
    // bits the pixels therefore start at 54 + 1024 = 1078.
    const int offset = 54 + 4 * entries;
    // Starting from zeros matters: the compression field at 30 stays 0, which means uncompressed,
    // and so do the row fill and the fourth byte of each palette entry.
    QByteArray b(offset + rowLength * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, quint32(b.size()));
    put32(b, 10, quint32(offset));
    put32(b, 14, 40);
    put32(b, 18, quint32(width));
    put32(b, 22, quint32(height));
    put16(b, 26, 1);
    put16(b, 28, quint16(bpp));
    // Both limits are needed. A 1 bit picture takes only the first two of a longer palette, and a
    // palette that is too short leaves the remaining entries black.
    for (int e = 0; e < entries && e < palette.size(); ++e) {
        b[54 + 4 * e] = char(palette[e][2]);
        b[54 + 4 * e + 1] = char(palette[e][1]);
        b[54 + 4 * e + 2] = char(palette[e][0]);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The list must hold width * height values, and below 24 bits each must fit in bpp
            // bits or it would spill into its neighbour.
            const int v = pixels[y * width + x];
            const int row = offset + y * rowLength;
            if (bpp == 24) {
                b[row + 3 * x] = char(palette[v][2]);
                b[row + 3 * x + 1] = char(palette[v][1]);
                b[row + 3 * x + 2] = char(palette[v][0]);
            } else {
                const int bit = x * bpp;
                // The leftmost pixel sits in the highest bits. With 4 bits, pixel 0 is shifted by
                // 4 and pixel 1 by 0, so the indices 5 and 6 make the byte 0x56.
                const int shift = 8 - bpp - bit % 8;
                // The OR keeps the pixels already placed in the same byte.
                b[row + bit / 8] = char(uchar(b[row + bit / 8]) | (v << shift));
            }
        }
    }
    return b;
}

// Takes the expected grey from the library's own function, so the rendering test checks that the
// level reaches the page and not the formula. The fixed numbers in greyLevels cover that.
int grey(const Rgb& c)
{
    return qubpdf::GreyLevel(uchar(c[0]), uchar(c[1]), uchar(c[2]));
}

// Colours of the 2 x 2 test picture; the first pixel's red byte is a line feed.
const QList<Rgb> kColours = {{10, 200, 30}, {255, 0, 0}, {0, 0, 255}, {255, 255, 0}};

} // namespace

class TestImages : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void rendered_data()
    {
        QTest::addColumn<int>("bpp");
        QTest::addColumn<bool>("ascii85");
        QTest::addColumn<int>("colorSpace");
        // Gives 4 * 2 * 2 = 16 rows, so each depth is tried with both encodings and both colour
        // spaces.
        for (int bpp : {1, 4, 8, 24})
            for (bool a85 : {false, true})
                for (int cs : {0, 1})
                    QTest::newRow(qPrintable(QString("%1 bit %2 %3").arg(bpp).arg(a85 ? "ascii85" : "raw").arg(cs ? "grey" : "colour")))
                        << bpp << a85 << cs;
    }
    void rendered()
    {
        QFETCH(int, bpp);
        QFETCH(bool, ascii85);
        QFETCH(int, colorSpace);
        // Pixels bottom row first: bottom-left, bottom-right, top-left, top-right.
        QList<Rgb> palette = kColours;
        QList<int> pixels = {0, 1, 2, 3};
        // One bit allows only the indices 0 and 1, so the picture becomes a chequerboard of the
        // first two colours.
        if (bpp == 1) pixels = {0, 1, 1, 0};
        if (bpp == 8 || bpp == 4) {
            // Indices other than 0..3, to show the table is used.
            palette = QList<Rgb>(1 << bpp, Rgb{0, 0, 0});
            // The indices 5 to 8 still fit in 4 bits, and the other entries are black, so a wrong
            // lookup shows up as a wrong colour.
            for (int i = 0; i < 4; ++i) palette[i + 5] = kColours[i];
            pixels = {5, 6, 7, 8};
        }
        const QString bmp = dir.filePath("pic.bmp");
        QVERIFY(writeAll(bmp, makeBmp(bpp, 2, 2, palette, pixels)));

        const QString file = dir.filePath("pic.pdf");
        clsPdfWriter pdf;
        pdf.EncodeASCII85(ascii85);
        pdf.InitPDFFile(file.toStdString());
        QVERIFY(pdf.LoadImgFromBMPFile("Img1", bmp.toStdString(), colorSpace));  // 5, 6 (and 7)
        pdf.BeginPage();
        pdf.DrawImg("Img1", 100, 700, 200, 200);
        pdf.EndPage();
        pdf.ClosePDFFile();

        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
        const QByteArray bytes = readAll(file);
        // /Length is the real byte count of the data, end marker included.
        const QByteArray data = streamOf(bytes, 5).chopped(2);
        QCOMPARE(objectBody(bytes, 6), QByteArray::number(data.size()) + "\r\n");
        QCOMPARE(data.endsWith("~>"), ascii85);
        QCOMPARE(objectBody(bytes, 5).contains("/Filter /ASCII85Decode"), ascii85);
        if (bpp <= 8) {
            // The colour table has its length written directly in its dictionary, so it takes one
            // object number, not two. Pictures of 24 bits have no table and no object 7.
            const QByteArray table = streamOf(bytes, 7).chopped(2);
            QVERIFY(objectBody(bytes, 7).contains("/Length " + QByteArray::number(table.size()) + " >>"));
        }
        QVERIFY(objectBody(bytes, 4).contains("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r/Img1 5 0 R \r\r>>"));

        const Image img = render(file, dir.filePath("pic"));
        QVERIFY2(img.width > 0, "pdftoppm failed");
        struct Probe { int x, y, pixel; };
        // The picture hangs down from y 700 and covers 100 to 300 across and 500 to 700 up, so
        // each of its pixels is a square of 100 points. The probes lie well inside these squares,
        // away from blurred edges. Rendered rows count from the top, hence 842 - y.
        const Probe probes[] = {{150, 842 - 520, 0}, {250, 842 - 520, 1}, {150, 842 - 650, 2}, {250, 842 - 650, 3}};
        for (const Probe& p : probes) {
            const Rgb c = kColours[bpp == 1 ? QList<int>{0, 1, 1, 0}[p.pixel] : p.pixel];
            const Rgb want = colorSpace == 0 ? c : Rgb{grey(c), grey(c), grey(c)};
            const Rgb got{img.r(p.x, p.y), img.g(p.x, p.y), img.b(p.x, p.y)};
            for (int k = 0; k < 3; ++k)
                QVERIFY2(qAbs(got[k] - want[k]) <= 3,
                         qPrintable(QString("pixel %1: got %2 %3 %4, want %5 %6 %7").arg(p.pixel).arg(got[0]).arg(got[1])
                                        .arg(got[2]).arg(want[0]).arg(want[1]).arg(want[2])));
        }
    }

    void readerRows_data()
    {
        QTest::addColumn<int>("bpp");
        QTest::addColumn<int>("width");
        // The size expected for two rows together without fill: 33 pixels of 1 bit need 5 bytes a
        // row, so 10, although the file stores 16.
        QTest::addColumn<int>("bytes");
        QTest::newRow("24 bit 2 wide: fill dropped") << 24 << 2 << 12;
        QTest::newRow("1 bit 33 wide: 5 bytes a row") << 1 << 33 << 10;
        QTest::newRow("4 bit 7 wide: no fill") << 4 << 7 << 8;
        QTest::newRow("8 bit 3 wide") << 8 << 3 << 6;
    }
    void readerRows()
    {
        QFETCH(int, bpp);
        QFETCH(int, width);
        QFETCH(int, bytes);
        QList<int> pixels(width * 2);
        // Below 24 bits only the indices 0 and 1 are used, so the same pattern is valid for 1 bit
        // too.
        for (int i = 0; i < pixels.size(); ++i) pixels[i] = (bpp == 24 ? i % 4 : i % 2);
        QList<Rgb> palette = kColours;
        if (bpp <= 8) palette = QList<Rgb>(1 << bpp, Rgb{1, 2, 3});
        const QString bmp = dir.filePath("rows.bmp");
        QVERIFY(writeAll(bmp, makeBmp(bpp, width, 2, palette, pixels)));
        qubpdf::BmpImage img;
        QVERIFY(qubpdf::ReadBMP(bmp.toStdString(), 0, img));
        QCOMPARE(int(img.pixels.size()), bytes);
        QCOMPARE(img.width, width);
        QCOMPARE(img.height, 2);
        QCOMPARE(int(img.bitCount), bpp);
        if (bpp == 24) {
            // Stored blue, green, red; read as red, green, blue.
            QCOMPARE(int(img.pixels[0]), 10);
            QCOMPARE(int(img.pixels[1]), 200);
            QCOMPARE(int(img.pixels[2]), 30);
            // The red of the second pixel follows directly on the three bytes of the first.
            QCOMPARE(int(img.pixels[3]), 255);
        } else {
            // Three bytes an entry: the unused fourth byte of the file's palette is dropped.
            QCOMPARE(int(img.colorTable.size()), (1 << bpp) * 3);
        }
    }

    void greyLevels()
    {
        const QString bmp = dir.filePath("grey.bmp");
        QVERIFY(writeAll(bmp, makeBmp(1, 2, 1, {{0, 0, 255}, {255, 0, 0}}, {0, 1})));
        qubpdf::BmpImage img;
        QVERIFY(qubpdf::ReadBMP(bmp.toStdString(), 1, img));
        // In grey the table shrinks to one byte an entry: pure blue becomes 28 and pure red 84.
        QCOMPARE(img.colorTable, (std::vector<uint8_t>{28, 84}));
        // The same image is read into again, so the comparison holds only if the reader replaces
        // the old table and does not append to it.
        QVERIFY(qubpdf::ReadBMP(bmp.toStdString(), 0, img));
        QCOMPARE(img.colorTable, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
        const QString bmp24 = dir.filePath("grey24.bmp");
        QVERIFY(writeAll(bmp24, makeBmp(24, 2, 1, {{0, 0, 255}, {255, 0, 0}}, {0, 1})));
        QVERIFY(qubpdf::ReadBMP(bmp24.toStdString(), 1, img));
        // Without a table the pixels themselves are converted, from three bytes each to one.
        QCOMPARE(img.pixels, (std::vector<uint8_t>{28, 84}));
    }

    void malformedRefused_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("not BM") << 0;
        QTest::newRow("pixel rows cut short") << 1;
        QTest::newRow("pixel offset past the end") << 2;
        QTest::newRow("pixel offset inside the headers") << 3;
        QTest::newRow("other header size") << 4;
        QTest::newRow("compressed") << 5;
        QTest::newRow("16 bits") << 6;
        QTest::newRow("top-down rows") << 7;
        QTest::newRow("zero width") << 8;
        QTest::newRow("huge width") << 9;
        QTest::newRow("colour table cut short") << 10;
        QTest::newRow("shorter than the headers") << 11;
        QTest::newRow("missing file") << 12;
        QTest::newRow("huge height") << 13;
    }
    // Starts from a valid 8 bit picture of 1086 bytes and spoils one thing, so that a refusal can
    // be put down to that fault alone. The numbers must match the rows of the data function.
    void malformedRefused()
    {
        QFETCH(int, fault);
        QList<Rgb> palette(256, Rgb{9, 9, 9});
        QByteArray b = makeBmp(8, 2, 2, palette, {1, 2, 3, 4});
        switch (fault) {
        case 0: b[0] = 'X'; break;
        // Removes exactly one stored row of the two.
        case 1: b.chop(4); break;
        case 2: put32(b, 10, 100000); break;
        case 3: put32(b, 10, 20); break;
        case 4: put32(b, 14, 12); break;
        case 5: put32(b, 30, 1); break;
        case 6: put16(b, 28, 16); break;
        // A negative height is how a bitmap says that its rows run from top to bottom.
        case 7: put32(b, 22, quint32(-2)); break;
        case 8: put32(b, 18, 0); break;
        // Times 8 bits this width no longer fits in 32 bits, so a row length worked out in that
        // size would be wrong.
        case 9: put32(b, 18, 0x7FFFFFFF); break;
        // Leaves 100 bytes of palette, 25 entries of the 256.
        case 10: b.truncate(54 + 100); break;
        case 11: b.truncate(30); break;
        // With rows of 4 bytes this height needs 2^32 bytes, which is 0 in 32-bit arithmetic, so a
        // careless size check would let it pass.
        case 13: put32(b, 22, 0x40000000); break;
        default: break;
        }
        const QString bmp = dir.filePath("bad.bmp");
        // Rows share this path, and a file left by an earlier one would spoil the missing file
        // case.
        QFile::remove(bmp);
        if (fault != 12) QVERIFY(writeAll(bmp, b));

        qubpdf::BmpImage img;
        QVERIFY(!qubpdf::ReadBMP(bmp.toStdString(), 0, img));
        QVERIFY(img.pixels.empty());

        const QString file = dir.filePath("bad.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        QVERIFY(!pdf.LoadImgFromBMPFile("Img1", bmp.toStdString(), 0));
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.contains("/Subtype /Image"));
        // The size counts object 0 as well, so 5 means objects 1 to 4 only: the refused picture
        // used up no number.
        QVERIFY(bytes.contains("/Size 5\r"));
        QVERIFY(!QFile::exists(bmp) || fault != 12);  // a missing file is not created
    }

    void arrayImageRecords()
    {
        const QString file = dir.filePath("array.pdf");
        clsPdfWriter pdf;
        pdf.InitPDFFile(file.toStdString());
        std::vector<uint8_t> pixels(16 * 16);
        for (int i = 0; i < 256; ++i) pixels[i] = uint8_t(i);
        std::vector<uint8_t> table(768);
        // Entry n gets the colour n, n, n, a ramp of 256 greys.
        for (int i = 0; i < 768; ++i) table[i] = uint8_t(i / 3);
        pdf.LoadImgFromArray("Pal", pixels, table, 16, 16, 8, 0);  // 5, 6, 7
        // A 2 x 2 picture of 24 bits needs 12 bytes and gets 5. The page below still starts at 8,
        // so the refused call must not take a number either.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 pdf.LoadImgFromArray("Short", std::vector<uint8_t>(5), {}, 2, 2, 24, 0));
        pdf.BeginPage();  // 8, 9, 10
        pdf.DrawImg("Img1", 100, 700, 200, 150);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const QByteArray bytes = readAll(file);
        QVERIFY(objectBody(bytes, 5).startsWith("<<\r/Type /XObject\r/Subtype /Image\r/Name /Pal\r/Width 16\r/Height 16\r\n"
                                                "/BitsPerComponent 8\r/ColorSpace [/Indexed /DeviceRGB 255 7 0 R]\r/Length 6 0 R\r\n"
                                                ">>\rstream\r\n"));
        QCOMPARE(objectBody(bytes, 6), QByteArray("256\r\n"));
        QVERIFY(objectBody(bytes, 7).startsWith("<</Length 768 >>\rstream\r\n"));
        // The negative height makes 700 the top edge and turns the picture over. PDF puts the
        // first row of the data at the top, so this flip is what shows rows stored bottom first
        // the right way up.
        QCOMPARE(streamLines(streamOf(bytes, 9)), QStringList{"q\r200  0 0 -150 100 700 cm\r/Img1 Do\rQ"});
        QVERIFY(!bytes.contains("/Short"));
        ToolResult q = runTool("qpdf", {"--check", file});
        QVERIFY2(q.exitCode == 0, q.out + q.err);
    }
};

QTEST_APPLESS_MAIN(TestImages)
#include "tst_images.moc"
