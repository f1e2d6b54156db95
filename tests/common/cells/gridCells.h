#pragma once
// Editing grid cells as a user does, for the tests of windows with grids.
#include <QString>

class slxGrid;

namespace gridcells {
// The grid row whose column-0 text is `codice` (0 when none).
int riga(slxGrid *g, const QString &codice);
// Edits a cell by keystrokes, closed by Enter: a quantity (any column edited with the
// entry field) or a unit (`unita`: "t" or "Kg", chosen from the unit list by its first
// letter). True when the edit closed with the focus back in the grid's cells; false
// when the cell refused to start its edit.
bool scriviCella(slxGrid *g, int row, int col, const QString &testo, bool unita);
}
