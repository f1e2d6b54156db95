#include "slxButton.h"
#include <QShortcutEvent>
#include "slxForm.h"
#include "tastoInvio.h"
#include "tastoTenuto.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

slxButton::slxButton(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    foreColor_ = foreDown_ = foreOver_ = palette().color(QPalette::ButtonText);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_Hover);
}

slxButton::slxButton(const QString &caption, QWidget *parent) : slxButton(parent)
{
    setCaption(caption);
}

void slxButton::setCaption(const QString &c)
{
    caption_ = c;
    grabAccessKey(this, testoMostrato(), accessKey_, shortcutId_);
    relayout();
}

void slxButton::setTastoAccesso(const QString &tasto, int posizione)
{
    tasto_ = tasto.toUpper();
    posizioneTasto_ = posizione;
    setCaption(caption_);
}

QString slxButton::testoMostrato() const { return testoConTasto(caption_, tasto_, posizioneTasto_); }

QString slxButton::testoConTasto(const QString &caption, const QString &tasto, int posizione)
{
    if (tasto.isEmpty() || !tastoAccesso(caption).isEmpty()) return caption;
    if (caption.isEmpty()) return QLatin1Char('&') + tasto;
    int dove = posizione;
    if (dove < 0 || dove >= caption.size() || caption.at(dove).toUpper() != tasto.at(0))
        dove = caption.indexOf(tasto.at(0), 0, Qt::CaseInsensitive);
    if (dove < 0) return caption;
    return QString(caption).insert(dove, QLatin1Char('&'));
}

QString slxButton::suggerimentoConTasto(const QString &testo, const QString &tasto)
{
    const QString nome = QStringLiteral("(Alt+%1)").arg(tasto.toUpper());
    if (testo.isEmpty() || testo.endsWith(nome)) return testo;
    return testo + QLatin1Char(' ') + nome;
}

void slxButton::setStyle(int s)
{
    style_ = s;
    update();
}

slxButton::Look slxButton::look() const
{
    if (pressed_ || (toggle_ && state_ == 1)) return Down;
    if (over_ && isEnabled()) return Over; // a disabled button never lights up
    return Normal;
}

int slxButton::lookEdge() const
{
    const int hover = style_ == 1 ? BdrRaisedInner : EdgeRaised;
    const int down = style_ == 1 ? BdrSunkenOuter : EdgeSunken;
    switch (look()) {
    case Down: return down;
    case Over: return hover;
    default: return flatOver_ ? EdgeNone : hover;
    }
}

void slxButton::relayout()
{
    buttonLayout(size(), borderWidth(), spacing_, picPosition_, picture_, font(), testoMostrato(), boxes_);
    update();
}

void slxButton::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

bool slxButton::inside(const QPoint &p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
}

void slxButton::click()
{
    if (toggle_) { state_ = state_ == 1 ? 0 : 1; update(); }
    emit Click();
}

void slxButton::mousePressEvent(QMouseEvent *ev)
{
    // The focus came on this press; when the window's validation sent it back
    // to the field, the press does not count.
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus()) return;
    if (ev->button() == Qt::LeftButton) { pressed_ = true; update(); }
}

void slxButton::mouseMoveEvent(QMouseEvent *ev)
{
    if (ev->buttons() == Qt::LeftButton) {
        const bool in = inside(ev->position().toPoint());
        if (in && !pressed_ && hasFocus()) { pressed_ = true; update(); }
        else if (!in && pressed_) { pressed_ = false; update(); }
    }
}

void slxButton::mouseReleaseEvent(QMouseEvent *ev)
{
    if (ev->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        update();
        click();
    }
}

void slxButton::premiConTasto()
{
    // What is typed taken in first, as the click takes it in, then the click, without the
    // down look (slxForm::premiComando).
    slxForm::premiComando(this, [this] { click(); });
}

