// The page "Dati" of the entry field: the fifteen data settings read from the
// first field and written into every selected field.
#include <QtTest>
#include "pagesTestUtil.h"
#include "pageBox.h"
#include "slxText.h"
#include "slxTextData.h"

using namespace pagesTest;

namespace {

// Reaches the page's controls by object name and number. The boxes slt0 to slt4 are length,
// display mask, integer digits, decimals and data field; chk0 to chk4 are negatives, thousands
// separator, spaces when zero, auto tab and locked. select() must come before any edit meant for a
// field, since it reloads the page.
struct Fixture {
    slxTextData *page = new slxTextData;
    PageHost host{page};
    QComboBox *list(const char *name) const { return named<QComboBox>(page, QString::fromLatin1(name)); }
    pageBox *slt(int i) const { return named<pageBox>(page, QStringLiteral("slt%1").arg(i)); }
    QCheckBox *chk(int i) const { return named<QCheckBox>(page, QStringLiteral("chk%1").arg(i)); }
    void select(QList<QWidget *> controls) { page->selectionChanged(controls); }
    slxText *field() { return new slxText(host.controls); }
};

// The fifteen settings of a field, in the page's order of writing.
QVariantList settingsOf(const slxText *t)
{
    // The position in this list is what ties a setting to its expected value in
    // appliesTheFifteenToEverySelectedField(), so both lists have to change together.
    return {t->ControlType(), t->Alignment(),   t->MultiLine(),       t->ScrollBars(),  t->DateFormat(),
            t->MaxLength(),   t->DisplayMask(), t->IntDigits(),       t->DecDigits(),   t->Field(),
            t->NegativeNumbers(), t->ShowThouSep(), t->ShowZero(), t->AutoTab(), t->Locked()};
}

} // namespace

class tst_slxTextData : public QObject {
    Q_OBJECT
private slots:
    void captionsAndLists();
    void readsTheFirstField();
    void appliesTheFifteenToEverySelectedField();
    void typeIsWrittenBeforeDecimals();
    void everySettingGoesThroughTheHostAsAProperty();
    void numericBoxes_data();
    void numericBoxes();
    void emptyNumericBoxesBecomeZero();
    void spacesWhenZero();
    void unknownListValuesKept();
    void changedFlag();
};

void tst_slxTextData::captionsAndLists()
{
    Fixture f;
    QCOMPARE(f.page->caption(), QStringLiteral("Dati"));
    // The position of an entry is the number stored in the field: "Decimale" is entry 3 and
    // ControlType 3. Reordering a list would change the meaning of the saved values; the same
    // holds for the four lists below.
    QCOMPARE(items(f.list("cmbType")), QStringList({"Testo", "Data", "Intero", "Decimale", "Valuta"}));
    QCOMPARE(items(f.list("cmbAlign")), QStringList({"a sinistra", "a destra", "al centro"}));
    QCOMPARE(items(f.list("cmbMulti")), QStringList({"No", "Invio nuovo campo", "Invio nuova riga"}));
    QCOMPARE(items(f.list("cmbScroll")), QStringList({"No", "Orizzontale", "Verticale", "Entrambe"}));
    QCOMPARE(items(f.list("cmbData")), QStringList({"Data corta", "Data media", "Data lunga"}));
    const QStringList shown = pagesTest::captions(f.page);
    for (const char *c : {"Tipo controllo:", "Allinea:", "Testo", "Multiriga:", "Scrollbars:", "Data", "Formato:",
                          "Lunghezza:", "Disp. mask:", "Numerico", "Interi:", "Decimali:", "DataField:"})
        QVERIFY2(shown.contains(QString::fromUtf8(c)), c);
    const QStringList checks = {"Negativi", "Sep. migliaia", "Spazi se zero", "Auto tab.", "Bloccato"};
    for (int i = 0; i < 5; ++i) QCOMPARE(f.chk(i)->text(), checks[i]);
}

