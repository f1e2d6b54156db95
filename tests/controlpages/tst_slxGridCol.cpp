// The page "Colonne" of the grid: reading a column, moving between columns,
// applying the fields to the descriptor, inserting and deleting columns, and
// the checks of its boxes.
#include <QtTest>
#include <QClipboard>
#include <QPushButton>
#include <QToolButton>
#include "pagesTestUtil.h"
#include "pageBox.h"
#include "slxGrid.h"
#include "slxGridCol.h"

using namespace pagesTest;

namespace {

// A grid of n columns with captions C1..Cn and widths 990 + 15 i (whole pixels).
slxGrid *gridOf(QWidget *parent, int n)
{
    auto *g = new slxGrid(parent);
    g->setGeometry(0, 0, 380, 150);
    while (g->Cols() < n) g->InsColumn(-1);
    // Columns count from 1; row 0 of the grid holds their headers, which is why the tests read
    // captions with cellText(0, i).
    for (int i = 1; i <= n; ++i) {
        gridColumn *c = g->ColumnHeader(i);
        c->Caption = QStringLiteral("C%1").arg(i);
        // Column 1 gets 1005, column 2 gets 1020 and so on: the widths differ, so a test can tell
        // by the width alone which column it is looking at.
        c->Width = 990 + 15 * i;
        c->FieldName = QStringLiteral("campo%1").arg(i);
    }
    // The descriptors were written directly, so the grid is refreshed before a test reads header
    // texts and widths from it.
    g->Refresh();
    return g;
}

// The page inside a host window, with access to its children by object name. page must be declared
// before host: host is built from it and becomes its parent, and so deletes it. Grids are created
// under host.controls and go away with the host too.
struct Fixture {
    slxGridCol *page = new slxGridCol;
    PageHost host{page};
    QToolButton *prev() const { return named<QToolButton>(page, QStringLiteral("slb0")); }
    QToolButton *next() const { return named<QToolButton>(page, QStringLiteral("slb1")); }
    QPushButton *ins() const { return named<QPushButton>(page, QStringLiteral("slb2")); }
    QPushButton *del() const { return named<QPushButton>(page, QStringLiteral("slb3")); }
    QLineEdit *counter() const { return named<QLineEdit>(page, QStringLiteral("txtCol")); }
    // Boxes by number: 0 Caption, 1 Width, 2 FieldName, 3 FieldFormat, 4 FieldLen, 5 FieldDec. The
    // lists are 0 CaptionAlign, 1 FieldType, 2 FieldAlign, and the check boxes 0 Visible, 1
    // Editable. A name that is not found gives null after a warning, and the test then fails on
    // its use.
    pageBox *slt(int i) const { return named<pageBox>(page, QStringLiteral("slt%1").arg(i)); }
    QComboBox *cmb(int i) const { return named<QComboBox>(page, QStringLiteral("cmb%1").arg(i)); }
    QCheckBox *chk(int i) const { return named<QCheckBox>(page, QStringLiteral("chk%1").arg(i)); }
    // Selecting makes the page read the descriptor again, so the tests also call it with the same
    // grid to refresh the page after a change.
    void select(QList<QWidget *> controls) { page->selectionChanged(controls); }
};

} // namespace

// The tests follow one cycle: a grid is built, selected into the page, edited through the page's
// own controls, and then compared with its column descriptors. The page's boxes are a copy: they
// reach the descriptor at apply(), and moving or selecting reads them afresh. A slot ending in
// _data supplies the rows for the test of the same name, which runs once per row with a new
// Fixture.
class tst_slxGridCol : public QObject {
    Q_OBJECT
private slots:
    void captionsAndLists();
    void readsTheFirstGrid();
    void navigation_data();
    void navigation();
    void selectionChange_data();
    void selectionChange();
    void applyWritesTheDescriptor();
    void applyWritesOnlyTheFirstGrid();
    void movingDropsEditsNotApplied();
    void insertEditDelete();
    void deleteTheLastColumn();
    void numericBoxes_data();
    void numericBoxes();
    void emptyNumericBoxBecomesZero();
    void pastedTextOnlyDigits();
    void wholeNumberOfText_data();
    void wholeNumberOfText();
    void longValueKeptUnlessEdited();
    void unknownCodesKept();
    void textBoxesSelectAllOnFocus();
    void editsSetTheChangedFlag_data();
    void editsSetTheChangedFlag();
};

