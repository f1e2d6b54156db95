/*
 * Edits the columns of the first selected grid, one column at a time. showColumn copies the
 * settings of column current_ into the fields, and apply writes the fields back into the column of
 * that number. Columns count from 1; count_ is the number of them found at the last selection
 * change, and the arrows move current_ within it. Inserting and deleting act on the grid at once,
 * without waiting for apply, and announce themselves with columnsChanged.
 */
#include "slxGridCol.h"
#include "pageBox.h"
#include "slxGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A list shows the code's entry; a code the list does not hold shows none
// (and apply keeps the code read).
void showCode(QComboBox *list, int code)
{
    // With the ten alignments, codes 0 to 9 pick an entry, while 10 or -1 leaves the list blank.
    list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1);
}

int codeOf(const QComboBox *list, int codeRead)
{
    // A code 12 read into a ten-entry list shows nothing and comes back as 12; once the user picks
    // entry 4, the result is 4.
    return list->currentIndex() >= 0 ? list->currentIndex() : codeRead;
}

QLabel *labelFor(const QString &text, QWidget *buddy)
{
    // Made without a parent: the layout it is added to places it in its frame.
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// The position in the list is the code stored in the column, so the order must stay. For codes 0
// to 8, code / 3 gives left, centre or right and code % 3 gives top, middle or bottom: 7 is 2 and
// 1, right and middle. Code 9 stands outside this scheme.
QStringList slxGridCol::alignmentNames()
{
    return {QStringLiteral("Sinistra in alto"),   QStringLiteral("Sinistra al centro"),
            QStringLiteral("Sinistra in basso"),  QStringLiteral("Centrale in alto"),
            QStringLiteral("Centrale al centro"), QStringLiteral("Centrale in basso"),
            QStringLiteral("Destra in alto"),     QStringLiteral("Destra al centro"),
            QStringLiteral("Destra in basso"),    QStringLiteral("Generale")};
}

// Here too the position is the stored code, from 0 for Stringa to 5 for Combo. A new type belongs
// at the end, or the codes already stored would change meaning.
QStringList slxGridCol::fieldTypeNames()
{
    return {QStringLiteral("Stringa"), QStringLiteral("Data"),   QStringLiteral("Intero"),
            QStringLiteral("Decimale"), QStringLiteral("Valuta"), QStringLiteral("Combo")};
}

slxGridCol::slxGridCol(QWidget *parent) : propPage(QStringLiteral("Colonne"), parent)
{
    setObjectName(QStringLiteral("slxGridCol"));

    prev_ = new QToolButton(this);
    prev_->setObjectName(QStringLiteral("slb0"));
    prev_->setArrowType(Qt::LeftArrow);
    prev_->setAccessibleName(QStringLiteral("Colonna precedente"));
    txtCol_ = new pageBox(this);
    txtCol_->setObjectName(QStringLiteral("txtCol"));
    txtCol_->setReadOnly(true);
    txtCol_->setAlignment(Qt::AlignCenter);
    next_ = new QToolButton(this);
    next_->setObjectName(QStringLiteral("slb1"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAccessibleName(QStringLiteral("Colonna successiva"));
    ins_ = new QPushButton(QStringLiteral("Inserisci colonna"), this);
    ins_->setObjectName(QStringLiteral("slb2"));
    del_ = new QPushButton(QStringLiteral("Elimina colonna"), this);
    del_->setObjectName(QStringLiteral("slb3"));
    // In a dialog, Enter belongs to the dialog's own buttons.
    ins_->setAutoDefault(false);
    del_->setAutoDefault(false);

    // showColumn and apply rely on these indexes: 0 caption, 1 width, 2 field name, 3 mask, 4
    // length, 5 decimals. The lists are 0 caption alignment, 1 type, 2 field alignment, and
    // readCode_ uses the same three indexes.
    for (int i = 0; i < 6; ++i) {
        slt_[i] = new pageBox(this);
        slt_[i]->setObjectName(QStringLiteral("slt%1").arg(i));
    }
    slt_[1]->setDigits(4); // Larghezza
    slt_[4]->setDigits(4); // Lunghezza
    slt_[5]->setDigits(2); // Decimali
    for (int i = 0; i < 3; ++i) {
        cmb_[i] = new QComboBox(this);
        cmb_[i]->setObjectName(QStringLiteral("cmb%1").arg(i));
    }
    chk_[0] = new QCheckBox(QStringLiteral("Visibile"), this);
    chk_[1] = new QCheckBox(QStringLiteral("Editabile"), this);
    for (int i = 0; i < 2; ++i) chk_[i]->setObjectName(QStringLiteral("chk%1").arg(i));

    // Fixed lists: the alignments twice, the value types once.
    cmb_[0]->addItems(alignmentNames());
    cmb_[1]->addItems(fieldTypeNames());
    cmb_[2]->addItems(alignmentNames());

    // Layout: the navigator and the two buttons, then the two frames.
    auto *top = new QHBoxLayout;
    top->addWidget(prev_);
    top->addWidget(txtCol_, 1);
    top->addWidget(next_);
    top->addSpacing(12);
    top->addWidget(ins_);
    top->addWidget(del_);

    auto *head = new QGroupBox(QStringLiteral("Intestazione"), this);
    head->setObjectName(QStringLiteral("fraIntestazione"));
    auto *hg = new QGridLayout(head);
    hg->addWidget(labelFor(QStringLiteral("Intestazione"), slt_[0]), 0, 0);
    hg->addWidget(slt_[0], 0, 1, 1, 4);
    hg->addWidget(labelFor(QStringLiteral("Allineamento"), cmb_[0]), 1, 0);
    hg->addWidget(cmb_[0], 1, 1);
    hg->addWidget(labelFor(QStringLiteral("Larghezza"), slt_[1]), 1, 2);
    hg->addWidget(slt_[1], 1, 3);
    hg->addWidget(chk_[0], 1, 4);
    hg->setColumnStretch(1, 1);

    auto *data = new QGroupBox(QStringLiteral("Dati"), this);
    data->setObjectName(QStringLiteral("fraDati"));
    auto *dg = new QGridLayout(data);
    dg->addWidget(labelFor(QStringLiteral("Campo"), slt_[2]), 0, 0);
    dg->addWidget(slt_[2], 0, 1);
    dg->addWidget(labelFor(QStringLiteral("Tipo"), cmb_[1]), 0, 2);
    dg->addWidget(cmb_[1], 0, 3, 1, 2);
    dg->addWidget(labelFor(QStringLiteral("Allineamento"), cmb_[2]), 1, 0);
    dg->addWidget(cmb_[2], 1, 1);
    dg->addWidget(labelFor(QStringLiteral("Mask"), slt_[3]), 1, 2);
    dg->addWidget(slt_[3], 1, 3, 1, 2);
    dg->addWidget(labelFor(QStringLiteral("Lunghezza"), slt_[4]), 2, 0);
    auto *lens = new QHBoxLayout;
    lens->addWidget(slt_[4]);
    lens->addSpacing(12);
    lens->addWidget(labelFor(QStringLiteral("Decimali"), slt_[5]));
    lens->addWidget(slt_[5]);
    lens->addStretch(1);
    dg->addLayout(lens, 2, 1);
    dg->addWidget(chk_[1], 2, 3, 1, 2);
    dg->setColumnStretch(1, 1);
    dg->setColumnStretch(3, 1);

    // Room for five digits, one more than the longest limit set above.
    const int numWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    slt_[1]->setFixedWidth(numWidth);
    slt_[4]->setFixedWidth(numWidth);
    slt_[5]->setFixedWidth(numWidth);

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(head);
    v->addWidget(data);
    v->addStretch(1);

    // Tab order: the page's order.
    QWidget *order[] = {prev_, txtCol_, next_, ins_, del_, slt_[0], cmb_[0], slt_[1], chk_[0],
                        slt_[2], cmb_[1], cmb_[2], slt_[3], slt_[4], slt_[5], chk_[1]};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    for (pageBox *b : slt_) watch(b);
    for (QComboBox *c : cmb_) watch(c);
    for (QCheckBox *c : chk_) watch(c);
    connect(prev_, &QToolButton::clicked, this, &slxGridCol::previousColumn);
    connect(next_, &QToolButton::clicked, this, &slxGridCol::nextColumn);
    connect(ins_, &QPushButton::clicked, this, &slxGridCol::insertColumn);
    connect(del_, &QPushButton::clicked, this, &slxGridCol::deleteColumn);

    // Nothing is selected yet, so the page starts with default values and its fields and buttons
    // disabled. It comes after the connections because it also clears the changed flag that
    // filling the fields may set.
    showColumn();
}

void slxGridCol::selectionChanged(const QList<QWidget *> &controls)
{
    keepSelection(controls);
    slxGrid *grid = firstSelected<slxGrid>();
    count_ = grid ? grid->Cols() : 0;
    // The column number survives a change of grid when it fits: from column 5, a grid of 8 columns
    // opens at 5, one of 3 at 1. Without a grid count_ is 0 and current_ falls back to 1.
    if (count_ < current_) current_ = 1;
    showColumn();
}

void slxGridCol::showColumn()
{
    slxGrid *grid = firstSelected<slxGrid>();
    const gridColumn *col = nullptr;
    if (grid) {
        grid->setCol(current_);
        col = grid->ColumnHeader(current_);
    }
    // Stands in when there is no grid or no such column, so the same lines fill the fields with a
    // new column's defaults.
    const gridColumn blank;
    const gridColumn &c = col ? *col : blank;
    // The caption does not come from blank: without a column the box is empty, whatever caption a
    // new gridColumn has.
    slt_[0]->setValueText(col ? c.Caption : QString());
    // Keeps the code as read, since the list cannot give back one it has no entry for.
    readCode_[0] = c.CaptionAlign;
    showCode(cmb_[0], c.CaptionAlign);
    slt_[1]->setValueText(QString::number(c.Width));
    chk_[0]->setChecked(c.Visible);
    slt_[2]->setValueText(c.FieldName);
    readCode_[1] = c.FieldType;
    showCode(cmb_[1], c.FieldType);
    readCode_[2] = c.FieldAlign;
    showCode(cmb_[2], c.FieldAlign);
    slt_[3]->setValueText(c.FieldFormat);
    slt_[4]->setValueText(QString::number(c.FieldLen));
    slt_[5]->setValueText(QString::number(c.FieldDec));
    chk_[1]->setChecked(c.Editable);

    txtCol_->setText(QStringLiteral("Colonna %1 di %2").arg(current_).arg(count_));
    prev_->setEnabled(grid && current_ > 1);
    next_->setEnabled(grid && current_ < count_);
    ins_->setEnabled(grid != nullptr);
    del_->setEnabled(grid && count_ > 1);
    for (QWidget *w : std::initializer_list<QWidget *>{slt_[0], slt_[1], slt_[2], slt_[3], slt_[4], slt_[5],
                                                       cmb_[0], cmb_[1], cmb_[2], chk_[0], chk_[1]})
        w->setEnabled(col != nullptr);
    // Must stay last: the setters above fire the watched signals, which mark the page as changed.
    setChanged(false);
}

// Moves without applying: showColumn refills the fields from the new column and clears the changed
// flag, so edits not applied before the move are dropped. nextColumn does the same.
void slxGridCol::previousColumn()
{
    if (current_ <= 1) return;
    --current_;
    showColumn();
}

void slxGridCol::nextColumn()
{
    if (current_ >= count_) return;
    ++current_;
    showColumn();
}

void slxGridCol::insertColumn()
{
    slxGrid *grid = firstSelected<slxGrid>();
    if (!grid) return;
    // The new empty column lands after the one shown and becomes current.
    ++current_;
    // Only current_ moves here; count_ and the fields are read again by selectionChanged. With
    // column 2 shown, the new one is number 3.
    grid->InsColumn(current_);
    emit columnsChanged(grid);
}

void slxGridCol::deleteColumn()
{
    slxGrid *grid = firstSelected<slxGrid>();
    // Asks the grid rather than count_, which dates from the last selection change, and leaves it
    // at least one column.
    if (!grid || grid->Cols() <= 1) return;
    // current_ keeps its number. After column 4 of 4 goes, the next selectionChanged finds 3
    // columns and returns to column 1.
    grid->delColumn(current_);
    emit columnsChanged(grid);
}

// Writes into the first selected grid only, even when several are selected, and directly into the
// column's record rather than through writeProperty.
void slxGridCol::apply()
{
    slxGrid *grid = firstSelected<slxGrid>();
    gridColumn *col = grid ? grid->ColumnHeader(current_) : nullptr;
    if (col) {
        col->Caption = slt_[0]->text();
        col->CaptionAlign = codeOf(cmb_[0], readCode_[0]);
        // An empty box gives 0, as does text that is no whole number of up to nine digits.
        col->Width = slt_[1]->number();
        col->Visible = chk_[0]->isChecked();
        col->FieldName = slt_[2]->text();
        col->FieldType = codeOf(cmb_[1], readCode_[1]);
        col->FieldAlign = codeOf(cmb_[2], readCode_[2]);
        col->FieldFormat = slt_[3]->text();
        col->FieldLen = slt_[4]->number();
        col->FieldDec = slt_[5]->number();
        col->Editable = chk_[1]->isChecked();
        // Comes after all the assignments, so that the grid is handed the finished record.
        grid->RefreshColumn(current_, *col);
    }
    // Cleared even when there was no column to write to.
    setChanged(false);
}
