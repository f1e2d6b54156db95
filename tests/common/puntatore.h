#pragma once
// The pointer of a user on an open list (the list of a combo box): it moves onto the
// item, then clicks it. A list opened by a click takes no release of a click until the
// pointer has moved away from where it opened the list, or a moment has passed (the
// toolkit's guard against the release of the click that opened it). Moved onto the item
// as a hand moves it, the list takes the click at once, however busy the machine.
class QAbstractItemView;
class QModelIndex;

namespace puntatore {
// Moves the pointer onto `voce` of the open list `lista`, then clicks it there.
void scegli(QAbstractItemView *lista, const QModelIndex &voce);
// The same for the row `riga` of the list.
void scegli(QAbstractItemView *lista, int riga);
} // namespace puntatore