void tst_slxGridCol::captionsAndLists()
{
    Fixture f;
    QCOMPARE(f.page->caption(), QStringLiteral("Colonne"));
    // The position in the list is the code stored in the descriptor, so the order matters as much
    // as the words. The first nine go by horizontal place, then vertical: code 7 is 2 * 3 + 1,
    // right and centre. Generale follows them as 9.
    const QStringList aligns = {"Sinistra in alto",   "Sinistra al centro", "Sinistra in basso", "Centrale in alto",
                                "Centrale al centro", "Centrale in basso",  "Destra in alto",    "Destra al centro",
                                "Destra in basso",    "Generale"};
    QCOMPARE(items(f.cmb(0)), aligns);
    QCOMPARE(items(f.cmb(2)), aligns);
    // Here too the position is the stored code: FieldType 3 is Decimale and 5 is Combo. Reordering
    // the list would change the meaning of the codes grids already hold.
    QCOMPARE(items(f.cmb(1)), QStringList({"Stringa", "Data", "Intero", "Decimale", "Valuta", "Combo"}));
    const QStringList shown = captions(f.page);
    for (const char *c : {"Inserisci colonna", "Elimina colonna", "Intestazione", "Allineamento", "Larghezza",
                          "Visibile", "Dati", "Campo", "Tipo", "Mask", "Lunghezza", "Decimali", "Editabile"})
        QVERIFY2(shown.contains(QString::fromUtf8(c)), c);
    QCOMPARE(shown.count(QStringLiteral("Intestazione")), 2); // the frame and its label
    QCOMPARE(shown.count(QStringLiteral("Allineamento")), 2);
    QVERIFY(f.counter()->isReadOnly());
    // alignment() returns horizontal and vertical flags together, so only the horizontal bit is
    // tested.
    QVERIFY(f.counter()->alignment() & Qt::AlignHCenter);
    // Nothing has been selected yet: the page starts at column 1 even without a grid.
    QCOMPARE(f.page->currentColumn(), 1);
}

void tst_slxGridCol::readsTheFirstGrid()
{
    Fixture f;
    slxGrid *a = gridOf(f.host.controls, 3);
    slxGrid *b = gridOf(f.host.controls, 2);
    // The descriptor is changed without a Refresh, so the values expected below have to come from
    // it and not from the grid's cells.
    gridColumn *c = a->ColumnHeader(1);
    c->Caption = QStringLiteral("Quantità");
    c->CaptionAlign = 7;
    c->Width = 1230;
    c->Visible = false;
    c->FieldName = QStringLiteral("Qta");
    c->FieldType = 3;
    c->FieldAlign = 8;
    c->FieldFormat = QStringLiteral("#,##0.000");
    c->FieldLen = 7;
    c->FieldDec = 3;
    c->Editable = true;
    // Set by hand so that the check for a cleared flag, after the reading, proves that the
    // selection cleared it.
    f.page->setChanged(true);
    // The grids have 3 and 2 columns, so the total in the counter also shows which of the two was
    // read.
    f.select({a, b});
    QCOMPARE(f.slt(0)->text(), QStringLiteral("Quantità"));
    QCOMPARE(f.cmb(0)->currentText(), QStringLiteral("Destra al centro"));
    QCOMPARE(f.slt(1)->text(), QStringLiteral("1230"));
    QVERIFY(!f.chk(0)->isChecked());
    QCOMPARE(f.slt(2)->text(), QStringLiteral("Qta"));
    QCOMPARE(f.cmb(1)->currentText(), QStringLiteral("Decimale"));
    QCOMPARE(f.cmb(2)->currentText(), QStringLiteral("Destra in basso"));
    QCOMPARE(f.slt(3)->text(), QStringLiteral("#,##0.000"));
    QCOMPARE(f.slt(4)->text(), QStringLiteral("7"));
    QCOMPARE(f.slt(5)->text(), QStringLiteral("3"));
    QVERIFY(f.chk(1)->isChecked());
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 1 di 3"));
    QVERIFY(!f.page->changed());
    // Showing a column makes it the grid's current column.
    f.next()->click();
    QCOMPARE(a->Col(), 2);
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C2"));
}

