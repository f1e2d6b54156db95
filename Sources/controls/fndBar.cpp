/*
 * A search bar of four buttons around a text field, which moves the selection in a list or a tree.
 * Both searches flatten their widget into a list of texts, let findPosition choose a position from
 * the current one, the text and the mode, and select the item found. Positions count from 1, and 0
 * means no selection on the way in and no move on the way out.
 */
#include "fndBar.h"
#include "iconeStile.h"
#include "slxForm.h"
#include "vb.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

fndBar::fndBar(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    static const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                                    QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    static const char *tips[4] = {"Cerca la prima ricorrenza", "Cerca la ricorrenza precedente",
                                  "Cerca la ricorrenza successiva", "Cerca l'ultima ricorrenza"};
    // The buttons stand in the order of findPosition's modes: 0 first, 1 previous, 2 next, 3 last.
    for (int i = 0; i < 4; ++i) {
        auto *b = new tbButton(this);
        b->resize(25, 25);
        b->setPicture(iconaStile(icons[i]).pixmap(16, 16));
        b->setToolTip(QString::fromUtf8(tips[i]));
        connect(b, &tbButton::Click, this, [this, i] { press(i); });
        tbn.push_back(b);
    }
    slt = new slxText(this);
    // The text searched for finds a record; it is no change of the record shown.
    slt->setProperty("qubChiave", true);
    // Nothing else commits the text to look for (a search moves the focus to the list
    // it searched): it is committed as the focus leaves, so the field keeps showing it
    // and the next button looks for the same text.
    slt->Testo()->installEventFilter(this);
    slt->setAppearance(3);
    slt->setBackColor(Qt::white);
    slt->setBackStyle(0);
    // Four buttons of 25 leave the text field 145 of this width: the 120 and the fifth 25.
    resize(2 * border_ + 5 * 25 + 120, 25);
    relayout();
}

bool fndBar::eventFilter(QObject *obj, QEvent *ev)
{
    // The event is only watched and goes on to the box. The flag is required by Match and its
    // value is not used.
    if (slt && obj == slt->Testo() && ev->type() == QEvent::FocusOut) {
        bool modificato = false;
        slt->Match(modificato);
    }
    return QWidget::eventFilter(obj, ev);
}

void fndBar::setAppearance(int a)
{
    appearance_ = a;
    edgeKind_ = barEdgeKind(appearance_, border_);
    relayout();
    update();
}

void fndBar::setBackColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    // Without this the Window colour set above would not be painted, as a child widget lets its
    // parent show through.
    setAutoFillBackground(true);
    for (auto *b : tbn) b->setBackColor(c);
    slt->setBackStyle(0);
    update();
}

void fndBar::changeEvent(QEvent *ev)
{
    if (ev->type() == QEvent::EnabledChange) {
        // The children get their own disabled flag here, and Qt does not lift that flag when the
        // parent is enabled again, so both directions must pass through this handler.
        for (auto *b : tbn) b->setEnabled(isEnabled());
        slt->setEnabled(isEnabled());
    }
    QWidget::changeEvent(ev);
}

void fndBar::relayout()
{
    const int b = border_;
    const int w = tbn[0]->width();
    const int wantH = tbn[0]->height() + 2 * b;
    // Each correction of the size brings a resizeEvent that calls relayout again, and that call
    // goes on from here; while the bar is hidden the event waits until it is shown.
    if (height() != wantH) { resize(width(), wantH); return; }
    // The minimum leaves the text field as wide as one button: 5w less the 4w of the buttons.
    if (width() < 2 * b + 5 * w) { resize(2 * b + 5 * w, height()); return; }
    tbn[0]->move(b, b);
    tbn[1]->move(b + w, b);
    slt->setGeometry(b + 2 * w, b, width() - 4 * w - 2 * b, tbn[0]->height());
    tbn[2]->move(slt->x() + slt->width(), b);
    tbn[3]->move(tbn[2]->x() + w, b);
}

void fndBar::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

void fndBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (edgeKind_ != EdgeNone) drawEdge(p, rect(), edgeKind_, BfRect, palette());
    else if (appearance_ == 1) drawOutline(p, rect());
}

int fndBar::findPosition(const QStringList &texts, int c, const QString &search, int mode)
{
    const int n = int(texts.size());
    // A list of one entry finds nothing, even when its text matches.
    if (n < 2) return 0;
    if (!search.isEmpty()) {
        int from, to, step;
        switch (mode) {
        // Previous and next leave out the current entry and do not wrap round. For "Alfa", "Beta",
        // "Alba" with c = 1, searching "Al" in mode 2 tries 2 and 3 and returns 3; from c = 3 it
        // returns 0.
        case 0: from = 1; to = n; step = 1; break;
        case 1: if (c <= 1) return 0; from = c - 1; to = 1; step = -1; break;
        case 2: if (c >= n) return 0; from = c + 1; to = n; step = 1; break;
        default: from = n; to = 1; step = -1; break;
        }
        for (int i = from; step > 0 ? i <= to : i >= to; i += step)
            if (vb::InStr(1, texts[i - 1], search, true) > 0) return i;
        return 0;
    }
    // With no text the buttons just step through the entries. Without a selection, first and next
    // go to 1, last goes to n and previous goes nowhere.
    if (c == 0) return mode == 1 ? 0 : mode == 3 ? n : 1; // no selection yet
    switch (mode) {
    case 0: return c >= 2 ? 1 : 0;
    case 1: return c >= 2 ? c - 1 : 0;
    case 2: return c < n ? c + 1 : 0;
    default: return c < n ? n : 0;
    }
}

namespace {
// A text of spaces alone becomes empty, so it steps through the entries instead of searching.
QString searchText(const fndBar *bar) { return vb::Trim(bar->Text()); }

void selectItem(QTreeWidget *w, QTreeWidgetItem *item)
{
    w->setCurrentItem(item);
    // Clears what was selected before, so that a list allowing several selected rows ends with the
    // found one alone.
    w->clearSelection();
    item->setSelected(true);
    w->scrollToItem(item);
    if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}
}

bool fndBar::findListView(QTreeWidget *lv, int fndDove, int &fndMode)
{
    if (!lv) return false;
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) items << lv->topLevelItem(i);
    QStringList texts;
    for (auto *it : items) texts << it->text(fndDove);
    // indexOf gives -1 when there is no current item or it is not at the top level, which becomes
    // the 0 that findPosition reads as no selection.
    const int c = items.indexOf(lv->currentItem()) + 1;
    const int pos = findPosition(texts, c, searchText(this), fndMode);
    if (pos == 0) return false;
    selectItem(lv, items[pos - 1]);
    return true;
}

bool fndBar::findTreeView(QTreeWidget *tv, int &modo)
{
    if (!tv) return false;
    QList<QTreeWidgetItem *> nodes;
    // The iterator goes depth first, each parent before its children, and enters closed branches
    // too, so next and previous follow the order of a fully opened tree.
    for (QTreeWidgetItemIterator it(tv); *it; ++it) nodes << *it;
    QStringList texts;
    for (auto *n : nodes) texts << n->text(0);
    const int c = nodes.indexOf(tv->currentItem()) + 1;
    const int pos = findPosition(texts, c, searchText(this), modo);
    if (pos == 0) return false;
    QTreeWidgetItem *node = nodes[pos - 1];
    // Opens the closed branches above the node first, so that selectItem can scroll to a visible
    // row.
    for (auto *p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    selectItem(tv, node);
    return true;
}
