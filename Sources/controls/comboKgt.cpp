#include "comboKgt.h"
#include "slxComboUtil.h"
#include "msgservice.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolTip>

comboKgt::comboKgt(QWidget *parent) : QWidget(parent), cmb_(new QComboBox(this))
{
    cmb_->setObjectName(QStringLiteral("cmb"));
    cmb_->addItem(QStringLiteral("Kg"));
    cmb_->addItem(QStringLiteral("t"));
    cmb_->setCurrentIndex(0);
    slxcombo::fillHost(this, cmb_);
    cmb_->installEventFilter(this);
}

int comboKgt::currentIndex() const { return cmb_->currentIndex(); }

int comboKgt::Value() const { return cmb_->currentIndex() + 1; }

void comboKgt::setValue(const ::Value &v)
{
    bool ok = false;
    const bool isTwo = (v.isNumeric() || v.isText()) && v.toDouble(&ok) == 2.0 && ok;
    cmb_->setCurrentIndex(isTwo ? 1 : 0);
    // The window's own value (a record loaded, a blank one, a unit it fills in): no change
    // pending, and none of the user's either, also while the box has the focus: leaving it
    // afterwards reports no change (Changed compares with this unit until the next focus).
    preso_ = cmb_->currentIndex();
    entryIndex_ = preso_;
}

bool comboKgt::entryPending() { return !locked_ && isEnabled() && cmb_->currentIndex() != preso_; }

void comboKgt::accolto() { preso_ = cmb_->currentIndex(); }

QString comboKgt::Text() const { return cmb_->currentText(); }

bool comboKgt::Changed() const { return cmb_->currentIndex() != entryIndex_; }

void comboKgt::setLocked(bool on)
{
    locked_ = on;
}

QString comboKgt::Text4Value(const ::Value &v)
{
    if (!v.isNumeric() && !v.isText()) return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return QString();
    if (d == 2.0) return QStringLiteral("t");
    if (d == 1.0) return QStringLiteral("Kg");
    return QString();
}

int comboKgt::Value4Text(const QString &t)
{
    if (t == QLatin1String("t")) return 2;
    if (t == QLatin1String("Kg")) return 1;
    return 0;
}

const QString comboKgt::suggerimentoUnita =
    QStringLiteral("Unità di misura: \"Kg\" (tasto K) o \"t\" (tasto T)");

void comboKgt::rifiutaCarattere(QWidget *dove, const QRect &zona)
{
    beep();
    if (!dove || !dove->isVisible()) return;
    // Below the box or the cell, not over it: what it shows stays in sight.
    const QRect r = zona.isEmpty() ? dove->rect() : zona;
    QToolTip::showText(dove->mapToGlobal(r.bottomLeft()), suggerimentoUnita, dove, r);
}

int comboKgt::sceltaDa(int keyAscii) const
{
    if (keyAscii <= 32 || keyAscii == 127) return -1;
    const QString t = QString(QChar(char16_t(keyAscii)));
    for (int i = 0; i < cmb_->count(); ++i)
        if (cmb_->itemText(i).startsWith(t, Qt::CaseInsensitive)) return i;
    return -1;
}

void comboKgt::dropDown()
{
    if (!locked_) cmb_->showPopup();
}

bool comboKgt::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == cmb_) {
        if (ev->type() == QEvent::FocusIn) {
            // Back from its own list, from a menu or from another window the box was never
            // left: the unit it had when it got the focus still counts.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(ev)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::MenuBarFocusReason)
                entryIndex_ = cmb_->currentIndex();
        } else if (locked_ && (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick
                               || ev->type() == QEvent::Wheel)) {
            // Locked, the box shows its unit and changes it neither by the list nor by
            // the wheel; a click only gives it the focus.
            if (ev->type() == QEvent::Wheel) ev->ignore(); // the body scrolls
            else cmb_->setFocus(Qt::MouseFocusReason);
            return true;
        } else if (ev->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (locked_ && ke->key() != Qt::Key_Tab && ke->key() != Qt::Key_Backtab)
                return true;
            int code = slxcombo::vbKeyAscii(ke);
            if (code > 0 && code != 9) {
                if (onKeyPress) onKeyPress(code);
                if (code == 0) return true;
                if (code == slxcombo::asciiInvio) {
                    slxcombo::sendTab(cmb_);
                    return true;
                }
                if (code >= 32 && code != 127) {
                    // A character typed (or the one the handler put in its place) chooses the
                    // unit whose name begins with it ("k" Kg, "t" t; another chooses none),
                    // whatever was typed a moment before: in this box, or in the grid's unit
                    // cell before this one (the grid's editor is one box), no search typed
                    // on from earlier keys.
                    // A character that begins no unit is refused, heard as every refused key
                    // is, and seen: the units it takes shown beside the box.
                    if (const int i = sceltaDa(code); i >= 0) cmb_->setCurrentIndex(i);
                    else rifiutaCarattere(cmb_);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(obj, ev);
}