void tst_slxTextData::readsTheFirstField()
{
    Fixture f;
    slxText *t = f.field();
    // The type goes first because it acts on the decimals: an Intero field has 0 and a Valuta
    // field is forced to 2, while Decimale keeps the 3 set further down.
    t->setControlType(3);
    t->setAlignment(1);
    t->setMultiLine(2);
    t->setScrollBars(3);
    t->setDateFormat(2);
    t->setMaxLength(12);
    t->setDisplayMask(QStringLiteral(">"));
    t->setIntDigits(7);
    t->setDecDigits(3);
    t->setField(QStringLiteral("Quantita"));
    t->setNegativeNumbers(true);
    t->setShowThouSep(false);
    t->setShowZero(false);
    t->setAutoTab(false);
    t->setLocked(true);
    // Left with its defaults, so that a page reading the wrong field of the selection would show 0
    // for the length instead of 12.
    slxText *second = f.field();
    // Raised by hand, so that the check after the reading proves that the selection clears the
    // flag and not merely that it was never set.
    f.page->setChanged(true);
    f.select({t, second});
    QCOMPARE(f.list("cmbType")->currentText(), QStringLiteral("Decimale"));
    QCOMPARE(f.list("cmbAlign")->currentText(), QStringLiteral("a destra"));
    QCOMPARE(f.list("cmbMulti")->currentText(), QStringLiteral("Invio nuova riga"));
    QCOMPARE(f.list("cmbScroll")->currentText(), QStringLiteral("Entrambe"));
    QCOMPARE(f.list("cmbData")->currentText(), QStringLiteral("Data lunga"));
    QCOMPARE(f.slt(0)->text(), QStringLiteral("12"));
    QCOMPARE(f.slt(1)->text(), QStringLiteral(">"));
    QCOMPARE(f.slt(2)->text(), QStringLiteral("7"));
    QCOMPARE(f.slt(3)->text(), QStringLiteral("3"));
    QCOMPARE(f.slt(4)->text(), QStringLiteral("Quantita"));
    QVERIFY(f.chk(0)->isChecked());
    QVERIFY(!f.chk(1)->isChecked());
    QVERIFY(f.chk(2)->isChecked()); // ShowZero False: spaces when zero
    QVERIFY(!f.chk(3)->isChecked());
    QVERIFY(f.chk(4)->isChecked());
    QVERIFY(!f.page->changed());

    // A new field: the defaults.
    f.select({second, t});
    // The selection now has `second` in front, and nothing of what `t` showed may remain.
    QCOMPARE(f.list("cmbType")->currentText(), QStringLiteral("Testo"));
    QCOMPARE(f.slt(0)->text(), QStringLiteral("0"));
    QCOMPARE(f.slt(2)->text(), QStringLiteral("5"));
    QCOMPARE(f.slt(3)->text(), QStringLiteral("2"));
    QVERIFY(!f.chk(0)->isChecked());
    QVERIFY(f.chk(1)->isChecked());
    // This box is the reverse of ShowZero: a new field shows its zeros, so the box is empty.
    QVERIFY(!f.chk(2)->isChecked());
    QVERIFY(f.chk(3)->isChecked());
    QVERIFY(!f.chk(4)->isChecked());
}

void tst_slxTextData::appliesTheFifteenToEverySelectedField()
{
    Fixture f;
    slxText *a = f.field();
    slxText *b = f.field();
    slxText *c = f.field();
    // `b` and `c` start with settings of their own, which the page does not show because it reads
    // `a`. apply() has to overwrite them with the page's values.
    b->setControlType(1);
    b->setField(QStringLiteral("dataNascita"));
    c->setControlType(4);
    c->setLocked(true);
    f.select({a, b, c});
    f.list("cmbType")->setCurrentIndex(3);
    f.list("cmbAlign")->setCurrentIndex(2);
    f.list("cmbMulti")->setCurrentIndex(1);
    f.list("cmbScroll")->setCurrentIndex(2);
    f.list("cmbData")->setCurrentIndex(1);
    retype(f.slt(0), QStringLiteral("40"));
    retype(f.slt(1), QStringLiteral("@@"));
    retype(f.slt(2), QStringLiteral("7"));
    retype(f.slt(3), QStringLiteral("3"));
    retype(f.slt(4), QStringLiteral("Qta"));
    // Clicks toggle what was read from `a`, a new field, where boxes 1 and 3 start ticked and the
    // others empty.
    f.chk(0)->click(); // Negativi on
    f.chk(1)->click(); // Sep. migliaia off
    f.chk(2)->click(); // Spazi se zero on
    f.chk(3)->click(); // Auto tab. off
    f.chk(4)->click(); // Bloccato on
    QVERIFY(f.page->changed());
    f.page->apply();
    QVERIFY(!f.page->changed());

    // Same order as settingsOf(). The thirteenth value, ShowZero, is false because "Spazi se zero"
    // is ticked.
    const QVariantList expected = {3, 2, 1, 2, 1, 40, QStringLiteral("@@"), 7, 3, QStringLiteral("Qta"),
                                   true, false, false, false, true};
    for (slxText *t : {a, b, c}) QCOMPARE(settingsOf(t), expected);
    // The settings took effect on the fields themselves.
    QVERIFY(a->multiLineBox() && a->multiLineBox()->isReadOnly());
    QCOMPARE(a->value().toDouble(), 0.0);
}

