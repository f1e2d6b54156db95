// The functions of modFunz.h that work on windows: an object of its own, which only the
// windows link (finestre.h).
#include "modFunz.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

void centraForm(QWidget *form)
{
    if (!form) return;
    QWidget *w = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) w = sub;
    QWidget *area = w->parentWidget();
    if (!area) return;
    // A window larger than the area is not pushed above or left of it: its title and
    // its first rows stay in sight, the area scrolls to the rest.
    const QPoint p = centraPos(area->width(), area->height(), w->width(), w->height());
    w->move(qMax(0, p.x()), qMax(0, p.y()));
}

void enterToTab(int &keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (!QCoreApplication::instance()) return;
    // At once, as part of the Enter being handled: a key typed right after it lands in
    // the control the Tab moved to, and no Tab comes later out of the one reached since.
    QWidget *f = QApplication::focusWidget();
    if (!f) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &press);
    if (QWidget *g = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(g, &release);
    }
}

// ---- Column fitting of list views --------------------------------------------------

int adattaColonna(QTreeView *list, int column, int visibleRows, bool itemAdded, int numColumns)
{
    if (!list || !list->model()) return visibleRows;
    const int items = list->model()->rowCount(list->rootIndex());
    const int frame = 2 * list->frameWidth();
    bool refit = true;
    if (visibleRows != 0) {
        refit = itemAdded ? items == visibleRows + 1 : items == visibleRows;
    } else {
        int h = QFontMetrics(list->font()).boundingRect(QStringLiteral("Tg")).height();
        h = qMax(h, QFontMetrics(list->font()).height());
        if (items > 0) h = qMax(h, list->sizeHintForRow(0));
        int header = 0;
        if (!list->isHeaderHidden()) {
            header = list->header()->height();
            if (header <= 0 || !list->header()->isVisible()) header = list->header()->sizeHint().height();
        }
        visibleRows = righeVisibili(list->height(), h, frame, header);
    }
    if (refit) {
        const int total = list->header()->count();
        const int upTo = numColumns > 0 ? qMin(numColumns, total) : total;
        const int fit = column - 1;
        int altre = 0;
        for (int i = 0; i < upTo; ++i)
            if (i != fit) altre += list->columnWidth(i);
        const int sb = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        const int w = larghezzaColonna(list->width(), altre, frame, visibleRows < items, sb);
        if (fit >= 0 && fit < total) list->setColumnWidth(fit, qMax(w, 0));
    }
    return visibleRows;
}
