/*
 * Shows the settings of the first selected slxText in five lists, five boxes and five check boxes,
 * and writes them to every selected one on apply(). The enum List indexes the combo boxes, the
 * codes read and the codes written alike, so one loop serves all the lists. readCode_ carries the
 * raw codes from selectionChanged() to apply(), for lists left without a current entry. Watched
 * widgets also change while the page fills itself, which is why the changed flag is cleared last
 * in each step.
 */
#include "slxTextData.h"
#include "pageBox.h"
#include "slxText.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The label is created without a parent and gets one when its layout is installed on a widget, so
// each result has to be put into a layout.
QLabel *labelFor(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

QStringList slxTextData::controlTypeNames()
{
    // The index goes to setControlType() as it is: "Data" writes 1, "Valuta" 4. Reordering these
    // names, or inserting one before the end, would change what existing fields show and what is
    // written.
    return {QStringLiteral("Testo"), QStringLiteral("Data"), QStringLiteral("Intero"),
            QStringLiteral("Decimale"), QStringLiteral("Valuta")};
}

QStringList slxTextData::alignmentNames()
{
    // Centred comes last, as code 2, and not between left and right.
    return {QStringLiteral("a sinistra"), QStringLiteral("a destra"), QStringLiteral("al centro")};
}

QStringList slxTextData::multiLineNames()
{
    return {QStringLiteral("No"), QStringLiteral("Invio nuovo campo"), QStringLiteral("Invio nuova riga")};
}

QStringList slxTextData::scrollBarNames()
{
    // Four entries hold the codes 0 to 3; selectionChanged() takes the limit from the list's
    // count, so a name added at the end is accepted without another change.
    return {QStringLiteral("No"), QStringLiteral("Orizzontale"), QStringLiteral("Verticale"),
            QStringLiteral("Entrambe")};
}

QStringList slxTextData::dateFormatNames()
{
    return {QStringLiteral("Data corta"), QStringLiteral("Data media"), QStringLiteral("Data lunga")};
}

slxTextData::slxTextData(QWidget *parent) : propPage(QStringLiteral("Dati"), parent)
{
    setObjectName(QStringLiteral("slxTextData"));
    // In the order of the enum List, whose last member, Lists, is the number of lists and sizes
    // the arrays.
    static const char *listNames[Lists] = {"cmbType", "cmbAlign", "cmbMulti", "cmbScroll", "cmbData"};
    for (int i = 0; i < Lists; ++i) {
        cmb_[i] = new QComboBox(this);
        cmb_[i]->setObjectName(QString::fromLatin1(listNames[i]));
    }
    for (int i = 0; i < 5; ++i) {
        slt_[i] = new pageBox(this);
        slt_[i]->setObjectName(QStringLiteral("slt%1").arg(i));
    }
    // These three boxes are the ones apply() reads with number(); boxes 1 and 4 hold text and get
    // no digit setting.
    slt_[0]->setDigits(4); // Lunghezza
    slt_[2]->setDigits(2); // Interi
    slt_[3]->setDigits(1); // Decimali
    static const char *checks[5] = {"Negativi", "Sep. migliaia", "Spazi se zero", "Auto tab.", "Bloccato"};
    for (int i = 0; i < 5; ++i) {
        chk_[i] = new QCheckBox(QString::fromUtf8(checks[i]), this);
        chk_[i]->setObjectName(QStringLiteral("chk%1").arg(i));
    }

    // Fixed lists.
    cmb_[Type]->addItems(controlTypeNames());
    // Adding entries to an empty combo box makes the first one current, so each list stands at 0
    // until a field is read.
    cmb_[Align]->addItems(alignmentNames());
    cmb_[Multi]->addItems(multiLineNames());
    cmb_[Scroll]->addItems(scrollBarNames());
    cmb_[DateFmt]->addItems(dateFormatNames());

    // Layout.
    auto *top = new QGridLayout;
    top->addWidget(labelFor(QStringLiteral("Tipo controllo:"), cmb_[Type]), 0, 0);
    top->addWidget(cmb_[Type], 0, 1);
    top->addWidget(labelFor(QStringLiteral("Allinea:"), cmb_[Align]), 0, 2);
    top->addWidget(cmb_[Align], 0, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    auto *text = new QGroupBox(QStringLiteral("Testo"), this);
    text->setObjectName(QStringLiteral("fraTesto"));
    auto *tg = new QGridLayout(text);
    tg->addWidget(labelFor(QStringLiteral("Multiriga:"), cmb_[Multi]), 0, 0);
    tg->addWidget(cmb_[Multi], 0, 1);
    tg->addWidget(labelFor(QStringLiteral("Scrollbars:"), cmb_[Scroll]), 1, 0);
    tg->addWidget(cmb_[Scroll], 1, 1);
    tg->addWidget(labelFor(QStringLiteral("Lunghezza:"), slt_[0]), 2, 0);
    tg->addWidget(slt_[0], 2, 1, Qt::AlignLeft);
    tg->addWidget(labelFor(QStringLiteral("Disp. mask:"), slt_[1]), 3, 0);
    tg->addWidget(slt_[1], 3, 1);
    tg->setColumnStretch(1, 1);
    // The empty row 4 takes the spare height and keeps the four rows above it together at the top.
    tg->setRowStretch(4, 1);

    auto *date = new QGroupBox(QStringLiteral("Data"), this);
    date->setObjectName(QStringLiteral("fraData"));
    auto *dg = new QGridLayout(date);
    dg->addWidget(labelFor(QStringLiteral("Formato:"), cmb_[DateFmt]), 0, 0);
    dg->addWidget(cmb_[DateFmt], 0, 1);
    dg->setColumnStretch(1, 1);

    auto *num = new QGroupBox(QStringLiteral("Numerico"), this);
    num->setObjectName(QStringLiteral("fraNumerico"));
    auto *ng = new QGridLayout(num);
    ng->addWidget(labelFor(QStringLiteral("Interi:"), slt_[2]), 0, 0);
    ng->addWidget(slt_[2], 0, 1);
    ng->addWidget(labelFor(QStringLiteral("Decimali:"), slt_[3]), 0, 2);
    ng->addWidget(slt_[3], 0, 3);
    ng->addWidget(chk_[0], 1, 0, 1, 4);
    ng->addWidget(chk_[1], 2, 0, 1, 4);
    ng->addWidget(chk_[2], 3, 0, 1, 4);
    // The check boxes span columns 0 to 3; the empty column 4 takes the spare width, so the two
    // narrow number boxes stay beside their labels.
    ng->setColumnStretch(4, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(date);
    right->addWidget(num);
    auto *frames = new QHBoxLayout;
    frames->addWidget(text, 1);
    frames->addLayout(right, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(labelFor(QStringLiteral("DataField:"), slt_[4]));
    bottom->addWidget(slt_[4], 1);
    bottom->addSpacing(12);
    bottom->addWidget(chk_[3]);
    bottom->addWidget(chk_[4]);

    // Measured in the page's font: five digits plus 12 pixels, which leaves room for the longest
    // number here, the four digits of box 0.
    const int numWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    slt_[0]->setFixedWidth(numWidth);
    slt_[2]->setFixedWidth(numWidth);
    slt_[3]->setFixedWidth(numWidth);

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(frames);
    v->addLayout(bottom);
    v->addStretch(1);

    // Left alone, the Tab key would follow the order of creation: all lists, then all boxes, then
    // all check boxes. This array follows the layout instead, so box 4 comes after the numeric
    // check boxes. The pairs are linked from front to back, each call placing a widget behind the
    // one already placed.
    QWidget *order[] = {cmb_[Type], cmb_[Align], cmb_[Multi], cmb_[Scroll], slt_[0], slt_[1], cmb_[DateFmt],
                        slt_[2], slt_[3], chk_[0], chk_[1], chk_[2], slt_[4], chk_[3], chk_[4]};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Watching starts after the lists are filled, so the entries they select by themselves are not
    // taken as edits.
    for (QComboBox *c : cmb_) watch(c);
    for (pageBox *b : slt_) watch(b);
    for (QCheckBox *c : chk_) watch(c);
    setChanged(false);
}

void slxTextData::selectionChanged(const QList<QWidget *> &controls)
{
    keepSelection(controls);
    // With no slxText selected, the fields and readCode_ keep their earlier contents.
    if (slxText *t = firstSelected<slxText>()) {
        // The order must match the enum List, since position i goes to cmb_[i] and readCode_[i].
        const int codes[Lists] = {t->ControlType(), t->Alignment(), t->MultiLine(), t->ScrollBars(),
                                  t->DateFormat()};
        for (int i = 0; i < Lists; ++i) {
            readCode_[i] = codes[i];
            // Alignment 2 selects "al centro"; 3 equals the list's count, so the index becomes -1
            // and the combo box shows nothing.
            cmb_[i]->setCurrentIndex(codes[i] >= 0 && codes[i] < cmb_[i]->count() ? codes[i] : -1);
        }
        slt_[0]->setValueText(QString::number(t->MaxLength()));
        slt_[1]->setValueText(t->DisplayMask());
        slt_[2]->setValueText(QString::number(t->IntDigits()));
        slt_[3]->setValueText(QString::number(t->DecDigits()));
        slt_[4]->setValueText(t->Field());
        chk_[0]->setChecked(t->NegativeNumbers());
        chk_[1]->setChecked(t->ShowThouSep());
        chk_[2]->setChecked(!t->ShowZero());
        chk_[3]->setChecked(t->AutoTab());
        chk_[4]->setChecked(t->Locked());
    }
    setChanged(false);
}

void slxTextData::apply()
{
    int codes[Lists];
    // An index of -1 means the user chose nothing in place of a code the list does not hold.
    // ScrollBars read as 5 is written as 5 again, but as 2 once "Verticale" is chosen.
    for (int i = 0; i < Lists; ++i) codes[i] = cmb_[i]->currentIndex() >= 0 ? cmb_[i]->currentIndex() : readCode_[i];
    const int maxLength = slt_[0]->number();
    const QString mask = slt_[1]->text();
    const int intDigits = slt_[2]->number();
    const int decDigits = slt_[3]->number();
    const QString field = slt_[4]->text();
    const bool negative = chk_[0]->isChecked();
    const bool thouSep = chk_[1]->isChecked();
    // Inverted here as it was on reading, so an untouched box writes back the ShowZero that was
    // read.
    const bool showZero = !chk_[2]->isChecked();
    const bool autoTab = chk_[3]->isChecked();
    const bool locked = chk_[4]->isChecked();

    // Each field gets the complete set, not just the settings edited, so fields that differed from
    // the first one take over its values too. The lambdas refer to the loop's t and to the locals
    // above, so they are valid only while that call of writeProperty runs.
    for (slxText *t : selectedOf<slxText>()) {
        writeProperty(t, "ControlType", codes[Type], [&] { t->setControlType(codes[Type]); });
        writeProperty(t, "Alignment", codes[Align], [&] { t->setAlignment(codes[Align]); });
        writeProperty(t, "MultiLine", codes[Multi], [&] { t->setMultiLine(codes[Multi]); });
        writeProperty(t, "ScrollBars", codes[Scroll], [&] { t->setScrollBars(codes[Scroll]); });
        writeProperty(t, "DateFormat", codes[DateFmt], [&] { t->setDateFormat(codes[DateFmt]); });
        writeProperty(t, "MaxLength", maxLength, [&] { t->setMaxLength(maxLength); });
        writeProperty(t, "DisplayMask", mask, [&] { t->setDisplayMask(mask); });
        writeProperty(t, "IntDigits", intDigits, [&] { t->setIntDigits(intDigits); });
        writeProperty(t, "DecDigits", decDigits, [&] { t->setDecDigits(decDigits); });
        writeProperty(t, "Field", field, [&] { t->setField(field); });
        writeProperty(t, "NegativeNumbers", negative, [&] { t->setNegativeNumbers(negative); });
        writeProperty(t, "ShowThouSep", thouSep, [&] { t->setShowThouSep(thouSep); });
        writeProperty(t, "ShowZero", showZero, [&] { t->setShowZero(showZero); });
        writeProperty(t, "AutoTab", autoTab, [&] { t->setAutoTab(autoTab); });
        writeProperty(t, "Locked", locked, [&] { t->setLocked(locked); });
    }
    setChanged(false);
}
