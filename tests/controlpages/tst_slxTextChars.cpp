// The page "Caratteri" of the entry field: Characters and CharTable read
// into the boxes and options, and built back from them.
#include <QtTest>
#include <QPushButton>
#include <QRadioButton>
#include "pagesTestUtil.h"
#include "slxText.h"
#include "slxTextChars.h"

using namespace pagesTest;

namespace {

// Drives one page as a user would: field() makes a field, select() hands it to the page, choose()
// clicks, and boxes() and option() turn what the page shows back into numbers. `page` has to stay
// declared before `host`: members are initialised in the order of declaration, and `host` is built
// from `page`.
struct Fixture {
    slxTextChars *page = new slxTextChars;
    PageHost host{page};
    QCheckBox *box(int i) const { return named<QCheckBox>(page, QStringLiteral("chkChars%1").arg(i)); }
    QRadioButton *opt(int i) const { return named<QRadioButton>(page, QStringLiteral("optAlt%1").arg(i)); }
    QLineEdit *table() const { return named<QLineEdit>(page, QStringLiteral("txtAlt")); }
    QPushButton *all() const { return named<QPushButton>(page, QStringLiteral("cmdAll")); }
    // Bit i stands for box i, the same place its flag has in Characters: boxes 1 and 3 ticked give
    // 0x02 | 0x08 = 0x0A.
    int boxes() const
    {
        int m = 0;
        for (int i = 0; i < 5; ++i)
            if (box(i)->isChecked()) m |= 1 << i;
        return m;
    }
    // Gives the first option found checked, or -1 when none is, so that a page left without an
    // option fails the comparison instead of passing for Si.
    int option() const
    {
        for (int i = 0; i < 3; ++i)
            if (opt(i)->isChecked()) return i;
        return -1;
    }
    // Sets the boxes and the option with clicks.
    void choose(int boxMask, int option)
    {
        // A click toggles, so only the boxes in the wrong state get one. The bool() is needed: bit
        // 3 of the mask is 8, which differs from a checked state of 1, and a box already right
        // would be clicked off.
        for (int i = 0; i < 5; ++i)
            if (box(i)->isChecked() != bool(boxMask & (1 << i))) box(i)->click();
        opt(option)->click();
    }
    void select(QList<QWidget *> controls) { page->selectionChanged(controls); }
    slxText *field(int characters, const QString &table = QString())
    {
        auto *t = new slxText(host.controls);
        t->setCharacters(characters);
        t->setCharTable(table);
        return t;
    }
};

} // namespace

// QtTest runs the private slots as tests, in this order. A slot ending in _data fills a table, and
// its namesake then runs once for each row.
class tst_slxTextChars : public QObject {
    Q_OBJECT
private slots:
    void captionsAndFrames();
    void reads_data();
    void reads();
    void applies_data();
    void applies();
    void allCharacters();
    void appliesToEverySelectedField();
    void changedFlag();
};

void tst_slxTextChars::captionsAndFrames()
{
    Fixture f;
    QCOMPARE(f.page->caption(), QStringLiteral("Caratteri"));
    // The position in this list is the box number and therefore the bit: "Numeri" is box 3, flag
    // 0x08.
    const QStringList boxes = {"Ascii > 127", "Lettere maiuscole", "Lettere miniscole", "Numeri", "Spazi"};
    for (int i = 0; i < 5; ++i) QCOMPARE(f.box(i)->text(), boxes[i]);
    const QStringList opts = {"Si", "No", "Lista"};
    for (int i = 0; i < 3; ++i) QCOMPARE(f.opt(i)->text(), opts[i]);
    QCOMPARE(f.all()->text(), QStringLiteral("Tutti i caratteri"));
    const QStringList shown = pagesTest::captions(f.page);
    QVERIFY(shown.contains(QStringLiteral("Caratteri editabili")));
    QVERIFY(shown.contains(QStringLiteral("Altri caratteri")));
    // The five boxes sit in the frame "Caratteri editabili".
    auto *frame = named<QGroupBox>(f.page, QStringLiteral("fraCaratteri"));
    QCOMPARE(frame->title(), QStringLiteral("Caratteri editabili"));
    QCOMPARE(frame->findChildren<QCheckBox *>().size(), 5);
}

void tst_slxTextChars::reads_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("boxes");   // bit i: box i ticked
    QTest::addColumn<int>("option");  // 0 Si, 1 No, 2 Lista
    QTest::newRow("&H1E: four boxes, no other characters") << 0x1E << 0x1E << 1;
    // 0x20 is Si, 0x40 is Lista, and No is the absence of both. 0x7F holds the two together, which
    // the options cannot show, so one has to win.
    QTest::newRow("&H7F: Si is tested before Lista") << 0x7F << 0x1F << 0;
    QTest::newRow("63, a new field") << 63 << 0x1F << 0;
    QTest::newRow("&H48: digits and the list") << 0x48 << 0x08 << 2;
    // 58 is 0x3A: 0x02 + 0x08 + 0x10 make the boxes 0x1A, and the remaining 0x20 is Si.
    QTest::newRow("58: upper case, digits, spaces, others") << 58 << 0x1A << 0;
    QTest::newRow("0: nothing") << 0 << 0 << 1;
    QTest::newRow("&H01: above 127 only") << 0x01 << 0x01 << 1;
}