void tst_slxGridCol::navigation_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("prevOn");
    QTest::addColumn<bool>("nextOn");
    QTest::addColumn<bool>("deleteOn");
    // A single column leaves nowhere to move, and it cannot be deleted: a grid keeps at least one.
    QTest::newRow("one column") << 1 << 0 << "Colonna 1 di 1" << false << false << false;
    QTest::newRow("first of three") << 3 << 0 << "Colonna 1 di 3" << false << true << true;
    QTest::newRow("middle of three") << 3 << 1 << "Colonna 2 di 3" << true << true << true;
    QTest::newRow("last of three") << 3 << 2 << "Colonna 3 di 3" << true << false << true;
    QTest::newRow("last of two") << 2 << 1 << "Colonna 2 di 2" << true << false << true;
}

void tst_slxGridCol::navigation()
{
    QFETCH(int, cols);
    QFETCH(int, nextClicks);
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, cols);
    f.select({g});
    for (int i = 0; i < nextClicks; ++i) f.next()->click();
    QTEST(f.counter()->text(), "counter");
    QTEST(f.prev()->isEnabled(), "prevOn");
    QTEST(f.next()->isEnabled(), "nextOn");
    // Delete depends on the number of columns and not on the one shown, while the two arrows
    // depend on both.
    QTEST(f.del()->isEnabled(), "deleteOn");
    QVERIFY(f.ins()->isEnabled());
    // The page starts at column 1, so two clicks show column 3, captioned C3.
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C%1").arg(nextClicks + 1));
    if (nextClicks > 0) {
        f.prev()->click();
        // One step back from column nextClicks + 1 is column nextClicks: after two clicks, 3 goes
        // back to 2.
        QCOMPARE(f.page->currentColumn(), nextClicks);
        QCOMPARE(f.slt(0)->text(), QStringLiteral("C%1").arg(nextClicks));
    }
}

void tst_slxGridCol::selectionChange_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("otherCols");
    QTest::addColumn<int>("current");
    // A column number the new grid does not have sends the page back to column 1, not to the last
    // one: 3 shown, 2 available, 1 expected.
    QTest::newRow("fewer columns than the one shown") << 3 << 2 << 1;
    QTest::newRow("one column") << 2 << 1 << 1;
    // The boundary case: column 2 of a grid with exactly 2 columns still exists, so the page stays
    // on it.
    QTest::newRow("as many as the one shown") << 2 << 2 << 2;
    QTest::newRow("more columns") << 3 << 4 << 3;
}

void tst_slxGridCol::selectionChange()
{
    QFETCH(int, shown);
    QFETCH(int, otherCols);
    Fixture f;
    slxGrid *a = gridOf(f.host.controls, 4);
    slxGrid *b = gridOf(f.host.controls, otherCols);
    f.select({a});
    // Starts at 1 because the page is already on column 1: showing column 3 takes two clicks.
    for (int i = 1; i < shown; ++i) f.next()->click();
    f.select({b});
    QTEST(f.page->currentColumn(), "current");
    const int current = f.page->currentColumn();
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna %1 di %2").arg(current).arg(otherCols));
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C%1").arg(current));
    // Reading the new grid also moves that grid's own current column, as a click on an arrow does.
    QCOMPARE(b->Col(), current);
}

