/*
 * Draws and drives a push button by hand: mouse events change an edge, a one-pixel shift and a
 * text colour, and painting turns those into pixels. The edge also tells a drag whether the button
 * is down. The places of picture and caption are worked out apart, in relayout(), and painting
 * reads only the stored boxes, so a change that moves either has to pass through there. Mouse and
 * access key both end in the Click signal.
 */
#include "tbButton.h"
#include "slxButton.h"
#include "slxForm.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QShortcutEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

tbButton::tbButton(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    // The three colours start equal, so tracks() is false and a pointer passing over changes
    // nothing until Flat or a different ForeOver is set.
    foreColor_ = foreOver_ = textColor_ = palette().color(QPalette::ButtonText);
    underlineColor_ = palette().color(QPalette::Dark);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(25, 25); // 375 twips
}

void tbButton::setBackColor(const QColor &c)
{
    QPalette p = palette();
    // Without a colour group this sets active, inactive and disabled alike; the Button role and
    // the auto-fill of the constructor make it the background.
    p.setColor(QPalette::Button, c);
    setPalette(p);
}

void tbButton::setCaption(const QString &c)
{
    caption_ = c;
    grabAccessKey(this, testoMostrato(), accessKey_, shortcutId_);
    relayout();
}

void tbButton::setTastoAccesso(const QString &tasto, int posizione)
{
    tasto_ = tasto.toUpper();
    posizioneTasto_ = posizione;
    // The caption goes through again because testoMostrato() depends on the two fields just
    // stored: the grabbed key and the boxes must follow them.
    setCaption(caption_);
}

QString tbButton::testoMostrato() const { return slxButton::testoConTasto(caption_, tasto_, posizioneTasto_); }

bool tbButton::event(QEvent *ev)
{
    if (ev->type() == QEvent::Shortcut) {
        premiConTasto();
        return true;
    }
    if (ev->type() == QEvent::ToolTip && caption_.isEmpty() && !tasto_.isEmpty() && !toolTip().isEmpty()) {
        // A button showing a picture alone: its tool tip names the key shown beside it.
        QToolTip::showText(static_cast<QHelpEvent *>(ev)->globalPos(), slxButton::suggerimentoConTasto(toolTip(), tasto_), this);
        return true;
    }
    return QWidget::event(ev);
}

void tbButton::premiConTasto()
{
    // A click, as the mouse's: the button takes no focus, so the control being typed keeps
    // it, with what it holds (slxForm::premiComando).
    slxForm::premiComando(this, [this] { emit Click(); });
}

void tbButton::relayout()
{
    buttonLayout(size(), 0, spacing_, picPosition_, picture_, font(), testoMostrato(), boxes_);
    update();
}

void tbButton::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

void tbButton::enterEvent(QEnterEvent *)
{
    if (!tracks() || !isEnabled()) return; // a disabled button never lights up
    edge_ = BdrRaisedInner;
    textColor_ = foreOver_;
    update();
}

void tbButton::leaveEvent(QEvent *)
{
    if (flat_) { edge_ = EdgeNone; textColor_ = foreColor_; update(); }
    else if (foreColor_ != foreOver_) { textColor_ = foreColor_; update(); }
}

void tbButton::mousePressEvent(QMouseEvent *ev)
{
    if (ev->button() == Qt::LeftButton) {
        edge_ = BdrSunkenOuter;
        shift_ = 1;
        textColor_ = foreOver_;
        update();
    }
}

void tbButton::mouseMoveEvent(QMouseEvent *ev)
{
    const bool in = inside(ev->position().toPoint());
    if (ev->buttons() == Qt::LeftButton) {
        // The edge guards each change: after a press (sunken, shift 1) leaving gives raised and
        // shift 0, coming back gives sunken and shift 1, and moves that cross no border repaint
        // nothing.
        if (in && edge_ == BdrRaisedInner) { edge_ = BdrSunkenOuter; shift_ = 1; textColor_ = foreOver_; update(); }
        else if (!in && edge_ == BdrSunkenOuter) { edge_ = BdrRaisedInner; shift_ = 0; textColor_ = foreColor_; update(); }
    } else if (ev->buttons() != Qt::NoButton) {
        const QColor c = in ? foreOver_ : foreColor_;
        if (c != textColor_) { textColor_ = c; update(); }
    }
}

void tbButton::mouseReleaseEvent(QMouseEvent *ev)
{
    const bool in = inside(ev->position().toPoint());
    if (ev->button() == Qt::LeftButton) {
        if (in) {
            edge_ = BdrRaisedInner;
            shift_ = 0;
            update();
            // Last, once the state is that of a released button under the pointer: a slot sees it
            // so, and nothing here touches the button afterwards.
            emit Click();
        } else {
            shift_ = 0;
            // Dragging out left the edge raised, so a flat button has to lose it here.
            if (flat_) edge_ = EdgeNone;
            else edge_ = BdrRaisedInner;
            textColor_ = foreColor_;
            update();
        }
    } else if (!in && flat_) {
        edge_ = EdgeNone;
        update();
    }
}

void tbButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (edge_ != EdgeNone) drawEdge(p, rect(), edge_, BfRect, palette());
    else if (underline_) { p.setPen(underlineColor_); p.drawLine(0, height() - 1, width(), height() - 1); }
    if (!picture_.isNull()) {
        QPixmap pic = picture_;
        if (!isEnabled()) {
            // The style reads the palette from the option: it may not be left out.
            QStyleOption opt;
            opt.initFrom(this);
            pic = style()->generatedIconPixmap(QIcon::Disabled, pic, &opt);
        }
        p.drawPixmap(boxes_.picture.topLeft() + QPoint(shift_, shift_), pic);
    }
    if (const QString testo = testoMostrato(); !testo.isEmpty()) {
        p.setPen(isEnabled() ? textColor_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
        // The rectangle grows two pixels right and down as room against clipping; aligned left and
        // top, the text itself does not move.
        p.drawText(boxes_.caption.translated(shift_, shift_).adjusted(0, 0, 2, 2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, testo);
    }
}