void tst_slxTextData::typeIsWrittenBeforeDecimals()
{
    // An Intero field refuses decimals: the type must change first.
    Fixture f;
    slxText *t = f.field();
    t->setControlType(2);
    QCOMPARE(t->DecDigits(), 0);
    f.select({t});
    f.list("cmbType")->setCurrentIndex(3);
    retype(f.slt(3), QStringLiteral("3"));
    f.page->apply();
    QCOMPARE(t->ControlType(), 3);
    // In the reverse order the 3 would reach a field that is still Intero, be refused, and this
    // would read 0.
    QCOMPARE(t->DecDigits(), 3);
    // Back to Valuta: the decimals are forced to 2, whatever the box says.
    f.list("cmbType")->setCurrentIndex(4);
    retype(f.slt(3), QStringLiteral("4"));
    f.page->apply();
    QCOMPARE(t->ControlType(), 4);
    QCOMPARE(t->DecDigits(), 2);
}

void tst_slxTextData::numericBoxes_data()
{
    // The number of the box in Fixture::slt(): 0, 2 and 3 are the numeric ones.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Unwanted characters are dropped one by one and the rest goes on: "1", then "2" after the
    // letter, makes "12".
    QTest::newRow("Lunghezza: letters ignored") << 0 << "1a2b" << "12";
    QTest::newRow("Lunghezza: four digits at most") << 0 << "123456" << "1234";
    QTest::newRow("Interi: two digits at most") << 2 << "987" << "98";
    QTest::newRow("Interi: letters ignored") << 2 << "x5" << "5";
    QTest::newRow("Decimali: one digit at most") << 3 << "34" << "3";
    // The box stays empty here, since the focus has not left it; the 0 that then fills it is
    // tested in emptyNumericBoxesBecomeZero().
    QTest::newRow("Decimali: signs ignored") << 3 << "-," << "";
}

void tst_slxTextData::numericBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    Fixture f;
    f.select({f.field()});
    retype(f.slt(box), typed);
    QTEST(f.slt(box)->text(), "shown");
}

void tst_slxTextData::emptyNumericBoxesBecomeZero()
{
    Fixture f;
    // A widget has the focus only in an active window, and the whole test hangs on the focus
    // entering and leaving the boxes.
    f.host.showActive();
    slxText *t = f.field();
    // With Decimale the 0 read at the end comes from the box; Intero would give 0 by itself and
    // Valuta would force 2.
    t->setControlType(3);
    // A new field already has length 0, which would let the last checks pass without anything
    // being written.
    t->setMaxLength(10);
    f.select({t});
    for (int i : {0, 2, 3}) {
        f.slt(i)->setFocus();
        QVERIFY(f.slt(i)->hasFocus());
        // Entering a box selects its whole text, so that the first key typed replaces the old
        // number.
        QCOMPARE(f.slt(i)->selectedText(), f.slt(i)->text());
        retype(f.slt(i), QString());
        // Moving the focus away is what turns the empty text into "0"; the text box slt4 serves
        // only as somewhere to go.
        f.slt(4)->setFocus();
        QCOMPARE(f.slt(i)->text(), QStringLiteral("0"));
    }
    f.page->apply();
    QCOMPARE(t->MaxLength(), 0);
    QCOMPARE(t->IntDigits(), 0);
    QCOMPARE(t->DecDigits(), 0);
}

