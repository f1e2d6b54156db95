// Metrics, access keys, edge codes and the layout arithmetic of the drawn controls.
#include <QtTest>
#include "slxModule.h"

// Checks functions that turn sizes, codes and captions into numbers, rectangles and access keys;
// sizes go in as plain arguments, so no control has to be created or shown. Qt Test runs a slot
// once for each row its _data partner adds, and the columns must be fetched under the names and
// types they were added with. Many expected rectangles are written as sums, so margins, borders
// and halved spare room can be read in them.
class TstSlxModule : public QObject {
    Q_OBJECT
private slots:
    void metricsOnce()
    {
        initMetriche(96, 96);
        QCOMPARE(twipsPixelX, 15);
        QCOMPARE(twipsPixelY, 15);
        QVERIFY(larghezzaScroll > 0);
        // At 1440 twips to the inch, 120 dpi would give 12. The 15 still expected below shows that
        // the first call's metrics stay for the whole process, so an earlier call with another
        // resolution would break this test.
        initMetriche(120, 120);
        QCOMPARE(twipsPixelX, 15);
    }

    void accessKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("schede") << "&Schede" << "S";
        QTest::newRow("rif") << "Scheda &RIF - Rifiuti" << "R";
        QTest::newRow("none") << "Salva" << "";
        QTest::newRow("last char") << "Salva&" << "";
        QTest::newRow("doubled only") << "&&" << "";
        // Not Qt's own mnemonic rule, where a doubled ampersand is a literal one: here the letter
        // after the pair is still the key.
        QTest::newRow("doubled then letter") << "&&S" << "S";
        // Whatever character follows the ampersand counts, even a blank; it is not trimmed or
        // skipped.
        QTest::newRow("blank") << "a& b" << " ";
        QTest::newRow("empty") << "" << "";
    }
    void accessKey()
    {
        QFETCH(QString, caption); QFETCH(QString, key);
        QCOMPARE(tastoAccesso(caption), key);
    }

    void edgeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("edge");
        // One number serves for left, top and right; the bottom inset differs, so it has its own
        // column.
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bottom");
        QTest::newRow("0") << 0 << 0 << 1 << 3;
        QTest::newRow("1") << 1 << 0 << 2 << 4;
        QTest::newRow("5") << 5 << 10 << 3 << 5;
        QTest::newRow("6") << 6 << 2 << 2 << 4;
        QTest::newRow("9") << 9 << 6 << 3 << 5;
        QTest::newRow("10") << 10 << 9 << 1 << 5;
        QTest::newRow("11") << 11 << 6 << 1 << 5;
    }
    void edgeCodes()
    {
        QFETCH(int, code); QFETCH(int, edge); QFETCH(int, side); QFETCH(int, bottom);
        Insets m;
        // This call returns the edge and also fills m, so it must come before the inset checks.
        QCOMPARE(metricheBordo(code, m), edge);
        QCOMPARE(m.left, side); QCOMPARE(m.top, side); QCOMPARE(m.right, side); QCOMPARE(m.bottom, bottom);
        QCOMPARE(latiBordo(code), code < 10 ? 15 : 8);
    }

    // Both arguments are passed by reference and rewritten: code 10 comes back as 0 with kind 0. b
    // is carried from call to call, so each new value shows that it was written again.
    void barEdges()
    {
        int a = 10, b = -1;
        QCOMPARE(barEdgeKind(a, b), 0);
        QCOMPARE(a, 0); QCOMPARE(b, 0);
        a = 5;
        QCOMPARE(barEdgeKind(a, b), 10);
        QCOMPARE(b, 2);
        a = 3;
        QCOMPARE(barEdgeKind(a, b), 4);
        QCOMPARE(b, 1);
        // Labels do take codes 10 and 11, with the same edges as in the edgeCodes rows.
        QCOMPARE(labelEdgeKind(11), 6);
        QCOMPARE(labelEdgeKind(10), 9);
    }

    // With insets 2,2,2,4, a 200x24 control leaves 196x18 inside. The third argument is the
    // alignment (0 left, 1 right, 2 centred), the fourth the text width, the last the focus.
    void textBox()
    {
        Insets m; metricheBordo(6, m); // 2,2,2,4
        // left aligned: the inside
        QCOMPARE(textBoxRect(QSize(200, 24), m, 0, 50, false), QRect(2, 2, 196, 18));
        // right aligned, empty text: a 90-pixel box at the right
        QCOMPARE(textBoxRect(QSize(200, 24), m, 1, 0, false), QRect(2 + 196 - 90, 2, 90, 18));
        // centred: offset halved, remainder dropped
        QCOMPARE(textBoxRect(QSize(201, 24), m, 2, 50, false), QRect(2 + (197 - 50) / 2, 2, 50, 18));
        // too narrow: fills the inside
        QCOMPARE(textBoxRect(QSize(80, 24), m, 1, 0, false), QRect(2, 2, 76, 18));
        // focused and aligned: spans the inside
        QCOMPARE(textBoxRect(QSize(200, 24), m, 1, 50, true), QRect(2, 2, 196, 18));
    }

    // In the first case 89 - 40 = 49 spare pixels halve to 24, so the text starts at 29. The
    // rectangle then runs on to 94, 65 wide, not just the 40 of the text.
    void labelRects()
    {
        // centred one line, odd spare room: extra pixel on the right
        QCOMPARE(labelTextRect(QSize(100, 20), 5, 3, 2, 1, QSize(40, 13)),
                 QRect(5 + (89 - 40) / 2, 3 + (16 - 3 - 13) / 2, 94 - (5 + (89 - 40) / 2), 13));
        // too wide: stays at the margin
        QCOMPARE(labelTextRect(QSize(50, 20), 5, 3, 1, 0, QSize(80, 13)).left(), 5);
        // position 2: from the full height
        QCOMPARE(labelTextRect(QSize(100, 30), 5, 3, 0, 2, QSize(40, 13)).top(), 30 - 13 - 3);
        // wrapped, middle, text taller than the room: top at the margin
        QCOMPARE(labelWrapRect(QSize(100, 30), 5, 3, 1, 40).top(), 3);
        // Spare height 26 - 3 - 10 = 13 halves to 6, so the top is 9.
        QCOMPARE(labelWrapRect(QSize(100, 30), 5, 3, 1, 10).top(), 3 + (26 - 3 - 10) / 2);
    }

    void buttonBoxes_data()
    {
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QRect>("caption");
        // W 100, H 30, picture 16x16, caption 40x13, spacing 5
        QTest::newRow("0 left") << 1 << 0 << QRect(6, 7, 16, 16) << QRect(22 + (100 - 22 - 40) / 2, 8, 40, 13);
        // The picture starts at 78, and the caption is centred in the 78 pixels left of it, at 19.
        QTest::newRow("2 right") << 1 << 2 << QRect(100 - 16 - 5 - 1, 7, 16, 16) << QRect((78 - 40) / 2, 8, 40, 13);
        // Picture, spacing and caption are centred as one block 61 wide: 39 / 2 gives 19, and the
        // caption follows at 19 + 16 + 5 = 40.
        QTest::newRow("4 group") << 1 << 4 << QRect((100 - 16 - 40 - 5) / 2, 7, 16, 16) << QRect((100 - 16 - 40 - 5) / 2 + 21, 8, 40, 13);
        QTest::newRow("6 group right, toolbar") << 0 << 6 << QRect(79, 7, 16, 16) << QRect(79 - 40 - 5, 8, 40, 13);
        // The room under the picture is 30 - 21 - 13 = -4, and its half is not held at zero: the
        // caption starts at 19.
        QTest::newRow("1 top, toolbar") << 0 << 1 << QRect(42, 5, 16, 16) << QRect(30, 21 + (30 - 21 - 13) / 2, 40, 13);
    }
    void buttonBoxes()
    {
        QFETCH(int, border); QFETCH(int, pos); QFETCH(QRect, picture); QFETCH(QRect, caption);
        ButtonBoxes b;
        QVERIFY(buttonLayout(QSize(100, 30), border, 5, pos, QSize(16, 16), QSize(40, 13), b));
        QCOMPARE(b.picture, picture);
        QCOMPARE(b.caption, caption);
    }

    // An unknown position returns false and leaves the boxes as they were, so a caller must test
    // the result before using them.
    void buttonUnknownPositionKeepsBoxes()
    {
        ButtonBoxes b;
        QVERIFY(!buttonLayout(QSize(100, 30), 1, 5, 7, QSize(16, 16), QSize(40, 13), b));
        QCOMPARE(b.picture, QRect());
        // With an empty picture, position 0 reserves no room at the left: the caption is centred
        // in the full width, (100 - 40) / 2 = 30.
        QVERIFY(buttonLayout(QSize(100, 30), 1, 5, 0, QSize(0, 0), QSize(40, 13), b));
        QCOMPARE(b.caption, QRect(30, 8, 40, 13));
    }
};

QTEST_MAIN(TstSlxModule)
#include "tst_slxModule.moc"