void slxButton::keyPressEvent(QKeyEvent *ev)
{
    switch (ev->key()) {
    case Qt::Key_Space:
        // Held down, Space presses once: its repeats (tastoTenuto.h) do not put the button
        // down again after the release that pressed it.
        if (!tastoTenuto::ripetuto(ev) && !pressed_) { pressed_ = true; update(); }
        return;
    case Qt::Key_Return: case Qt::Key_Enter:
        // Enter presses the button that has the focus, as Space does, by the program's one
        // rule (tastoInvio.h): at once, and once (a key held repeats nothing, tastoTenuto.h;
        // held down by Space, it is pressed when Space is released). It is not handed on to
        // the window, whose Enter would move the focus on instead.
        if (tastoInvio::giudica(ev) == tastoInvio::Invio::Nessuno) break;
        if (!pressed_) click();
        return;
    case Qt::Key_Up: case Qt::Key_Left:
        slxForm::sendTab(false);
        return;
    case Qt::Key_Down: case Qt::Key_Right:
        slxForm::sendTab(true);
        return;
    default:
        break;
    }
    ev->ignore();
}

void slxButton::keyReleaseEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Space && !ev->isAutoRepeat() && pressed_) {
        pressed_ = false;
        update();
        click();
        return;
    }
    ev->ignore();
}

void slxButton::enterEvent(QEnterEvent *)
{
    if (!over_) { over_ = true; update(); emit MouseIn(); }
}

void slxButton::leaveEvent(QEvent *)
{
    if (over_) { over_ = false; update(); emit MouseOut(); }
}

void slxButton::focusInEvent(QFocusEvent *ev) { QWidget::focusInEvent(ev); update(); }
void slxButton::focusOutEvent(QFocusEvent *ev) { QWidget::focusOutEvent(ev); pressed_ = false; update(); }

bool slxButton::event(QEvent *ev)
{
    if (ev->type() == QEvent::Shortcut) {
        premiConTasto();
        return true;
    }
    if (ev->type() == QEvent::ToolTip && caption_.isEmpty() && !tasto_.isEmpty() && !toolTip().isEmpty()) {
        // A button showing a picture alone: its tool tip names the key shown beside it.
        QToolTip::showText(static_cast<QHelpEvent *>(ev)->globalPos(), suggerimentoConTasto(toolTip(), tasto_), this);
        return true;
    }
    return QWidget::event(ev);
}

void slxButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int b = borderWidth();
    QRect edgeRect = rect();
    if (hasFocus() && borderFocus_) {
        edgeRect = rect().adjusted(1, 1, -1, -1);
        drawOutline(p, rect());
    }
    const int edge = lookEdge();
    if (edge != EdgeNone) drawEdge(p, edgeRect, edge, BfRect, palette());
    const Look l = look();
    const int shift = l == Down ? b : 0;
    QColor colore = l == Down ? foreDown_ : l == Over ? foreOver_ : foreColor_;
    if (!isEnabled()) colore = palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (!picture_.isNull()) {
        QPixmap pic = picture_;
        if (l == Down) pic = !pictureDown_.isNull() ? pictureDown_ : !pictureOver_.isNull() ? pictureOver_ : picture_;
        else if (l == Over && !pictureOver_.isNull()) pic = pictureOver_;
        if (!isEnabled()) {
            QStyleOption opt;
            opt.initFrom(this);
            pic = style()->generatedIconPixmap(QIcon::Disabled, pic, &opt);
        }
        p.drawPixmap(boxes_.picture.topLeft() + QPoint(shift, shift), pic);
    }
    if (const QString testo = testoMostrato(); !testo.isEmpty()) {
        p.setPen(colore);
        const QRect r = boxes_.caption.translated(shift, shift).adjusted(0, 0, 2, 2);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, testo);
    }
    if (mostraRettangoloFuoco()) {
        // The dotted focus rectangle, one pixel on and one off, in the caption's colour:
        // it shows on whatever background the window gives the button, and whether the
        // focus came by a key or by a click (the style's own draws only after a key, in a
        // colour of its own that a coloured button may hide).
        QPen punti(colore, 0);
        punti.setDashPattern({1.0, 1.0});
        p.setPen(punti);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rettangoloFuoco().adjusted(0, 0, -1, -1));
    }
}

bool slxButton::mostraRettangoloFuoco() const
{
    // A button that takes the focus shows it: the rectangle, unless the black border
    // marks it instead (FocusRect off with BorderFocus).
    return hasFocus() && isEnabled() && (focusRect_ || !borderFocus_);
}

QRect slxButton::rettangoloFuoco() const
{
    const int b = borderWidth();
    const QRect edgeRect = borderFocus_ ? rect().adjusted(1, 1, -1, -1) : rect();
    return edgeRect.adjusted(b + 2, b + 2, -(b + 2), -(b + 2));
}
