/*
 * Holds what property pages share: the changed flag, the selection kept as guarded pointers, and
 * the route a value takes through the host's writer or the page's own setter.
 */
#include "propPage.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

propPage::propPage(const QString &caption, QWidget *parent) : QWidget(parent), caption_(caption)
{
    setWindowTitle(caption);
}

void propPage::setChanged(bool on)
{
    // Signals only a real switch: the second keystroke after an edit emits nothing.
    if (changed_ == on) return;
    changed_ = on;
    emit changedChanged(on);
}

QList<QWidget *> propPage::selectedControls() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : selection_)
        if (w) out.append(w.data());
    return out;
}

void propPage::keepSelection(const QList<QWidget *> &controls)
{
    selection_.clear();
    for (QWidget *w : controls)
        if (w) selection_.append(QPointer<QWidget>(w));
}

void propPage::writeProperty(QWidget *control, const char *name, const QVariant &value,
                             const std::function<void()> &direct)
{
    if (writer_ && writer_(control, name, value)) return;
    direct();
}

void propPage::watch(QLineEdit *box)
{
    // Text set by code counts as an edit too, so a page filling its fields must clear the flag
    // afterwards.
    connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
}

void propPage::watch(QComboBox *list)
{
    connect(list, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
}

void propPage::watch(QAbstractButton *check)
{
    connect(check, &QAbstractButton::toggled, this, [this] { setChanged(true); });
}
