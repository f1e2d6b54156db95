/*
 * Paints a caption with an optional edge, turns a left click into Click, and turns the caption's
 * Alt key into either Click or a focus move. The setters for caption, margins, alignment, position
 * and line mode go through relayout, which caches the text rectangle that paintEvent draws in. The
 * rectangle arithmetic, the edges and the shortcut registration come from slxModule.
 */
#include "slxLabel.h"
#include "slxModule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QTextLayout>
#include <QtMath>

slxLabel::slxLabel(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    foreColor_ = palette().color(QPalette::WindowText);
    setFocusPolicy(Qt::NoFocus);
}

slxLabel::slxLabel(const QString &caption, QWidget *parent) : slxLabel(parent)
{
    setCaption(caption);
}

void slxLabel::setAppearance(int a)
{
    appearance_ = a;
    edgeKind_ = labelEdgeKind(a);
    relayout();
}

void slxLabel::setCaption(const QString &c)
{
    caption_ = c;
    grabAccessKey(this, c, accessKey_, shortcutId_);
    relayout();
}

void slxLabel::setBackColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    // Without auto-fill the new Window colour would sit in the palette and never be painted behind
    // the caption.
    setPalette(p);
    setAutoFillBackground(true);
}

int slxLabel::textFlags() const
{
    int f = Qt::TextWordWrap | Qt::TextShowMnemonic;
    f |= alignment_ == 2 ? Qt::AlignHCenter : alignment_ == 1 ? Qt::AlignRight : Qt::AlignLeft;
    return f;
}

QRect slxLabel::calcolaTextRect() const
{
    const QFontMetrics fm(font());
    const QString plain = QString(caption_).remove(QLatin1Char('&'));
    if (!multiLine_)
        return labelTextRect(size(), marginX_, marginY_, alignment_, position_, QSize(fm.horizontalAdvance(plain), fm.height()));
    // QRect built from two points includes both, so this room is as wide as the rectangle
    // labelWrapRect returns: width 100 and margin 5 give columns 5 to 93 in both. Measured at
    // another width, the text could wrap into a different number of lines than it is drawn with.
    const QRect room(QPoint(marginX_, marginY_), QPoint(width() - marginX_ - 2, height() - marginY_ - 2));
    const int h = fm.boundingRect(room, textFlags(), caption_).height();
    return labelWrapRect(size(), marginX_, marginY_, position_, h);
}

void slxLabel::relayout()
{
    // An empty caption leaves the old rectangle in place; paintEvent returns before using it.
    if (!caption_.isEmpty()) textRect_ = calcolaTextRect();
    update();
}

QRect slxLabel::rettangoloCaratteri(int inizio, int quanti) const
{
    // The caption as the painter shows it: "&&" is one "&", a lone "&" marks the key.
    QString mostrato;
    for (int i = 0; i < caption_.size(); ++i) {
        // The increment inside the test steps over the "&" and takes the next character as it is:
        // "&File" gives "File", "A&&B" gives "A&B". A "&" at the very end shows nothing and ends
        // the loop.
        if (caption_.at(i) == QLatin1Char('&') && ++i >= caption_.size()) break;
        mostrato.append(caption_.at(i));
    }
    if (inizio < 0 || quanti < 0 || inizio + quanti > mostrato.size()) return QRect();
    const QFontMetrics fm(font());
    // From the label's size as it is now (a hidden label gets its resize event late).
    const QRect testo = calcolaTextRect();
    if (!multiLine_)
        return QRect(testo.x() + fm.horizontalAdvance(mostrato.left(inizio)), testo.y(),
                     fm.horizontalAdvance(mostrato.mid(inizio, quanti)), fm.height());
    // The word wrap of the painter's drawText: lines as wide as the text rectangle, the
    // font's leading between them, each line starting on a whole pixel.
    mostrato.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(mostrato, font(), const_cast<slxLabel *>(this));
    QTextOption opzioni(Qt::Alignment(textFlags() & Qt::AlignHorizontal_Mask));
    opzioni.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opzioni);
    const int leading = fm.leading();
    qreal y = -leading;
    layout.beginLayout();
    for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
        riga.setLineWidth(testo.width());
        y = qCeil(y + leading);
        riga.setPosition(QPointF(0, y));
        y += riga.height();
    }
    layout.endLayout();
    const QTextLine riga = layout.lineForTextPosition(inizio);
    if (!riga.isValid()) return QRect();
    // Characters that wrap onto the next line are cut off at the end of this one.
    const qreal x0 = riga.cursorToX(inizio), x1 = riga.cursorToX(qMin(inizio + quanti, riga.textStart() + riga.textLength()));
    return QRectF(testo.x() + x0, testo.y() + riga.y(), x1 - x0, riga.height()).toAlignedRect();
}

void slxLabel::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

void slxLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (edgeKind_ != EdgeNone) drawEdge(p, rect(), edgeKind_, latiBordo(appearance_), palette());
    else if (appearance_ == 1) drawOutline(p, rect());
    if (caption_.isEmpty()) return;
    QColor c = foreColor_;
    if (!isEnabled()) c = palette().color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(c);
    // The one-line rectangle already starts where the text must, so it is drawn left-aligned;
    // centring again inside it would push a centred caption to the right.
    if (multiLine_) p.drawText(textRect_, textFlags(), caption_);
    else p.drawText(textRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, caption_);
}

void slxLabel::mouseReleaseEvent(QMouseEvent *ev)
{
    // Releasing the button outside the label cancels the click.
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint())) emit Click();
    QWidget::mouseReleaseEvent(ev);
}

bool slxLabel::event(QEvent *ev)
{
    if (ev->type() == QEvent::Shortcut && accessoComeClic_) {
        if (isEnabled() && isVisible()) emit Click();
        return true;
    }
    if (ev->type() == QEvent::Shortcut) {
        // The access key reaches the control after the label, as a caption does.
        if (QWidget *next = nextInFocusChain()) {
            QWidget *w = next;
            // The focus chain is a ring: the walk ends back at this label, or after 200 widgets.
            // Hidden, disabled and non-Tab widgets are passed over, such as a locked slxText.
            for (int guard = 0; w && w != this && guard < 200; ++guard, w = w->nextInFocusChain()) {
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::ShortcutFocusReason);
                    break;
                }
            }
        }
        return true;
    }
    return QWidget::event(ev);
}
