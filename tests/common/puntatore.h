#pragma once
// The pointer of a user on an open list (the list of a combo box): it moves onto the
// item, then clicks it. A list opened by a click takes no release of a click until the
// pointer has moved away from where it opened the list, or a moment has passed (the
// toolkit's guard against the release of the click that opened it). Moved onto the item
// as a hand moves it, the list takes the click at once, however busy the machine.
class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QPoint;

namespace puntatore {
// Moves the pointer onto `voce` of the open list `lista`, then clicks it there.
void scegli(QAbstractItemView *lista, const QModelIndex &voce);
// The same for the row `riga` of the list.
void scegli(QAbstractItemView *lista, int riga);
// Where the pointer aims at character `i` of the text a line box shows (its middle:
// between where the caret goes before it and after it, as the box itself places them);
// x is -1 when the character is not in sight.
QPoint sulCarattere(QLineEdit *box, int i);
// A double click with the pointer on the first character `mira` of the text the box shows;
// false when there is none in sight.
bool doppioClic(QLineEdit *box, QChar mira);
} // namespace puntatore
