#pragma once
// Whether a control shows the focus it has, as the eye sees it: its drawing in its window
// with the focus against its drawing without it (the focus given to another control of the
// window, then back), a ring of two pixels around it included (where a focus frame may be
// drawn). A control that shows its focus differs in at least as many pixels as a caret has
// (a frame, a mark, a selection).
#include <QImage>
#include <QWidget>

namespace fuocoVisto {

constexpr int pixelDelFuoco = 8;

// The control as its window draws it now, with the ring around it.
inline QImage disegno(QWidget *w)
{
    QWidget *top = w->window();
    const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    return top->grab(r.adjusted(-2, -2, 2, 2)).toImage();
}

// The pixels that differ to the eye between two drawings of one place.
inline int differenza(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)))) > 48) ++n;
        }
    return n;
}

// The pixels the focus of `w`, which has it, changes in its drawing: the focus is moved to
// `altrove` for the drawing without it, then given back to `w`.
inline int pixel(QWidget *w, QWidget *altrove)
{
    const QImage con = disegno(w);
    altrove->setFocus();
    const QImage senza = disegno(w);
    w->setFocus();
    return differenza(con, senza);
}

} // namespace fuocoVisto
