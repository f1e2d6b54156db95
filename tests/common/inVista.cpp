/*
 * Finds the control behind a focused widget by climbing focus proxies, and tells where it lies and
 * what of it is hidden.
 */
#include "inVista.h"
#include <QWidget>

namespace invista {

QWidget *controllo(QWidget *w)
{
    while (w && w->parentWidget() && w->parentWidget()->focusProxy() == w) w = w->parentWidget();
    return w;
}

QRegion nascosto(QWidget *w)
{
    // visibleRegion is empty for a widget not shown, so that widget comes back whole.
    return QRegion(w->rect()).subtracted(w->visibleRegion());
}

QString descrivi(QWidget *w)
{
    QWidget *c = controllo(w);
    const QPoint p = c->mapTo(c->window(), QPoint(0, 0));
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
        .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()))
        .arg(p.x())
        .arg(p.y())
        .arg(c->width())
        .arg(c->height());
}

} // namespace invista
