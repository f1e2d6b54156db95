#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QtTest/qtestspontaneevent.h>
#include "slxGrid.h"
#include "slxText.h"
#include "comboKgt.h"
#include "wheel.h"
#include "msgservice.h"
#include "puntatore.h"
#include "battitura.h"

namespace {

// A window with a line edit, the grid and a line edit after it.
struct Window : QWidget {
    QLineEdit *before;
    slxGrid *grid;
    QLineEdit *after;
    explicit Window(const QVariantMap &settings)
    {
        before = new QLineEdit(this);
        grid = new slxGrid(this);
        after = new QLineEdit(this);
        before->setGeometry(0, 0, 80, 22);
        grid->setGeometry(0, 30, 700, 300);
        after->setGeometry(0, 340, 80, 22);
        grid->loadSettings(settings);
        resize(720, 380);
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this)) qWarning("grid window not active");
    }
};

// Columns: 1 text (read only), 2 date, 3 quantity "#,##0.000" 7/3, 4 unit,
// 5 text editable.
QVariantMap quantityGrid()
{
    return {
        {"Cols", 6}, {"Rows", 0}, {"AllowDelete", true},
        {"col01caption", "Descrizione"}, {"Col01Width", 1500},
        {"Col02Caption", "Data"}, {"Col02Type", 1}, {"Col02Edit", true},
        {"Col03Caption", "Quantità"}, {"Col03Type", 3}, {"Col03Len", 7}, {"Col03Dec", 3},
        {"Col03Mask", "#,##0.000"}, {"Col03Edit", true},
        {"Col04Caption", "Umi"}, {"Col04Type", 5}, {"Col04Edit", true},
        {"Col05Caption", "Note"}, {"Col05Edit", true}, {"Col05Len", 10},
    };
}

void fill(slxGrid *g, int n)
{
    for (int i = 1; i <= n; ++i) {
        const int r = g->addRow(0, {Value(QStringLiteral("R%1").arg(i))});
        g->setRowID(r, 100 + i);
    }
}

// Two rows, row 1's "Note" cell current, the cells with the focus.
bool suNote(slxGrid *g)
{
    fill(g, 2);
    g->setCol(5);
    g->setFocus();
    return QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000);
}

// Where an editor lies over cell (row, col) of view `v`: its frame on the grid lines
// around the cell's inside (grid coordinates).
QRect sullaCella(slxGrid *g, QTableView *v, int row, int col)
{
    const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
    return QRect(v->viewport()->mapTo(g, r.topLeft()), r.size()).adjusted(-1, -1, 1, 1);
}

// The data column shown at a point of the grid (grid coordinates), from
// whichever view is on top there; -1 when no cell is.
int shownColumnAt(slxGrid *g, const QPoint &p)
{
    QWidget *w = g->childAt(p);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(g->fixedArea()),
                                 static_cast<QAbstractItemView *>(g->cellArea())}) {
        if (w == v->viewport()) {
            const QModelIndex i = v->indexAt(v->viewport()->mapFrom(g, p));
            return i.isValid() ? i.column() + 1 : -1;
        }
    }
    return -1;
}

// The centre of cell (row, col) as the grid shows it, in grid coordinates.
QPoint cellCentre(slxGrid *g, QAbstractItemView *v, int row, int col)
{
    const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
    return v->viewport()->mapTo(g, r.center());
}

} // namespace

