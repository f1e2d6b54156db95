#pragma once
// How a family opens its windows as the user does (Finestra::usa): a window of the work
// area found open or opened from its menu entry, a module found docked below its sheet or
// docked there from the sheet; the main window made active before the sweep works in
// either.
#include "strade.h"

namespace strade {

using Uso = std::function<bool(const std::function<void(QWidget *)> &)>;

// A window of the work area: the one `trova` finds open, or opened from its menu entry
// `voce` (then found).
Uso dalMenu(const QString &voce, const std::function<QWidget *()> &trova);

// A module: found docked (shown, its title starting with `titolo`), or docked by `apri`
// in its sheet, opened by `foglio` (a click on the sheet's button). A new module shown
// with a list above its body: the first one stored, clicked.
Uso modulo(const Uso &foglio, const QString &titolo, const std::function<void(QWidget *scheda)> &apri);

// The roads out of a window of records: its "Chiudi", Esc, the navigator, a new record,
// the menu by mouse and by keyboard, the frame's close box, the main window's close, and
// "Salva".
QList<Strada> stradeDeiRecord();

} // namespace strade
