#include "slxLabel.h"
#include "slxModule.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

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
    setPalette(p);
    setAutoFillBackground(true);
}

int slxLabel::textFlags() const
{
    int f = Qt::TextWordWrap | Qt::TextShowMnemonic;
    f |= alignment_ == 2 ? Qt::AlignHCenter : alignment_ == 1 ? Qt::AlignRight : Qt::AlignLeft;
    return f;
}

void slxLabel::relayout()
{
    if (!caption_.isEmpty()) {
        const QFontMetrics fm(font());
        const QString plain = QString(caption_).remove(QLatin1Char('&'));
        if (!multiLine_) {
            textRect_ = labelTextRect(size(), marginX_, marginY_, alignment_, position_,
                                      QSize(fm.horizontalAdvance(plain), fm.height()));
        } else {
            const QRect room(QPoint(marginX_, marginY_), QPoint(width() - marginX_ - 2, height() - marginY_ - 2));
            const int h = fm.boundingRect(room, textFlags(), caption_).height();
            textRect_ = labelWrapRect(size(), marginX_, marginY_, position_, h);
        }
    }
    update();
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
    if (multiLine_) p.drawText(textRect_, textFlags(), caption_);
    else p.drawText(textRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, caption_);
}

void slxLabel::mouseReleaseEvent(QMouseEvent *ev)
{
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint())) emit Click();
    QWidget::mouseReleaseEvent(ev);
}

bool slxLabel::event(QEvent *ev)
{
    if (ev->type() == QEvent::Shortcut) {
        // The access key reaches the control after the label, as a caption does.
        if (QWidget *next = nextInFocusChain()) {
            QWidget *w = next;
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