class TstSlxGrid : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgService::setTestMode(true); MsgService::clear(); }

    // ---- rows ------------------------------------------------------------------
    void emptyGridShowsOneBlankRow()
    {
        slxGrid g;
        g.loadSettings({{"Cols", 4}, {"Rows", 0}});
        QCOMPARE(g.Rows(), 0);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.cellArea()->model()->rowCount(), 1);
        QVERIFY(g.ColumnHeader(3));
        QVERIFY(!g.ColumnHeader(4));
    }
    void addRowAppendsAndInserts()
    {
        slxGrid g;
        g.loadSettings(quantityGrid());
        QCOMPARE(g.addRow(0, {Value("A")}), 1);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.addRow(0, {Value("B")}), 2);
        QCOMPARE(g.Rows(), 2);
        g.addRow(0, {Value("C")});
        g.setRowID(2, 22);
        QCOMPARE(g.addRow(2, {Value("X")}), 2);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.rowID(2), 0);
        QCOMPARE(g.rowID(3), 22);
        QCOMPARE(g.TextMatrix(3, 1), Value("B"));
        QCOMPARE(g.TextMatrix(4, 1), Value("C"));
    }
    void emptyingNeverKeepsTheOldKey()
    {
        // Rows = 0 and deleting the only row leave row 1 blank with key 0, so a
        // row added for the next record never carries a key of the last one.
        slxGrid g;
        g.loadSettings(quantityGrid());
        fill(&g, 5);
        g.setRow(1); g.setCol(1);
        g.setCellFontBold(true);
        g.setRows(0);
        QCOMPARE(g.Rows(), 0);
        QCOMPARE(g.cellText(1, 1), QString());
        QCOMPARE(g.rowID(1), 0);
        QVERIFY(!g.cellFontBold());
        QCOMPARE(g.addRow(0, {Value("N")}), 1);
        QCOMPARE(g.rowID(1), 0);
        g.setRowID(1, 7);
        g.delRow(1);
        QCOMPARE(g.Rows(), 0);
        QCOMPARE(g.cellText(1, 1), QString());
        QCOMPARE(g.rowID(1), 0);
    }
    void rowAndColLimits()
    {
        slxGrid g;
        g.loadSettings(quantityGrid());
        g.setCol(2);
        QCOMPARE(g.Col(), 1); // ignored while empty
        fill(&g, 3);
        g.setRow(2);
        g.setRow(4);
        QCOMPARE(g.Row(), 2);
        g.setCol(3);
        QCOMPARE(g.Col(), 3);
    }

    // ---- cell values ------------------------------------------------------------------
    void cellValues_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<Value>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Value>("read");
        // A cell hands back the value written as it was written (valoreLetto.h); one its
        // column cannot show as its own is shown as stored.
        QTest::newRow("quantity") << 3 << Value(1234.5) << "1.234,500" << Value(1234.5);
        QTest::newRow("quantity currency") << 3 << Value(Currency::fromDouble(0.25)) << "0,250" << Value(Currency::fromDouble(0.25));
        QTest::newRow("quantity null") << 3 << Value() << "" << Value();
        QTest::newRow("quantity text") << 3 << Value("12600,25") << "12600,25" << Value("12600,25");
        QTest::newRow("quantity finer") << 3 << Value(Currency::fromRaw(12345)) << "1,2345" << Value(Currency::fromRaw(12345));
        QTest::newRow("unit t") << 4 << Value(2) << "t" << Value(2);
        QTest::newRow("unit Kg") << 4 << Value(1) << "Kg" << Value(1);
        QTest::newRow("unit 0") << 4 << Value(0) << "0" << Value(0);
        QTest::newRow("unit 3") << 4 << Value(3) << "3" << Value(3);
        QTest::newRow("date") << 2 << Value(QDate(2025, 3, 10)) << "10/03/2025" << Value(QDate(2025, 3, 10));
        QTest::newRow("date null") << 2 << Value() << "" << Value();
        QTest::newRow("text") << 5 << Value("abc") << "abc" << Value("abc");
        QTest::newRow("text empty") << 5 << Value("") << "" << Value("");
        QTest::newRow("row header") << 0 << Value("*") << "*" << Value("*");
    }
    void cellValues()
    {
        QFETCH(int, col);
        QFETCH(Value, written);
        QFETCH(QString, shown);
        QFETCH(Value, read);
        slxGrid g;
        g.loadSettings(quantityGrid());
        fill(&g, 1);
        g.setTextMatrix(1, col, written);
        QCOMPARE(g.cellText(1, col), shown);
        QCOMPARE(g.TextMatrix(1, col), read);
    }
    void unitCellTextReadsAsCode()
    {
        slxGrid g;
        g.loadSettings(quantityGrid());
        fill(&g, 1);
        g.setTextMatrix(1, 0, Value("t"));   // column 0: plain text
        QCOMPARE(g.TextMatrix(1, 0), Value("t"));
        g.addRow(0, {Value("x"), Value(), Value(12.0), Value(2)});
        QCOMPARE(g.cellText(2, 4), QString("t"));
        QCOMPARE(g.TextMatrix(2, 4), Value(2));
        QCOMPARE(g.cellText(2, 3), QString("12,000"));
    }
    void settingsRoundTrip()
    {
        slxGrid g;
        gridColumn *c = g.AddColumn("Nuova", 900, true);
        QCOMPARE(c->CaptionAlign, 4);
        QCOMPARE(c->FieldAlign, 1);
        g.Refresh();
        const QVariantMap bag = g.saveSettings();
        QCOMPARE(bag.value("Cols").toInt(), 3);
        QCOMPARE(bag.value("Col02hAlign").toInt(), 4);
        QCOMPARE(bag.value("Col02Align").toInt(), 1);
        QVERIFY(!bag.contains("Col02Width") || bag.value("Col02Width").toInt() == 900);
        slxGrid h;
        h.loadSettings(bag);
        QCOMPARE(h.Cols(), 2);
        QCOMPARE(h.ColumnHeader(2)->Caption, QString("Nuova"));
        QCOMPARE(h.ColumnHeader(2)->CaptionAlign, 4);
        QCOMPARE(h.ColumnHeader(2)->FieldAlign, 1);
        QCOMPARE(h.cellText(0, 2), QString("Nuova"));
        QCOMPARE(h.colWidth(2), 900);
        h.ColumnHeader(2)->Visible = false;
        h.Refresh();
        QCOMPARE(h.colWidth(2), 0);
    }
    // Settings of the cell area: defaults are not written; other values come back
    // after saving and loading, and those the table view knows take effect.
    void cellAreaSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("AllowBigSelection") << "AllowBigSelection" << QVariant(false);
        QTest::newRow("AllowUserResizing") << "AllowUserResizing" << QVariant(1);
        QTest::newRow("BackColor") << "BackColor" << QVariant(0xFFFF00u);
        QTest::newRow("BackColorBkg") << "BackColorBkg" << QVariant(0x00FF00u);
        QTest::newRow("BackColorFixed") << "BackColorFixed" << QVariant(0x0000FFu);
        QTest::newRow("BackColorSel") << "BackColorSel" << QVariant(0x123456u);
        QTest::newRow("BackColorUnsel") << "BackColorUnsel" << QVariant(0x654321u);
        QTest::newRow("FocusRect") << "FocusRect" << QVariant(0);
        QTest::newRow("ForeColor") << "ForeColor" << QVariant(0x0000FFu);
        QTest::newRow("ForeColorFixed") << "ForeColorFixed" << QVariant(0x00FF00u);
        QTest::newRow("ForeColorSel") << "ForeColorSel" << QVariant(0x111111u);
        QTest::newRow("ForeColorUnsel") << "ForeColorUnsel" << QVariant(0x222222u);
        QTest::newRow("GridColor") << "GridColor" << QVariant(0x808080u);
        QTest::newRow("GridColorFixed") << "GridColorFixed" << QVariant(0x404040u);
        QTest::newRow("GridLines") << "GridLines" << QVariant(0);
        QTest::newRow("GridLinesFixed") << "GridLinesFixed" << QVariant(1);
        QTest::newRow("GridLineWidth") << "GridLineWidth" << QVariant(2);
        QTest::newRow("GridLineWidthFixed") << "GridLineWidthFixed" << QVariant(3);
        QTest::newRow("HighLight") << "HighLight" << QVariant(2);
        QTest::newRow("OleDropMode") << "OleDropMode" << QVariant(1);
        QTest::newRow("RowSizingMode") << "RowSizingMode" << QVariant(1);
        QTest::newRow("ScrollBars") << "ScrollBars" << QVariant(2);
        QTest::newRow("SelectionMode") << "SelectionMode" << QVariant(1);
        QTest::newRow("WordWrap") << "WordWrap" << QVariant(true);
    }
    void cellAreaSettings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        slxGrid g;
        QVERIFY(!g.saveSettings().contains(key));
        QVariantMap bag = g.saveSettings();
        bag.insert(key.toLower(), value); // keys are matched without regard to case
        slxGrid h;
        h.loadSettings(bag);
        const QVariantMap back = h.saveSettings();
        QVERIFY2(back.contains(key), qPrintable(key));
        QCOMPARE(back.value(key).toString(), value.toString());
    }
    void cellAreaSettingsTakeEffect()
    {
        slxGrid g;
        QVERIFY(g.cellArea()->showGrid());
        g.setGridLines(0);
        QVERIFY(!g.cellArea()->showGrid());
        g.setScrollBars(2);
        QCOMPARE(g.cellArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(g.cellArea()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        g.setWordWrap(true);
        QVERIFY(g.cellArea()->wordWrap());
        g.fixedCols(2);
        QCOMPARE(g.fixedColsCount(), 2);
    }
    void fixedColumnWidth()
    {
        slxGrid g;
        g.setFixedCol(false);
        g.setFixedWidth(600);
        QCOMPARE(g.colWidth(0), 0);
        g.Refresh();
        QCOMPARE(g.colWidth(0), 0);
        g.setFixedCol(true);
        QCOMPARE(g.colWidth(0), 600);
    }

    // ---- Del and Ins ---------------------------------------------------------------------
    void delKeyOnOnlyRow()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        int changes = 0, asked = 0;
        g->onRowColChange = [&] { ++changes; };
        g->onRequestDelete = [&](bool &) { ++asked; };
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_Delete);
        QCOMPARE(asked, 1);
        QCOMPARE(g->Rows(), 0);
        QCOMPARE(g->cellText(1, 1), QString());
        QCOMPARE(g->rowID(1), 0);
        QCOMPARE(changes, 1);
        // Nothing more to delete.
        QTest::keyClick(g->cellArea(), Qt::Key_Delete);
        QCOMPARE(asked, 1);
    }
    void delKeyCancelledOrNotAllowed()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 3);
        g->setRow(2);
        int changes = 0, asked = 0;
        g->onRowColChange = [&] { ++changes; };
        g->onRequestDelete = [&](bool &cancel) { ++asked; cancel = true; };
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_Delete);
        QCOMPARE(asked, 1);
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->rowID(2), 102);
        QCOMPARE(changes, 0);
        g->onRequestDelete = [&](bool &) { ++asked; };
        QTest::keyClick(g->cellArea(), Qt::Key_Delete);
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->rowID(2), 103);
        QCOMPARE(g->TextMatrix(2, 1), Value("R3"));
        g->AllowDelete = false;
        QTest::keyClick(g->cellArea(), Qt::Key_Delete);
        QCOMPARE(asked, 2);
        QCOMPARE(g->Rows(), 2);
    }
    void insKeyAsksOnly()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 2);
        int asked = 0;
        g->onRequestInsert = [&](bool &) { ++asked; };
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(asked, 0);
        g->AllowInsert = true;
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(asked, 1);
        QCOMPARE(g->Rows(), 2);
    }

    // ---- scrolling -----------------------------------------------------------------------------
    void selectRowScrollsIntoView()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        g->resize(g->width(), g->heightForRows(10));
        QTRY_COMPARE(g->visibleRows(), 10);
        fill(g, 50);
        QCOMPARE(g->TopRow(), 1);
        QVERIFY(!g->RowIsVisible(40));
        g->SelectRow(40);
        QCOMPARE(g->TopRow(), 31);
        QVERIFY(g->RowIsVisible(40));
        QVERIFY(g->RowIsVisible(31));
        QVERIFY(!g->RowIsVisible(30));
        QCOMPARE(g->Row(), 40);
        QCOMPARE(g->cellArea()->selectionModel()->selectedIndexes().size(), g->Cols());
        g->SelectRow(51); // beyond the rows: nothing
        QCOMPARE(g->Row(), 40);
    }
    void wheelScrollsOneRowPerStep()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        g->resize(g->width(), g->heightForRows(10));
        QTRY_COMPARE(g->visibleRows(), 10);
        fill(g, 50);
        hookWheel(&w);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QWidget *vp = g->cellArea()->viewport();
        auto turn = [&](int delta) {
            QWheelEvent ev(QPointF(20, 20), vp->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&ev); // as from the system: it travels up to the window
            QApplication::sendEvent(vp, &ev);
        };
        turn(-120);
        QCOMPARE(g->TopRow(), 2);
        turn(-360); // a bigger turn still moves one row
        QCOMPARE(g->TopRow(), 3);
        turn(120);
        turn(120);
        turn(120); // at the top: nothing
        QCOMPARE(g->TopRow(), 1);
        // Focus elsewhere: no grid moves.
        w.after->setFocus();
        QTRY_VERIFY(w.after->hasFocus());
        turn(-120);
        QCOMPARE(g->TopRow(), 1);
        unhookWheel(&w);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        turn(-120);
        QCOMPARE(g->TopRow(), 1);
    }
    void wheelWhenEverythingFits()
    {
        slxGrid g;
        g.loadSettings(quantityGrid());
        g.resize(700, g.heightForRows(10));
        g.show();
        QTRY_COMPARE(g.visibleRows(), 10);
        fill(&g, 5);
        g.mouseWheel(-120);
        QCOMPARE(g.TopRow(), 1);
    }

    // ---- fixed columns ----------------------------------------------------------------------------------
    void fixedColumnsStayWhileScrolling_data()
    {
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("2: column 1 fixed") << 2;
        QTest::newRow("3: columns 1 and 2 fixed") << 3;
    }
    void fixedColumnsStayWhileScrolling()
    {
        QFETCH(int, fixedCols);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        g->resize(340, g->height()); // room for the fixed columns and one more, not for all
        fill(g, 5);
        g->setFixedCols(fixedCols);
        QCOMPARE(g->fixedColsCount(), fixedCols);
        QTRY_VERIFY(g->fixedArea()->isVisible());
        const int fixed = fixedCols - 1;
        QTableView *v = g->cellArea();
        QList<QPoint> before;
        for (int c = 1; c <= g->Cols(); ++c) {
            const QPoint p = cellCentre(g, c <= fixed ? g->fixedArea() : v, 2, c);
            before << p;
            if (p.x() < g->width()) QCOMPARE(shownColumnAt(g, p), c);
        }
        QCOMPARE(g->cellArea()->horizontalScrollBar()->value(), 0);

        g->setCol(g->Cols()); // the last column comes into sight
        QCoreApplication::processEvents();
        QVERIFY(v->horizontalScrollBar()->value() > 0);
        for (int c = 1; c <= fixed; ++c) {
            QCOMPARE(cellCentre(g, g->fixedArea(), 2, c), before.at(c - 1));
            QCOMPARE(shownColumnAt(g, before.at(c - 1)), c);
        }
        // The first scrolling column has moved left (under the fixed ones).
        QVERIFY(cellCentre(g, v, 2, fixed + 1).x() < before.at(fixed).x());
        // The last column is wholly in sight, right of the fixed columns.
        const QRect last = v->visualRect(v->model()->index(1, g->Cols() - 1));
        QVERIFY(last.left() >= g->fixedArea()->width());
        QVERIFY(last.right() < v->viewport()->width());
        QCOMPARE(shownColumnAt(g, cellCentre(g, v, 2, g->Cols())), g->Cols());

        // Moving back into a fixed column does not scroll horizontally.
        const int h = v->horizontalScrollBar()->value();
        g->setCol(1);
        QCOMPARE(v->horizontalScrollBar()->value(), h);
        QCOMPARE(g->Col(), 1);

        // Without fixed data columns the second view goes away.
        g->setFixedCols(1);
        QVERIFY(g->fixedArea()->isHidden());
    }
    void fixedColumnCellClickAndEdit()
    {
        QVariantMap s = quantityGrid();
        s.insert("Col01Edit", true);
        s.insert("Col01Len", 20);
        Window w(s);
        slxGrid *g = w.grid;
        g->resize(300, g->height());
        fill(g, 3);
        g->setFixedCols(2);
        QTRY_VERIFY(g->fixedArea()->isVisible());
        g->setCol(g->Cols());
        QCoreApplication::processEvents();
        QVERIFY(g->cellArea()->horizontalScrollBar()->value() > 0);
        QTableView *f = g->fixedArea();
        const QPoint cell = f->visualRect(f->model()->index(1, 0)).center();
        QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);
        QVERIFY(g->cellArea()->hasFocus());
        QVERIFY(!g->Editing());
        QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(g->Editing());
        // The editor lies over the fixed cell, not where the scrolled cell area has it.
        QCOMPARE(g->textEditor()->geometry(), sullaCella(g, f, 2, 1));
        QVERIFY(g->textEditor()->Testo()->hasFocus());
        QTest::keyClicks(g->textEditor()->Testo(), "nuovo");
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(2, 1), Value("NUOVO"));
        QCOMPARE(g->TextMatrix(1, 1), Value("R1"));

        // Keys from the cell area open the editor on a fixed cell too.
        g->setCol(1);
        g->setRow(3);
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_F2);
        QVERIFY(g->Editing());
        QCOMPARE(g->textEditor()->geometry(), sullaCella(g, f, 3, 1));
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Escape);
        QVERIFY(!g->Editing());
    }
    void wheelMovesOneRowWithFixedColumns()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        g->resize(300, g->heightForRows(10));
        QTRY_COMPARE(g->visibleRows(), 10);
        fill(g, 50);
        g->setFixedCols(3);
        QTRY_VERIFY(g->fixedArea()->isVisible());
        hookWheel(&w);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTableView *f = g->fixedArea();
        auto turnOver = [&](QWidget *vp, int delta) {
            QWheelEvent ev(QPointF(10, 10), vp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&ev);
            QApplication::sendEvent(vp, &ev);
        };
        auto topShown = [](QTableView *v) { return v->indexAt(QPoint(2, 2)).row() + 1; };
        turnOver(f->viewport(), -120); // over the fixed columns
        QCOMPARE(g->TopRow(), 2);
        QCOMPARE(topShown(f), 2);
        QCOMPARE(topShown(g->cellArea()), 2);
        turnOver(g->cellArea()->viewport(), -120);
        QCOMPARE(g->TopRow(), 3);
        QCOMPARE(topShown(f), 3);
        turnOver(f->viewport(), 120);
        QCOMPARE(g->TopRow(), 2);
        QCOMPARE(topShown(f), 2);
        // Rows keep their heights side by side.
        QCOMPARE(f->rowHeight(5), g->cellArea()->rowHeight(5));
        QCOMPARE(f->rowViewportPosition(5), g->cellArea()->rowViewportPosition(5));
        // A row chosen by code far below scrolls both views alike.
        g->SelectRow(40);
        QCOMPARE(topShown(f), topShown(g->cellArea()));
        QVERIFY(g->RowIsVisible(40));
        unhookWheel(&w);
    }

    // ---- in-place editing ----------------------------------------------------------------------------
    void dateCellOpensOnDayDigit()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setCol(2);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_7);
        QVERIFY(!g->Editing());
        QTest::keyClick(g->cellArea(), Qt::Key_2);
        QVERIFY(g->Editing());
        QVERIFY(g->textEditor()->isVisible());
        QVERIFY(g->textEditor()->Testo()->hasFocus());
        QVERIFY(g->textEditor()->lineBox()->text().startsWith("2"));
        QTest::keyClicks(g->textEditor()->Testo(), "0032025");
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 2), Value(QDate(2025, 3, 20)));
        // The date complete moves on as a Tab does: to the next cell that takes an entry.
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 3);
    }
    void numberCellIgnoresLetters()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setCol(3);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_A);
        QTest::keyClick(g->cellArea(), Qt::Key_Minus);
        QVERIFY(!g->Editing());
        g->setCol(1); // not editable
        QTest::keyClick(g->cellArea(), Qt::Key_F2);
        QTest::keyClick(g->cellArea(), Qt::Key_Return);
        QVERIFY(!g->Editing());
    }
    void decimalClosesOnLastDecimal()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 2);
        g->setRow(2);
        g->setCol(3);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_1);
        QVERIFY(g->Editing());
        QTest::keyClicks(g->textEditor()->Testo(), "234,56");
        QVERIFY(g->Editing());
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_7);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->cellText(2, 3), QString("1.234,567"));
        QCOMPARE(g->TextMatrix(2, 3), Value(1234.567));
        // The quantity complete moves on as a Tab does: to the unit beside it.
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 4);
        QVERIFY(g->cellArea()->hasFocus());
    }
    // A double click in the open editor of a quantity selects the whole number, on its
    // digits as on its comma: the digits typed then are the quantity written.
    void doubleClickInQuantityEditor_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("mira");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cella");
        QTest::newRow("on the digits") << 999.0 << "9" << "777" << "777,000";
        QTest::newRow("on the comma") << 1.0 << "," << "456" << "456,000";
    }
    void doubleClickInQuantityEditor()
    {
        QFETCH(double, valore);
        QFETCH(QString, mira);
        QFETCH(QString, typed);
        QFETCH(QString, cella);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setTextMatrix(1, 3, Value(valore));
        g->setCol(3);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_Return);
        QVERIFY(g->Editing());
        QLineEdit *box = g->textEditor()->lineBox();
        QTRY_VERIFY(box->hasFocus());
        const QString testo = box->text();
        QVERIFY2(puntatore::doppioClic(box, mira.at(0)), qPrintable(testo));
        QCOMPARE(g->textEditor()->SelLength(), int(testo.size()));
        QTest::keyClicks(box, typed);
        QVERIFY(g->Editing());
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->cellText(1, 3), cella);
    }
    void enterOnUnitCellOpensList()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setCol(4);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_Return);
        QVERIFY(g->Editing());
        comboKgt *c = g->comboEditor();
        QVERIFY(c->isVisible());
        QCOMPARE(c->Text(), QString("Kg")); // an empty unit shows Kg
        QTRY_VERIFY(c->comboBox()->view()->isVisible());
        c->comboBox()->hidePopup();
    }
    void typedUnitSelectsAndIsWritten()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setCol(4);
        g->AutoTab = 0;
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_T);
        QVERIFY(g->Editing());
        QCOMPARE(g->comboEditor()->Text(), QString("t"));
        QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->cellText(1, 4), QString("t"));
        QCOMPARE(g->TextMatrix(1, 4), Value(2));
        QCOMPARE(g->Col(), 4); // AutoTab 0: the cell stays
    }
    // Digits typed on a unit cell (a quantity typed one cell too far: "600") are refused and
    // heard, each with its beep, as every refused key is, and seen: the units the cell takes
    // and their keys shown beside it; on the cells they open nothing, in the open unit box
    // they change nothing; a unit's letter then is taken.
    void unitCellRefusesDigits_data()
    {
        QTest::addColumn<bool>("aperta");   // typed in the unit box opened with Enter
        QTest::newRow("on the cells") << false;
        QTest::newRow("in the open box") << true;
    }
    void unitCellRefusesDigits()
    {
        QFETCH(bool, aperta);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setTextMatrix(1, 4, Value(2));
        g->setCol(4);
        g->AutoTab = 0;
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QWidget *dove = g->cellArea();
        if (aperta) {
            QTest::keyClick(g->cellArea(), Qt::Key_Return);
            QVERIFY(g->Editing());
            g->comboEditor()->comboBox()->hidePopup();
            dove = g->comboEditor()->comboBox();
            QTRY_VERIFY(dove->hasFocus());
        }
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const int prima = MsgService::beepCount();
        QTest::keyClicks(dove, QStringLiteral("600"));
        QCOMPARE(MsgService::beepCount() - prima, 3);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Unità di misura: \"Kg\" (tasto K) o \"t\" (tasto T)"));
        QCOMPARE(g->Editing(), aperta);
        if (aperta) QCOMPARE(g->comboEditor()->Text(), QString("t"));
        QCOMPARE(g->TextMatrix(1, 4), Value(2));
        // A unit's letter is taken: "k" chooses Kg.
        QTest::keyClick(aperta ? dove : g->cellArea(), Qt::Key_K);
        QVERIFY(g->Editing());
        QCOMPARE(g->comboEditor()->Text(), QString("Kg"));
        QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 4), Value(1));
        QCOMPARE(MsgService::beepCount() - prima, 3);
    }
    // A character held down on a closed cell, as an X server repeats it (a release and a
    // press at one same time, every 40 ms): its press opens the cell and types itself, and
    // the repeats go on typing there, as in an entry field. Enter held opens the cell once,
    // its repeats acting nowhere.
    void heldOnAClosedCell_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");   // the editor's text when the key is let go
        QTest::newRow("5 on a quantity") << 3 << int(Qt::Key_5) << "5" << "55555";
        QTest::newRow("a on a note") << 5 << int(Qt::Key_A) << "a" << "AAAAA";
        QTest::newRow("t on a unit") << 4 << int(Qt::Key_T) << "t" << "t";
        QTest::newRow("Return on a note") << 5 << int(Qt::Key_Return) << "\r" << "R1";
    }
    void heldOnAClosedCell()
    {
        QFETCH(int, colonna);
        QFETCH(int, tasto);
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 2);
        g->setTextMatrix(1, 5, Value(QStringLiteral("R1")));
        g->setCol(colonna);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        quint32 &t = battitura::orologio();
        t += 1000;
        battitura::tieni(tastiera::Stroke{tasto, {}}, testo, t, 4);
        t += 2000;
        QVERIFY(g->Editing());
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), colonna);
        if (colonna == 4) {
            QVERIFY(g->comboEditor()->comboBox()->hasFocus());
            QCOMPARE(g->comboEditor()->Text(), atteso);
        } else {
            QVERIFY(g->textEditor()->Testo()->hasFocus());
            QCOMPARE(g->textEditor()->Text(), atteso);
        }
    }
    // The unit of each row typed one after the other, at a typist's pace: the letter of
    // each cell chooses its unit, whatever was typed in the cell before (the cells' editor
    // is one box; a letter typed a moment ago is no part of this one's choice). So in one
    // box: the last letter typed chooses.
    void unitsTypedInARow()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 3);
        g->setCol(4);
        g->AutoTab = 0;
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        const QList<QPair<Qt::Key, int>> unita{{Qt::Key_T, 2}, {Qt::Key_K, 1}, {Qt::Key_T, 2}};
        for (int r = 1; r <= 3; ++r) {
            if (r > 1) QTest::keyClick(g->cellArea(), Qt::Key_Down);
            QCOMPARE(g->Row(), r);
            QTest::keyClick(g->cellArea(), unita[r - 1].first);
            QVERIFY(g->Editing());
            QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
            QTRY_VERIFY(!g->Editing());
        }
        for (int r = 1; r <= 3; ++r) QCOMPARE(g->TextMatrix(r, 4), Value(unita[r - 1].second));
        QTest::keyClick(g->cellArea(), Qt::Key_T);
        QVERIFY(g->Editing());
        QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_K);
        QCOMPARE(g->comboEditor()->Text(), QString("Kg"));
        QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(3, 4), Value(1));
    }
    void enterWalksEditableColumns()
    {
        QVariantMap s{{"Cols", 4}, {"Rows", 0},
                      {"Col02Edit", true}, {"Col03Edit", true}, {"Col02Len", 10}, {"Col03Len", 10}};
        Window w(s);
        slxGrid *g = w.grid;
        fill(g, 2);
        int changes = 0;
        g->onRowColChange = [&] { ++changes; };
        g->setCol(2);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        const QList<QPair<int, int>> walk{{1, 3}, {2, 2}, {2, 3}};
        for (const auto &[r, c] : walk) {
            QTest::keyClick(g->cellArea(), Qt::Key_Return);
            QVERIFY(g->Editing());
            QTest::keyClicks(g->textEditor()->Testo(), QString("v%1").arg(r));
            QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
            QTRY_VERIFY(!g->Editing());
            QCOMPARE(g->Row(), r);
            QCOMPARE(g->Col(), c);
        }
        QVERIFY(changes >= 3);
        QCOMPARE(g->TextMatrix(1, 2), Value("V1"));
        QTest::keyClick(g->cellArea(), Qt::Key_Return);
        QTest::keyClicks(g->textEditor()->Testo(), "end");
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        QTRY_VERIFY(w.after->hasFocus()); // past the last cell: on to the next control
        QCOMPARE(g->TextMatrix(2, 3), Value("END"));
    }
    void requestAndValidateEdit()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 1);
        g->setCol(5);
        bool refuse = true;
        g->onRequestEdit = [&](bool &cancel, int &, Value &v) { cancel = refuse; v = Value("PRIMA"); };
        int validations = 0;
        g->onValidateEdit = [&](bool &cancel, Value &v) {
            ++validations;
            if (v == Value("NO")) cancel = true;
            else v = Value(v.toString() + "!");
        };
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), Qt::Key_F2);
        QVERIFY(!g->Editing());
        QVERIFY(!g->textEditor()->isVisible());
        refuse = false;
        QTest::keyClick(g->cellArea(), Qt::Key_F2);
        QVERIFY(g->Editing());
        QCOMPARE(g->textEditor()->lineBox()->text(), QString("PRIMA"));
        g->textEditor()->lineBox()->selectAll();
        QTest::keyClicks(g->textEditor()->Testo(), "no");
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Escape);
        QCOMPARE(validations, 1);
        QVERIFY(g->Editing());
        QVERIFY(g->textEditor()->Testo()->hasFocus());
        QCOMPARE(g->textEditor()->lineBox()->selectedText(), QString("NO"));
        QTest::keyClicks(g->textEditor()->Testo(), "si");
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Escape);
        QVERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 5), Value("SI!"));
        QCOMPARE(g->Col(), 5);
    }
    // The editor opened on a cell lies over it: its frame on the grid lines around the
    // cell, nothing over the row above; the entry field's box over the cell's inside, one
    // whole line of text high, so the text typed stands on the cell's line. The unit box
    // starts on the cell's top line. The same the first time the editor opens and after.
    void editorOverTheCell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("rowHeight");   // pixels; 0 the grid's own
        QTest::newRow("quantity") << 3 << 0;
        QTest::newRow("date") << 2 << 0;
        QTest::newRow("text, tall row") << 5 << 30;
        QTest::newRow("unit") << 4 << 0;
    }
    void editorOverTheCell()
    {
        QFETCH(int, col);
        QFETCH(int, rowHeight);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 4);
        QTableView *v = g->cellArea();
        if (rowHeight) v->verticalHeader()->setDefaultSectionSize(rowHeight);
        for (int row : {2, 3}) {
            g->setRow(row);
            g->setCol(col);
            g->setFocus();
            QTRY_VERIFY(v->hasFocus());
            g->setEditing(true);
            QVERIFY(g->Editing());
            QCoreApplication::processEvents();
            const QRect cella = sullaCella(g, v, row, col);
            if (col == 4) {
                QWidget *c = g->comboEditor();
                QCOMPARE(c->geometry().topLeft(), cella.topLeft());
                QCOMPARE(c->width(), cella.width());
            } else {
                slxText *e = g->textEditor();
                QCOMPARE(e->geometry(), cella);
                // The box: inside the frame, over the cell's inside, a whole line high.
                const QRect box(e->mapTo(g, e->Testo()->pos()), e->Testo()->size());
                QVERIFY2(cella.adjusted(1, 1, -1, -1).contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
                QVERIFY(box.height() >= e->Testo()->fontMetrics().height());
                QCOMPARE(box.height(), cella.height() - e->margins().top - e->margins().bottom);
            }
            g->setEditing(false);
            QVERIFY(!g->Editing());
        }
    }
    void secondClickOpensEditor()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 2);
        QTableView *v = g->cellArea();
        const QPoint cell5 = v->visualRect(v->model()->index(1, 4)).center();
        const QPoint cell1 = v->visualRect(v->model()->index(1, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell5);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 5);
        QVERIFY(!g->Editing());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell5);
        QVERIFY(g->Editing());
        g->setEditing(false);
        QVERIFY(!g->Editing());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell1);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell1);
        QVERIFY(!g->Editing()); // column 1 is not editable
    }
    void downInEditorMovesAfterWriting()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        QVERIFY(suNote(g));
        QTest::keyClick(g->cellArea(), Qt::Key_X);
        QVERIFY(g->Editing());
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Down);
        QVERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 5), Value("X"));
        QCOMPARE(g->Row(), 2);
        QTest::keyClick(g->cellArea(), Qt::Key_Y);
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Down); // last row: dropped
        QVERIFY(g->Editing());
        QCOMPARE(g->Row(), 2);
    }

    // A grid without the focus shows no current cell: the current cell is drawn as its
    // neighbour below; with the focus it stands out.
    void currentCellShownOnlyWithFocus()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        fill(g, 3);
        g->setRow(1);
        g->setCol(5);
        QTableView *v = g->cellArea();
        auto colore = [v](int riga) {
            const QImage img = v->viewport()->grab().toImage();
            // A point of the cell's background, off its text.
            const QRect r = v->visualRect(v->model()->index(riga, 4));
            return img.pixelColor(r.right() - 3, r.center().y());
        };
        w.after->setFocus();
        QTRY_VERIFY(w.after->hasFocus());
        QCOMPARE(colore(0), colore(1));
        g->setFocus();
        QTRY_VERIFY(v->hasFocus());
        QVERIFY(colore(0) != colore(1));
        w.before->setFocus();
        QTRY_VERIFY(w.before->hasFocus());
        QCOMPARE(colore(0), colore(1));
    }

    // The focus leaves a cell being typed for a control that does not check the control it
    // leaves (causesValidation off, as "Chiudi"): the cell stays open with what was typed,
    // a change not yet taken in; riprendiModifica gives the editor the focus back with its
    // caret; the cells taking the focus commit it. For a control that checks, the cell is
    // committed, and riprendiModifica opens it again with the text, caret and selection
    // it had.
    void cellLeftForAControl_data()
    {
        QTest::addColumn<bool>("controlla");
        QTest::newRow("control that does not check") << false;
        QTest::newRow("control that checks") << true;
    }
    void cellLeftForAControl()
    {
        QFETCH(bool, controlla);
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        w.after->setProperty("causesValidation", controlla);
        QVERIFY(suNote(g));
        QTest::keyClick(g->cellArea(), Qt::Key_A);
        auto *editor = qobject_cast<QLineEdit *>(g->textEditor()->Testo());
        QTest::keyClicks(editor, QStringLiteral("BC"));
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(editor->text(), QStringLiteral("ABC"));
        QCOMPARE(editor->selectedText(), QStringLiteral("C"));
        QVERIFY(g->cellaInSospeso());

        QTest::mouseClick(w.after, Qt::LeftButton);
        QVERIFY(w.after->hasFocus());
        QCOMPARE(g->Editing(), !controlla);
        QCOMPARE(g->cellaInSospeso(), !controlla);
        QCOMPARE(g->TextMatrix(1, 5), controlla ? Value("ABC") : Value());

        QVERIFY(g->riprendiModifica());
        QVERIFY(g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QCOMPARE(editor->text(), QStringLiteral("ABC"));
        QCOMPARE(editor->selectedText(), QStringLiteral("C"));
        QTest::keyClick(editor, Qt::Key_D);
        QCOMPARE(editor->text(), QStringLiteral("ABD"));

        // Left again for the control that does not check, then the cells clicked: the
        // cell is taken in before the click moves the current cell.
        w.after->setProperty("causesValidation", false);
        QTest::mouseClick(w.after, Qt::LeftButton);
        QVERIFY(g->Editing());
        QTableView *v = g->cellArea();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
        QVERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 5), Value("ABD"));
        QCOMPARE(g->Row(), 2);
    }

    // A cell open with a text typed goes without a trace when the window drops it: the
    // rows filled again, or scartaModifica.
    void openCellDropped()
    {
        Window w(quantityGrid());
        slxGrid *g = w.grid;
        QVERIFY(suNote(g));
        QTest::keyClick(g->cellArea(), Qt::Key_Z);
        QVERIFY(g->cellaInSospeso());
        g->scartaModifica();
        QVERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 5), Value());
        QVERIFY(!g->riprendiModifica());
        QTest::keyClick(g->cellArea(), Qt::Key_Z);
        QVERIFY(g->Editing());
        g->setRows(0);
        QVERIFY(!g->Editing());
        fill(g, 1);
        QCOMPARE(g->TextMatrix(1, 5), Value());
    }
};

QTEST_MAIN(TstSlxGrid)
#include "tst_slxgrid.moc"