void tst_slxGridCol::applyWritesTheDescriptor()
{
    Fixture f;
    f.host.showActive();
    slxGrid *g = gridOf(f.host.controls, 3);
    f.select({g});
    // Column 2 has a neighbour on each side, so a write to the wrong column would show in C1 or
    // C3.
    f.next()->click();
    retype(f.slt(0), QStringLiteral("Cod. CER"));
    f.cmb(0)->setCurrentIndex(0);
    retype(f.slt(1), QStringLiteral("1500"));
    retype(f.slt(2), QStringLiteral("rifCod"));
    f.cmb(1)->setCurrentIndex(5);
    f.cmb(2)->setCurrentIndex(9);
    retype(f.slt(3), QStringLiteral("00"));
    retype(f.slt(4), QStringLiteral("6"));
    retype(f.slt(5), QStringLiteral("2"));
    f.chk(1)->click();
    QVERIFY(f.page->changed());
    f.page->apply();
    QVERIFY(!f.page->changed());

    // The pointer is kept across the second apply() below, which has to write into this same
    // descriptor.
    const gridColumn *c = g->ColumnHeader(2);
    QCOMPARE(c->Caption, QStringLiteral("Cod. CER"));
    QCOMPARE(c->CaptionAlign, 0);
    QCOMPARE(c->Width, 1500);
    QCOMPARE(c->Visible, true);
    QCOMPARE(c->FieldName, QStringLiteral("rifCod"));
    QCOMPARE(c->FieldType, 5);
    QCOMPARE(c->FieldAlign, 9);
    QCOMPARE(c->FieldFormat, QStringLiteral("00"));
    QCOMPARE(c->FieldLen, 6);
    QCOMPARE(c->FieldDec, 2);
    QCOMPARE(c->Editable, true);
    QCOMPARE(c->comboIndex, 0);
    // The column was refreshed: header text and width.
    QCOMPARE(g->cellText(0, 2), QStringLiteral("Cod. CER"));
    QCOMPARE(g->colWidth(2), 1500);
    // The other columns are untouched.
    QCOMPARE(g->ColumnHeader(1)->Caption, QStringLiteral("C1"));
    QCOMPARE(g->ColumnHeader(3)->Caption, QStringLiteral("C3"));

    // Visible off: the column's width becomes 0, its Width stays.
    f.chk(0)->click();
    f.page->apply();
    QCOMPARE(c->Visible, false);
    // Hiding must not lose the width, or the column could not be shown again as it was.
    QCOMPARE(c->Width, 1500);
    QCOMPARE(g->colWidth(2), 0);
}

void tst_slxGridCol::applyWritesOnlyTheFirstGrid()
{
    Fixture f;
    slxGrid *a = gridOf(f.host.controls, 2);
    slxGrid *b = gridOf(f.host.controls, 2);
    // With several grids selected the page edits the first alone; both have the same captions, so
    // b would show a stray write.
    f.select({a, b});
    retype(f.slt(0), QStringLiteral("Nuovo"));
    f.page->apply();
    QCOMPARE(a->ColumnHeader(1)->Caption, QStringLiteral("Nuovo"));
    QCOMPARE(b->ColumnHeader(1)->Caption, QStringLiteral("C1"));
    QCOMPARE(b->cellText(0, 1), QStringLiteral("C1"));
}

void tst_slxGridCol::movingDropsEditsNotApplied()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 2);
    f.select({g});
    retype(f.slt(0), QStringLiteral("Modificata"));
    retype(f.slt(1), QStringLiteral("99"));
    f.chk(1)->click();
    QVERIFY(f.page->changed());
    f.next()->click();
    // Moving reads the next column into the boxes, so nothing is pending any more and a later
    // apply() would not write the dropped edits.
    QVERIFY(!f.page->changed());
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C2"));
    f.prev()->click();
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C1"));
    // The width set by gridOf, 990 + 15 * 1, and not the 99 typed before moving.
    QCOMPARE(f.slt(1)->text(), QStringLiteral("1005"));
    QVERIFY(!f.chk(1)->isChecked());
    // Coming back to the right values is not enough: the descriptor itself must never have
    // received the edits.
    const gridColumn *c = g->ColumnHeader(1);
    QCOMPARE(c->Caption, QStringLiteral("C1"));
    QCOMPARE(c->Width, 1005);
    QCOMPARE(c->Editable, false);
    QCOMPARE(g->cellText(0, 1), QStringLiteral("C1"));
}

