// The dialog that hosts a property page: Apply follows the changed flag, OK
// applies pending changes, Cancel applies nothing.
#include <QtTest>
#include <QPushButton>
#include "pagesTestUtil.h"
#include "propPageDialog.h"
#include "slxText.h"
#include "slxTextChars.h"

using namespace pagesTest;

// Drives a propPageDialog around a slxTextChars page through its buttons and checks what reaches
// the edited slxText. Every test builds its own Fixture, so it starts from characters 0x08 with
// nothing pending. An edit goes from a check box to the page and reaches the field only through
// Apply or OK; the applied signal tells whether a write took place.
class tst_propPageDialog : public QObject {
    Q_OBJECT
private slots:
    void applyFollowsTheChangedFlag();
    void okAppliesAndCloses();
    void okWithoutChangesWritesNothing();
    void cancelWritesNothing();
};

namespace {
struct Fixture {
    QWidget form;
    slxText *field = new slxText(&form);
    slxTextChars *page = new slxTextChars;
    // The dialog is built from page, and members are initialised in declared order, so page has to
    // stand before it.
    propPageDialog dialog{page};
    QCheckBox *box(int i) const { return named<QCheckBox>(page, QStringLiteral("chkChars%1").arg(i)); }
    Fixture()
    {
        field->setCharacters(0x08);
        page->selectionChanged({field});
        dialog.show();
    }
};
} // namespace

void tst_propPageDialog::applyFollowsTheChangedFlag()
{
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Caratteri"));
    QVERIFY(!f.dialog.applyButton()->isEnabled());
    QSignalSpy applied(&f.dialog, &propPageDialog::applied);
    f.box(1)->click();
    QVERIFY(f.dialog.applyButton()->isEnabled());
    f.dialog.applyButton()->click();
    QCOMPARE(applied.count(), 1);
    // Box 1 is bit 1: 0x08 | 0x02 = 0x0A, so the bit already set is kept.
    QCOMPARE(f.field->Characters(), 0x0A);
    QVERIFY(!f.dialog.applyButton()->isEnabled());
    QVERIFY(f.dialog.isVisible());
}

void tst_propPageDialog::okAppliesAndCloses()
{
    Fixture f;
    f.box(4)->click();
    f.dialog.okButton()->click();
    QCOMPARE(f.field->Characters(), 0x18);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
}

void tst_propPageDialog::okWithoutChangesWritesNothing()
{
    Fixture f;
    QSignalSpy applied(&f.dialog, &propPageDialog::applied);
    // An OK that wrote the state the page had read would put 0x08 back over this value.
    f.field->setCharacters(0x02); // changed behind the page's back
    f.dialog.okButton()->click();
    QCOMPARE(applied.count(), 0);
    QCOMPARE(f.field->Characters(), 0x02);
}

void tst_propPageDialog::cancelWritesNothing()
{
    Fixture f;
    f.box(0)->click();
    f.dialog.cancelButton()->click();
    QCOMPARE(f.field->Characters(), 0x08);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_propPageDialog)
#include "tst_propPageDialog.moc"
