/*
 * Keeps a record position with its upper end and turns button clicks into moves that the window
 * may refuse. A click goes through onButton, which lets the handler of RequestMove act first and
 * changes value_ only if it did not cancel. refreshBarra then derives the buttons' state and the
 * label from value_ and max_. Since setMax refreshes nothing, Max is to be set before Value, whose
 * setter does.
 */
#include "hNav.h"
#include "iconeStile.h"
#include "strada.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {
QPixmap arrowPixmap(int i)
{
    static const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                                    QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    return iconaStile(icons[i]).pixmap(16, 16);
}
}

hNav::hNav(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    for (int i = 0; i < 4; ++i) {
        auto *b = new tbButton(this);
        b->resize(25, 25);
        b->setPicture(arrowPixmap(i));
        b->setEnabled(false);
        connect(b, &tbButton::Click, this, [this, i] { onButton(i); });
        tbn.push_back(b);
    }
    slNav = new slxLabel(this);
    slNav->setAlignment(2);
    slNav->setAppearance(3);
    slNav->setPosition(1);
    slNav->resize(100, 25);
    setFocusPolicy(Qt::NoFocus);
    resize(2 * border_ + 5 * 25 + 100, 25);
    // Called directly because Qt holds back the resize event of a widget not yet shown. With no
    // border the bar is 225 wide, which leaves the label 225 - 4 * 25 = 125.
    relayout();
}

void hNav::setAppearance(int a)
{
    appearance_ = a;
    edgeKind_ = barEdgeKind(appearance_, border_);
    relayout();
    update();
}

void hNav::setBackColor(const QColor &c)
{
    slNav->setBackColor(c);
    for (auto *b : tbn) b->setBackColor(c);
}

void hNav::onButton(int i)
{
    // The record moved to is read as one reading of the file, taken before anything
    // moves: "Annulla" at the file in use leaves the record shown as it was.
    const Strada strada;
    if (!strada) return;
    bool cancel = false;
    int bottone = i;
    emit RequestMove(bottone, cancel);
    if (cancel) return;
    switch (bottone) {
    case 0: value_ = 1; break;
    case 1: --value_; break;
    case 2: ++value_; break;
    // Takes 3 and also any other number the handler left in bottone.
    default: value_ = max_; break;
    }
    refreshBarra();
}

void hNav::refreshBarra(const QString &pCaption)
{
    tbn[0]->setEnabled(value_ > 1);
    tbn[1]->setEnabled(value_ > 1);
    tbn[2]->setEnabled(value_ < max_);
    tbn[3]->setEnabled(value_ < max_);
    if (!pCaption.isEmpty()) slNav->setCaption(pCaption);
    else if (value_ > 0)
        slNav->setCaption(text_ + QLatin1Char(' ') + QString::number(value_) + QStringLiteral(" di ") + QString::number(max_));
}

void hNav::changeEvent(QEvent *ev)
{
    if (ev->type() == QEvent::EnabledChange) {
        // The buttons were switched off one by one, so enabling the bar alone would leave them
        // off.
        if (isEnabled()) refreshBarra(savedCaption_);
        else {
            savedCaption_ = slNav->Caption();
            for (auto *b : tbn) b->setEnabled(false);
        }
    }
    QWidget::changeEvent(ev);
}

void hNav::relayout()
{
    const int b = border_;
    const int w = tbn[0]->width();
    const int wantH = slNav->height() + 2 * b;
    // Each correction returns at once: on a shown bar the resize leads back here through
    // resizeEvent, and the children are placed once height and least width both fit.
    if (height() != wantH) { resize(width(), wantH); return; }
    if (width() < 2 * b + 5 * w) { resize(2 * b + 5 * w, height()); return; }
    tbn[0]->move(b, b);
    tbn[1]->move(b + w, b);
    slNav->setGeometry(b + 2 * w, b, width() - 4 * w - 2 * b, slNav->height());
    tbn[2]->move(slNav->x() + slNav->width(), b);
    tbn[3]->move(tbn[2]->x() + w, b);
}

void hNav::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

void hNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (edgeKind_ != EdgeNone) drawEdge(p, rect(), edgeKind_, BfRect, palette());
    else if (appearance_ == 1) drawOutline(p, rect());
}