void tst_slxTextData::spacesWhenZero()
{
    // "Spazi se zero": a number field that shows nothing for 0, ShowZero False.
    Fixture f;
    f.host.showActive();
    slxText *t = f.field();
    t->setControlType(2);
    t->setValue(Value(0));
    f.select({t});
    QVERIFY(t->ShowZero());
    QVERIFY(!f.chk(2)->isChecked());
    f.chk(2)->click();
    f.page->apply();
    QVERIFY(!t->ShowZero());
    // The value was not set again: changing ShowZero alone has to refresh the text shown.
    QCOMPARE(t->Text(), QString());
    f.chk(2)->click();
    f.page->apply();
    QVERIFY(t->ShowZero());
    QCOMPARE(t->Text(), QStringLiteral("0"));
}

void tst_slxTextData::unknownListValuesKept()
{
    Fixture f;
    slxText *t = f.field();
    // Both numbers lie outside the lists: the scroll bars have entries 0 to 3, the multiline
    // setting 0 to 2.
    t->setScrollBars(5);
    t->setMultiLine(7);
    slxText *other = f.field();
    f.select({t, other});
    // With no entry to match, the list shows none. The page has to remember the number it read,
    // because writing the index back would store -1.
    QCOMPARE(f.list("cmbScroll")->currentIndex(), -1);
    QCOMPARE(f.list("cmbMulti")->currentIndex(), -1);
    f.chk(4)->click();
    f.page->apply();
    // `other` receives 5 and 7 as well: the remembered values are applied like any other setting
    // of the first field.
    for (slxText *x : {t, other}) {
        QCOMPARE(x->ScrollBars(), 5);
        QCOMPARE(x->MultiLine(), 7);
        QVERIFY(x->Locked());
    }
}

void tst_slxTextData::changedFlag()
{
    Fixture f;
    slxText *t = f.field();
    f.select({t});
    QVERIFY(!f.page->changed());
    f.list("cmbAlign")->setCurrentIndex(1);
    QVERIFY(f.page->changed());
    f.select({t});
    QVERIFY(!f.page->changed());
    // A list, a text box and a check box are tried in turn, with a selection between them to lower
    // the flag, so that each kind must raise it by itself.
    QTest::keyClicks(f.slt(1), QStringLiteral("#"));
    QVERIFY(f.page->changed());
    f.select({t});
    f.chk(3)->click();
    QVERIFY(f.page->changed());
    // Letters typed into a numeric box change nothing.
    f.select({t});
    QTest::keyClicks(f.slt(2), QStringLiteral("ab"));
    QVERIFY(!f.page->changed());
}

// In Qt Designer the writes go through the form's cursor (saved in the form file,
// undoable), which takes only Qt properties: each of the fifteen settings, and the
// two of the "Caratteri" page, must be one.
void tst_slxTextData::everySettingGoesThroughTheHostAsAProperty()
{
    Fixture f;
    slxText *t = f.field();
    f.select({t});
    QStringList written;
    // Takes the place of the form's cursor: apply() hands it each write, and its answer tells
    // whether the property took the value.
    f.page->setPropertyWriter([&](QWidget *control, const char *name, const QVariant &value) {
        // For a name the class does not declare, setProperty() would add a dynamic property to the
        // object. Checking first keeps such a name out of `written`, and the comparison below
        // fails.
        if (control->metaObject()->indexOfProperty(name) < 0) return false;
        written << QString::fromLatin1(name);
        return control->setProperty(name, value);
    });
    f.list("cmbType")->setCurrentIndex(3);
    retype(f.slt(4), QStringLiteral("Qta"));
    f.page->apply();
    // Only the type and the data field were edited, yet all fifteen are expected: apply() writes
    // every setting, with ControlType ahead of DecDigits for the reason tested in
    // typeIsWrittenBeforeDecimals().
    QCOMPARE(written, QStringList({"ControlType", "Alignment", "MultiLine", "ScrollBars", "DateFormat",
                                   "MaxLength", "DisplayMask", "IntDigits", "DecDigits", "Field",
                                   "NegativeNumbers", "ShowThouSep", "ShowZero", "AutoTab", "Locked"}));
    QCOMPARE(t->ControlType(), 3);
    QCOMPARE(t->Field(), QStringLiteral("Qta"));
    QCOMPARE(t->property("Field").toString(), QStringLiteral("Qta"));
    // This page does not write these two, so only their existence as properties is checked.
    for (const char *name : {"Characters", "CharTable"})
        QVERIFY2(t->metaObject()->indexOfProperty(name) >= 0, name);
}

// Creates the application object the widgets need, then runs the slots. The .moc file is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(tst_slxTextData)
#include "tst_slxTextData.moc"