void tst_slxGridCol::insertEditDelete()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 2);
    // Registered before the spy is built, so that the spy can record a slxGrid pointer carried by
    // the signal.
    qRegisterMetaType<slxGrid *>();
    QSignalSpy spy(f.page, &slxGridCol::columnsChanged);
    f.select({g});
    f.ins()->click();
    QCOMPARE(spy.count(), 1);
    // The new empty column lands after the one shown and becomes current...
    QCOMPARE(g->Cols(), 3);
    // The page's column number has moved on to 2 while its boxes still show column 1, until the
    // selection below brings them together.
    QCOMPARE(f.page->currentColumn(), 2);
    const gridColumn *added = g->ColumnHeader(2);
    QCOMPARE(added->Caption, QString());
    // The defaults of a new column: caption alignment 4 is Centrale al centro and field alignment
    // 1 is Sinistra al centro, the texts the lists show further down.
    QCOMPARE(added->CaptionAlign, 4);
    QCOMPARE(added->FieldAlign, 1);
    QCOMPARE(added->Width, 1440);
    // The old column 2 moves to 3 with its descriptor, and the header cell has to follow it.
    QCOMPARE(g->ColumnHeader(3)->Caption, QStringLiteral("C2"));
    QCOMPARE(g->cellText(0, 3), QStringLiteral("C2"));
    // ...but the page shows it only at the next selection change.
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 1 di 2"));
    f.select({g});
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 2 di 3"));
    QCOMPARE(f.slt(0)->text(), QString());
    QCOMPARE(f.cmb(0)->currentText(), QStringLiteral("Centrale al centro"));
    QCOMPARE(f.cmb(2)->currentText(), QStringLiteral("Sinistra al centro"));
    QCOMPARE(f.slt(1)->text(), QStringLiteral("1440"));
    QVERIFY(f.chk(0)->isChecked());
    QCOMPARE(f.cmb(1)->currentText(), QStringLiteral("Stringa"));

    // Edit and apply the new column.
    retype(f.slt(0), QStringLiteral("Umi"));
    f.cmb(1)->setCurrentIndex(5);
    f.chk(1)->click();
    f.page->apply();
    QCOMPARE(g->ColumnHeader(2)->Caption, QStringLiteral("Umi"));
    QCOMPARE(g->ColumnHeader(2)->FieldType, 5);
    QCOMPARE(g->ColumnHeader(2)->Editable, true);
    QCOMPARE(g->cellText(0, 2), QStringLiteral("Umi"));

    // Delete it: the grid is back to C1, C2.
    QVERIFY(f.del()->isEnabled());
    f.del()->click();
    // Inserting and deleting each send columnsChanged once; the apply() in between sends none.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(g->Cols(), 2);
    QCOMPARE(g->ColumnHeader(1)->Caption, QStringLiteral("C1"));
    QCOMPARE(g->ColumnHeader(2)->Caption, QStringLiteral("C2"));
    QCOMPARE(g->cellText(0, 2), QStringLiteral("C2"));
    // 990 + 15 * 2, the width C2 was built with: it came back to position 2 with its own width and
    // not that of the deleted column.
    QCOMPARE(g->colWidth(2), 1020);
    f.select({g});
    // The page was on column 2 and the grid still has two, so it stays there and now shows C2.
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 2 di 2"));
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C2"));
}

void tst_slxGridCol::deleteTheLastColumn()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 3);
    f.select({g});
    f.next()->click();
    f.next()->click();
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 3 di 3"));
    QVERIFY(f.del()->isEnabled());
    f.del()->click();
    QCOMPARE(g->Cols(), 2);
    QCOMPARE(g->ColumnHeader(2)->Caption, QStringLiteral("C2"));
    // ColumnHeader gives null for a number past the last column, so callers can test whether a
    // column exists.
    QVERIFY(!g->ColumnHeader(3));
    // The column shown is gone: the next selection change shows column 1.
    f.select({g});
    // The same rule as for a smaller grid: 3 is more than the 2 columns left, so the page restarts
    // from 1.
    QCOMPARE(f.counter()->text(), QStringLiteral("Colonna 1 di 2"));
    QCOMPARE(f.slt(0)->text(), QStringLiteral("C1"));
    // Down to one column: delete is disabled, and refused.
    f.del()->click();
    f.select({g});
    QCOMPARE(g->Cols(), 1);
    QVERIFY(!f.del()->isEnabled());
    // A disabled button ignores clicks, so the method is called directly: it has to refuse the
    // last column by itself.
    f.page->deleteColumn();
    QCOMPARE(g->Cols(), 1);
}

