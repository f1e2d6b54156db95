#include "comboKgt.h"
#include "slxText.h"
#include <QLineEdit>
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
    // A unit chosen (by key, list or wheel) is the user's: a unit held as read goes.
    connect(cmb_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (scrivendo_ || i >= 2) return;
        lettura_.sostituisci();
        togliTenuto();
    });
}

int comboKgt::currentIndex() const { return cmb_->currentIndex(); }

int comboKgt::Value() const
{
    const int i = cmb_->currentIndex();
    return i == 0 || i == 1 ? i + 1 : 0;
}

::Value comboKgt::valore() const { return lettura_.comeLetto() ? lettura_.letto() : ::Value(Value()); }

void comboKgt::setValue(const ::Value &v)
{
    scrivendo_ = true;
    lettura_.leggi(v, motivoNonProprio(GenereValore::Unita, v));
    if (lettura_.tenuto()) {
        // Shown as stored: an entry of its own, after the two units.
        if (cmb_->count() < 3) cmb_->addItem(lettura_.testo());
        else cmb_->setItemText(2, lettura_.testo());
        cmb_->setCurrentIndex(2);
    } else {
        qint64 u = 1;
        interoEsatto(v, &u);
        cmb_->setCurrentIndex(u == 2 ? 1 : 0);
        togliTenuto();
    }
    scrivendo_ = false;
    segna();
    // The window's own value (a record loaded, a blank one, a unit it fills in): no change
    // pending, and none of the user's either, also while the box has the focus: leaving it
    // afterwards reports no change (Changed compares with this unit until the next focus).
    preso_ = cmb_->currentIndex();
    entryIndex_ = preso_;
}

void comboKgt::togliTenuto()
{
    if (cmb_->count() > 2) {
        const bool era = scrivendo_;
        scrivendo_ = true;
        if (cmb_->currentIndex() >= 2) cmb_->setCurrentIndex(0);
        while (cmb_->count() > 2) cmb_->removeItem(cmb_->count() - 1);
        // An index taken from the entry gone still names the unit shown.
        if (preso_ >= 2) preso_ = -1;
        if (entryIndex_ >= 2) entryIndex_ = -1;
        scrivendo_ = era;
    }
    segna();
}

void comboKgt::setQuantita(slxText *quantita)
{
    quantita_ = quantita;
    if (quantita && quantita->lineBox())
        connect(quantita->lineBox(), &QLineEdit::textChanged, this, [this] {
            if (lettura_.tenuto()) segna();
        });
    segna();
}

void comboKgt::segna()
{
    const bool segnato = lettura_.tenuto() && cmb_->currentIndex() == 2;
    const ::Value quantita = quantita_ ? quantita_->value() : ::Value();
    segnaComeTenuto(this, segnato ? spiegazioneTenuto(lettura_.letto(), lettura_.motivo(), GenereValore::Unita, quantita) : QString(),
                    cmb_);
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
    // The two units alone: never the entry of a unit held as read.
    for (int i = 0; i < qMin(2, cmb_->count()); ++i)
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
