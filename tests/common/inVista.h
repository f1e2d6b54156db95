#pragma once
// Whether what the user works on is in sight: the control he sees for the widget that
// has the focus (an entry field for its inner box), and what of a control its window, its
// ancestors (a scrolling body, the frame) and the work area hide.
#include <QRegion>
#include <QString>

class QWidget;

namespace invista {
// The control the user sees for `w`: up through the parents whose focus it takes.
QWidget *controllo(QWidget *w);
// What of `w` is out of sight: its rect less what its window, its ancestors and the
// work area let through.
QRegion nascosto(QWidget *w);
// The control of `w` named for a message: object name, class, place in its window, size.
QString descrivi(QWidget *w);
} // namespace invista