void tst_slxGridCol::numericBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The filter works on each key: the letter is dropped and typing goes on, giving 123. Pasted
    // text is treated differently, as pastedTextOnlyDigits shows.
    QTest::newRow("Larghezza: letters ignored") << 1 << "12a3" << "123";
    QTest::newRow("Larghezza: four digits at most") << 1 << "12345" << "1234";
    // Only the digits 1, 5 and 0 get through; sign, point, comma and space leave no trace, so 1.5
    // typed here does not stay a decimal.
    QTest::newRow("Larghezza: signs and separators ignored") << 1 << "-1.5,0 " << "150";
    QTest::newRow("Lunghezza: letters ignored") << 4 << "x9y9" << "99";
    QTest::newRow("Lunghezza: four digits at most") << 4 << "56789" << "5678";
    // The limit belongs to the box: two digits here, four for Larghezza and Lunghezza.
    QTest::newRow("Decimali: two digits at most") << 5 << "123" << "12";
    QTest::newRow("Decimali: only letters") << 5 << "ab" << "";
}

void tst_slxGridCol::numericBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 1);
    f.select({g});
    // retype empties the box first, so what it holds afterwards is only what the filter let
    // through.
    retype(f.slt(box), typed);
    QTEST(f.slt(box)->text(), "shown");
    // Free text boxes take anything.
    retype(f.slt(3), typed);
    QCOMPARE(f.slt(3)->text(), typed);
}

void tst_slxGridCol::emptyNumericBoxBecomesZero()
{
    Fixture f;
    f.host.showActive();
    slxGrid *g = gridOf(f.host.controls, 1);
    // Starting from values other than 0 makes sure that the zeros found at the end come from the
    // emptied boxes.
    g->ColumnHeader(1)->FieldLen = 6;
    g->ColumnHeader(1)->FieldDec = 2;
    f.select({g});
    for (int i : {1, 4, 5}) {
        f.slt(i)->setFocus();
        // Focus is granted only in an active window, hence showActive() above; without it, leaving
        // the box would not be tried at all.
        QVERIFY(f.slt(i)->hasFocus());
        retype(f.slt(i), QString());
        // Empty is allowed while the box has the focus, so that a user can clear it and type a new
        // number; the 0 appears only on leaving.
        QCOMPARE(f.slt(i)->text(), QString());
        f.slt(0)->setFocus();
        QCOMPARE(f.slt(i)->text(), QStringLiteral("0"));
    }
    // A free text box left empty stays empty.
    retype(f.slt(0), QString());
    // Focus moves to another free text box, so slt0 goes through the same leaving step as the
    // numeric ones.
    f.slt(2)->setFocus();
    QCOMPARE(f.slt(0)->text(), QString());
    f.page->apply();
    QCOMPARE(g->ColumnHeader(1)->Width, 0);
    QCOMPARE(g->ColumnHeader(1)->FieldLen, 0);
    QCOMPARE(g->ColumnHeader(1)->FieldDec, 0);
    QCOMPARE(g->ColumnHeader(1)->Caption, QString());
}

