#include "puntatore.h"
#include <QLineEdit>
#include <QAbstractItemView>
#include <QWindow>
#include <QtTest>

namespace puntatore {

void scegli(QAbstractItemView *lista, const QModelIndex &voce)
{
    QVERIFY(lista && lista->isVisible());
    const QRect r = lista->visualRect(voce) & lista->viewport()->rect();
    QVERIFY(r.isValid());
    QWidget *popup = lista->window();
    QWindow *finestra = popup->windowHandle();
    QVERIFY(finestra);
    // Through the window, as the window system delivers a motion: the list's popup sees
    // the pointer leave the place of the click that opened it once the pointer is more than
    // a few pixels away from it. Over the item's two corners, then to its middle: the corners
    // are so far apart that one of them is far from that place, wherever it was (and a move
    // to the point where the pointer already is would be no motion).
    const QPoint p = lista->viewport()->mapTo(popup, r.center());
    const QPoint a = lista->viewport()->mapTo(popup, r.topLeft() + QPoint(1, 1));
    const QPoint b = lista->viewport()->mapTo(popup, r.bottomRight() - QPoint(1, 1));
    QVERIFY2((b - a).manhattanLength() > 20, "an item too small to move over");
    for (const QPoint &q : {a, b, p}) QTest::mouseMove(finestra, q);
    QCoreApplication::processEvents();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

void scegli(QAbstractItemView *lista, int riga) { scegli(lista, lista->model()->index(riga, 0)); }

QPoint sulCarattere(QLineEdit *box, int i)
{
    const int y = box->height() / 2;
    int prima = -1, dopo = -1;
    for (int x = 0; x < box->width(); ++x) {
        const int c = box->cursorPositionAt(QPoint(x, y));
        if (c == i && prima < 0) prima = x;
        if (c == i + 1) dopo = x;
    }
    return QPoint(prima < 0 || dopo < 0 ? -1 : (prima + dopo) / 2, y);
}

bool doppioClic(QLineEdit *box, QChar mira)
{
    const QPoint p = sulCarattere(box, int(box->text().indexOf(mira)));
    if (p.x() < 0) return false;
    QTest::mouseDClick(box, Qt::LeftButton, {}, p);
    return true;
}

} // namespace puntatore