void tst_slxTextChars::reads()
{
    QFETCH(int, characters);
    Fixture f;
    // Start from the opposite state, so that every box must be set by the reading.
    f.choose(0x1F & ~characters, 2);
    slxText *t = f.field(characters, QStringLiteral("-/."));
    f.select({t});
    QTEST(f.boxes(), "boxes");
    QTEST(f.option(), "option");
    QCOMPARE(f.table()->text(), QStringLiteral("-/."));
    // Reading a field ticks boxes and fills the text, and none of that may count as an edit by the
    // user.
    QVERIFY(!f.page->changed());
}

void tst_slxTextChars::applies_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("characters");
    QTest::newRow("four boxes and No") << 0x1E << 1 << "" << 0x1E;
    // Boxes 0x01 + 0x08 and 0x40 for Lista add up to 0x49.
    QTest::newRow("above 127, digits and a list") << 0x09 << 2 << "àè-" << 0x49;
    QTest::newRow("Si alone") << 0 << 0 << "" << 0x20;
    QTest::newRow("all boxes and a list") << 0x1F << 2 << "/" << 0x5F;
    QTest::newRow("upper case and digits") << 0x0A << 1 << "" << 10;
    QTest::newRow("nothing at all") << 0 << 1 << "" << 0;
}

void tst_slxTextChars::applies()
{
    QFETCH(int, boxes);
    QFETCH(int, option);
    QFETCH(QString, table);
    Fixture f;
    // No row expects 63 or "old", so a setting that apply() left unwritten fails in every row. The
    // rows with an empty table check that an empty text replaces the old one too.
    slxText *t = f.field(63, QStringLiteral("old"));
    f.select({t});
    f.choose(boxes, option);
    retype(f.table(), table);
    QVERIFY(f.page->changed());
    f.page->apply();
    QTEST(t->Characters(), "characters");
    QCOMPARE(t->CharTable(), table);
    QVERIFY(!f.page->changed());
    // Read back, the page shows the same.
    f.select({t});
    QCOMPARE(f.boxes(), boxes);
    QCOMPARE(f.option(), option);
}

void tst_slxTextChars::allCharacters()
{
    Fixture f;
    slxText *t = f.field(0);
    f.select({t});
    QCOMPARE(f.boxes(), 0);
    QCOMPARE(f.option(), 1);
    f.all()->click();
    QCOMPARE(f.boxes(), 0x1F);
    QCOMPARE(f.option(), 0);
    QVERIFY(f.page->changed());
    f.page->apply();
    // 0x1F for the five boxes plus 0x20 for Si.
    QCOMPARE(t->Characters(), 0x3F);

    // Already all set: the button still marks the page changed.
    f.select({t});
    QVERIFY(!f.page->changed());
    // No box or option changes state with this click, so the flag cannot come from them: the
    // button has to raise it itself.
    f.all()->click();
    QVERIFY(f.page->changed());
}

void tst_slxTextChars::appliesToEverySelectedField()
{
    Fixture f;
    slxText *a = f.field(0x1E, QStringLiteral("a"));
    slxText *b = f.field(63, QStringLiteral("b"));
    slxText *c = f.field(8, QStringLiteral("c"));
    // This control is no slxText and stands between the fields on purpose: the page has to pass
    // over it and still reach `b` and `c`.
    auto *other = new QLineEdit(f.host.controls);
    f.select({a, other, b, c});
    // The first field is read.
    QCOMPARE(f.boxes(), 0x1E);
    QCOMPARE(f.option(), 1);
    QCOMPARE(f.table()->text(), QStringLiteral("a"));
    f.choose(0x0A, 2);
    retype(f.table(), QStringLiteral("-"));
    f.page->apply();
    // 0x02 + 0x08 for the boxes and 0x40 for Lista give 0x4A. The three fields started from
    // different values, so all of them had to be written.
    for (slxText *t : {a, b, c}) {
        QCOMPARE(t->Characters(), 0x4A);
        QCOMPARE(t->CharTable(), QStringLiteral("-"));
    }
    // A field deleted after the selection change is left out.
    delete b;
    // There is no new selection here: apply() works on the list kept from the earlier one, in
    // which `b` no longer exists.
    f.choose(0x08, 1);
    f.page->apply();
    QCOMPARE(a->Characters(), 0x08);
    QCOMPARE(c->Characters(), 0x08);
}

void tst_slxTextChars::changedFlag()
{
    Fixture f;
    slxText *t = f.field(63);
    f.select({t});
    // Created after the first selection, so that whatever loading signalled is not counted below.
    QSignalSpy spy(f.page, &propPage::changedChanged);
    f.box(3)->click();
    QVERIFY(f.page->changed());
    f.select({t});
    QVERIFY(!f.page->changed());
    f.opt(2)->click();
    QVERIFY(f.page->changed());
    f.page->apply();
    QVERIFY(!f.page->changed());
    QTest::keyClicks(f.table(), QStringLiteral("x"));
    QVERIFY(f.page->changed());
    // One signal for each turn of the flag: box 3 on, selection off, option 2 on, apply() off, the
    // typed "x" on.
    QCOMPARE(spy.count(), 5);
}

QTEST_MAIN(tst_slxTextChars)
#include "tst_slxTextChars.moc"