void tst_slxGridCol::pastedTextOnlyDigits()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 1);
    f.select({g});
    pageBox *width = f.slt(1);
    QCOMPARE(width->text(), QStringLiteral("1005"));
    // Text that is not made of digits is refused whole: the box keeps its value.
    QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
    width->selectAll();
    width->paste();
    // Dropping the letters as in typing would leave 12. A paste is taken or refused as a whole.
    QCOMPARE(width->text(), QStringLiteral("1005"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1 200"));
    width->selectAll();
    width->paste();
    // One space is enough to refuse the paste, so a number with a thousands separator does not
    // turn into another number.
    QCOMPARE(width->text(), QStringLiteral("1005"));
    // Digits within the limit are taken.
    QGuiApplication::clipboard()->setText(QStringLiteral("900"));
    width->selectAll();
    width->paste();
    // The selected text is replaced, so the limit counts the resulting text: 900 has three digits,
    // though the box already held four.
    QCOMPARE(width->text(), QStringLiteral("900"));
    // Digits past the limit are refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("90000"));
    width->selectAll();
    width->paste();
    // 90000 has five digits against a limit of four. It is refused and not cut to 9000, while
    // typing five digits keeps the first four.
    QCOMPARE(width->text(), QStringLiteral("900"));
    f.page->apply();
    QCOMPARE(g->ColumnHeader(1)->Width, 900);
}

void tst_slxGridCol::wholeNumberOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("digits") << "1440" << 1440;
    // Read as decimal, whatever the leading zeros: 12, not an octal 10.
    QTest::newRow("leading zeros") << "0012" << 12;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // The digits at the start do not count by themselves: one foreign character makes the whole
    // text 0.
    QTest::newRow("digits and letters") << "12ab" << 0;
    // A minus is understood although it cannot be typed, because a descriptor may hold a negative
    // value that the box then shows.
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("plus sign") << "+5" << 0;
    QTest::newRow("decimal") << "1,5" << 0;
    QTest::newRow("spaces") << " 5" << 0;
    // Above 2147483647, the largest 32-bit int: the result is 0 and not a wrapped number.
    QTest::newRow("too long for a number") << "99999999999" << 0;
}

void tst_slxGridCol::wholeNumberOfText()
{
    QFETCH(QString, text);
    // A static function of pageBox, so it is tried without a page or a grid.
    QTEST(pageBox::wholeNumber(text), "number");
}

void tst_slxGridCol::longValueKeptUnlessEdited()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 1);
    // Both values have five digits, one more than can be typed. They are set before the selection,
    // so the page reads them as it would from an existing grid.
    g->ColumnHeader(1)->Width = 14400;
    g->ColumnHeader(1)->FieldLen = 12345;
    f.select({g});
    // The limit applies to what the user enters, not to what the page reads: cutting here would
    // show 1440 for 14400.
    QCOMPARE(f.slt(1)->text(), QStringLiteral("14400"));
    QCOMPARE(f.slt(4)->text(), QStringLiteral("12345"));
    // No more digits can be typed into a box already past its limit.
    f.slt(1)->end(false);
    QTest::keyClicks(f.slt(1), QStringLiteral("7"));
    QCOMPARE(f.slt(1)->text(), QStringLiteral("14400"));
    retype(f.slt(0), QStringLiteral("Larga"));
    f.page->apply();
    // The apply() was caused by another box, so the long values must come out as they went in,
    // neither cut nor set to 0.
    QCOMPARE(g->ColumnHeader(1)->Width, 14400);
    QCOMPARE(g->ColumnHeader(1)->FieldLen, 12345);
    QCOMPARE(g->ColumnHeader(1)->Caption, QStringLiteral("Larga"));

    // A negative value read is kept too; no sign can be typed.
    g->ColumnHeader(1)->FieldDec = -1;
    // The descriptor was changed behind the page, which sees the -1 only by reading again.
    f.select({g});
    QCOMPARE(f.slt(5)->text(), QStringLiteral("-1"));
    QTest::keyClicks(f.slt(4), QStringLiteral("-"));
    QCOMPARE(f.slt(4)->text(), QStringLiteral("12345"));
    f.page->apply();
    QCOMPARE(g->ColumnHeader(1)->FieldDec, -1);
    f.slt(5)->end(false);
    QTest::keyClicks(f.slt(5), QStringLiteral("a"));
    QCOMPARE(f.slt(5)->text(), QStringLiteral("-1"));
}

