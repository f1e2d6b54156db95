/*
 * Translates a bit set of accepted characters into five check boxes and three exclusive options,
 * and back again. Selecting controls fills the page from the first slxText among them, while
 * apply() rebuilds the number through characters() and writes it, with the list text, to the
 * selected ones. Filling the widgets goes through the same watched boxes as the user's clicks, so
 * the constructor, selectionChanged() and apply() each end by clearing the changed flag.
 */
#include "slxTextChars.h"
#include "slxText.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Entry i is the bit of chkChars_[i], so this order must stay that of the names in the
// constructor. A value of 0x05 ticks boxes 0 and 2.
constexpr int bitOf[5] = {0x01, 0x02, 0x04, 0x08, 0x10};
constexpr int bitOthers = 0x20; // "Si"
constexpr int bitList = 0x40;   // "Lista"
} // namespace

slxTextChars::slxTextChars(QWidget *parent) : propPage(QStringLiteral("Caratteri"), parent)
{
    setObjectName(QStringLiteral("slxTextChars"));
    static const char *names[5] = {"Ascii > 127", "Lettere maiuscole", "Lettere miniscole", "Numeri", "Spazi"};
    auto *chars = new QGroupBox(QStringLiteral("Caratteri editabili"), this);
    chars->setObjectName(QStringLiteral("fraCaratteri"));
    auto *cv = new QVBoxLayout(chars);
    for (int i = 0; i < 5; ++i) {
        chkChars_[i] = new QCheckBox(QString::fromUtf8(names[i]), chars);
        chkChars_[i]->setObjectName(QStringLiteral("chkChars%1").arg(i));
        cv->addWidget(chkChars_[i]);
        watch(chkChars_[i]);
    }
    cv->addStretch(1);

    static const char *opts[3] = {"Si", "No", "Lista"};
    auto *others = new QGroupBox(QStringLiteral("Altri caratteri"), this);
    others->setObjectName(QStringLiteral("fraAltri"));
    auto *ov = new QVBoxLayout(others);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optAlt_[i] = new QRadioButton(QString::fromUtf8(opts[i]), others);
        optAlt_[i]->setObjectName(QStringLiteral("optAlt%1").arg(i));
        group->addButton(optAlt_[i], i);
        ov->addWidget(optAlt_[i]);
    }
    txtAlt_ = new QLineEdit(others);
    txtAlt_->setObjectName(QStringLiteral("txtAlt"));
    ov->addWidget(txtAlt_);
    ov->addStretch(1);
    // Until a field is read, characters() therefore yields neither of the two option bits.
    optAlt_[1]->setChecked(true);
    // A click on an option is an edit (the option turned on and the one turned off).
    for (QRadioButton *o : optAlt_) watch(o);
    watch(txtAlt_);

    cmdAll_ = new QPushButton(QStringLiteral("Tutti i caratteri"), this);
    cmdAll_->setObjectName(QStringLiteral("cmdAll"));
    cmdAll_->setAutoDefault(false);
    connect(cmdAll_, &QPushButton::clicked, this, &slxTextChars::allCharacters);

    auto *frames = new QHBoxLayout;
    frames->addWidget(chars, 1);
    frames->addWidget(others, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAll_);
    auto *v = new QVBoxLayout(this);
    v->addLayout(frames);
    v->addLayout(buttons);
    v->addStretch(1);
    setChanged(false);
}

void slxTextChars::selectionChanged(const QList<QWidget *> &controls)
{
    // The selection is stored first, because firstSelected() and the later selectedOf() in apply()
    // are given no list of their own.
    keepSelection(controls);
    // Without an slxText in the selection the widgets keep what they showed, and only the changed
    // flag is reset.
    if (slxText *t = firstSelected<slxText>()) {
        const int c = t->Characters();
        for (int i = 0; i < 5; ++i) chkChars_[i]->setChecked((c & bitOf[i]) != 0);
        if (c & bitOthers)
            optAlt_[0]->setChecked(true);
        else if (c & bitList)
            optAlt_[2]->setChecked(true);
        else
            optAlt_[1]->setChecked(true);
        txtAlt_->setText(t->CharTable());
    }
    setChanged(false);
}

void slxTextChars::allCharacters()
{
    for (QCheckBox *b : chkChars_) b->setChecked(true);
    optAlt_[0]->setChecked(true);
    // Set by hand, so that the button counts as an edit even when every box was already ticked.
    // The list text stays as it was.
    setChanged(true);
}

int slxTextChars::characters() const
{
    int c = 0;
    // Boxes 1 and 3 with "Lista" give 0x02 | 0x08 | 0x40 = 0x4A.
    for (int i = 0; i < 5; ++i)
        if (chkChars_[i]->checkState() != Qt::Unchecked) c |= bitOf[i];
    if (optAlt_[0]->isChecked())
        c |= bitOthers;
    else if (optAlt_[2]->isChecked())
        c |= bitList;
    return c;
}

void slxTextChars::apply()
{
    // Both values are read once, before the loop: the events processed in it could refill the
    // page, and every target must get the same values. The table is written whichever option is
    // on.
    const int c = characters();
    const QString table = txtAlt_->text();
    // Pending events go through between two controls: a control closed
    // meanwhile is skipped.
    QList<QPointer<slxText>> targets;
    for (slxText *t : selectedOf<slxText>()) targets.append(t);
    for (const QPointer<slxText> &p : targets) {
        slxText *t = p.data();
        if (!t) continue;
        writeProperty(t, "Characters", c, [t, c] { t->setCharacters(c); });
        writeProperty(t, "CharTable", table, [t, table] { t->setCharTable(table); });
        QCoreApplication::processEvents();
    }
    setChanged(false);
}