void tst_slxGridCol::unknownCodesKept()
{
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 1);
    // None of the three codes has an entry: the alignments run from 0 to 9 and the types from 0 to
    // 5.
    g->ColumnHeader(1)->CaptionAlign = 12;
    g->ColumnHeader(1)->FieldType = 7;
    g->ColumnHeader(1)->FieldAlign = -1;
    f.select({g});
    // An index of -1 means no choice: the list stays blank instead of showing a wrong entry.
    QCOMPARE(f.cmb(0)->currentIndex(), -1);
    QCOMPARE(f.cmb(1)->currentIndex(), -1);
    QCOMPARE(f.cmb(2)->currentIndex(), -1);
    retype(f.slt(0), QStringLiteral("X"));
    f.page->apply();
    // Writing the index of the blank list would turn 12 into -1, so a list without a choice must
    // leave the descriptor alone.
    QCOMPARE(g->ColumnHeader(1)->CaptionAlign, 12);
    QCOMPARE(g->ColumnHeader(1)->FieldType, 7);
    QCOMPARE(g->ColumnHeader(1)->FieldAlign, -1);
    // A choice from the list is written.
    f.cmb(1)->setCurrentIndex(2);
    f.page->apply();
    // Once the user chooses an entry, its index replaces the unknown code: 7 becomes 2.
    QCOMPARE(g->ColumnHeader(1)->FieldType, 2);
}

void tst_slxGridCol::textBoxesSelectAllOnFocus()
{
    Fixture f;
    f.host.showActive();
    slxGrid *g = gridOf(f.host.controls, 1);
    f.select({g});
    for (int i = 0; i < 6; ++i) {
        pageBox *box = f.slt(i);
        // In an empty box the selected text would equal the text without anything being selected,
        // so the box is given a character.
        if (box->text().isEmpty()) box->setText(QStringLiteral("1"));
        // The focus has to be elsewhere first, because only the click that brings the focus in
        // selects all; deselect() then clears what an earlier focus left.
        f.counter()->setFocus();
        box->deselect();
        // A click: the press places the caret, the release selects all.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), box->text());
        // The keyboard.
        f.counter()->setFocus();
        box->deselect();
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(box->selectedText(), box->text());
    }
    // A click in a box that has the focus already places the caret.
    f.slt(0)->setFocus();
    QTest::mouseClick(f.slt(0), Qt::LeftButton, {}, QPoint(3, f.slt(0)->height() / 2));
    // Here the click came after the focus, so it removes the selection: otherwise the user could
    // never place the caret inside the text.
    QVERIFY(f.slt(0)->selectedText().isEmpty());
}

void tst_slxGridCol::editsSetTheChangedFlag_data()
{
    QTest::addColumn<QString>("what");
    // One row for each kind of control, as each reports its edits in its own way; the text is the
    // object name looked up in the test.
    QTest::newRow("text box") << "slt0";
    QTest::newRow("numeric box") << "slt5";
    QTest::newRow("list") << "cmb1";
    QTest::newRow("check box") << "chk0";
}

void tst_slxGridCol::editsSetTheChangedFlag()
{
    QFETCH(QString, what);
    Fixture f;
    slxGrid *g = gridOf(f.host.controls, 2);
    f.select({g});
    // The spy is attached after the selection, so it counts only the changes of the flag made by
    // the edit.
    QSignalSpy spy(f.page, &propPage::changedChanged);
    QVERIFY(!f.page->changed());
    // The search goes by type and name together: a name such as cmb1 finds no line edit and falls
    // through to the lists, and what is left is a check box.
    if (auto *box = f.page->findChild<QLineEdit *>(what))
        QTest::keyClicks(box, QStringLiteral("1"));
    else if (auto *list = f.page->findChild<QComboBox *>(what))
        list->setCurrentIndex(3);
    else
        f.page->findChild<QCheckBox *>(what)->click();
    QVERIFY(f.page->changed());
    // A single edit gives a single signal, carrying the new value true.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    // A selection change reads again and clears the flag.
    f.select({g});
    QVERIFY(!f.page->changed());
    // The second signal is the flag going back to false when the page reads the grid again;
    // whatever follows the flag, such as an Apply button, depends on it.
    QCOMPARE(spy.count(), 2);
}

// Supplies main() with the QApplication that widgets, focus and the clipboard need, and runs the
// private slots in declared order.
QTEST_MAIN(tst_slxGridCol)
#include "tst_slxGridCol.moc"
