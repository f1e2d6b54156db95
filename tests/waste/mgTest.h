#pragma once
// Helpers of the MG module tests: a fixture database with the operations R1, R2, R3,
// R13 and D1, D10, D15, MG modules and their operation rows written straight into it,
// the MG window opened from its sheet, and the user's input as keystrokes (quantities
// committed by the window's own validation, grid cells through the grid's editor).
#include <QString>
#include <QList>
#include "value.h"
#include "opRows.h"

class MG_SP;
class SezRif;
class slxGrid;
class slxText;
class QWidget;

namespace mgtest {
// riftest::makeDb plus R3 (list 1) and D10 (list 2).
QString makeDb(const QString &dir);
// An MG module of the sheet (ModRif, tipoMod 4); quantities in their natural value.
int addModulo(const QString &path, int rifID, int privati = 0, double qtaMod = 0, int umiMod = 1,
              double qtaDep = 0, int discDep = 0, double qta191 = 0, int disc191 = 0);
int addRiga(const QString &path, int mrID, int posizione, const Value &codice, double qta, int umi = 1);
// The module's operation rows as stored, in (Posizione, Codice, rrID) order.
QList<oprows::Operazione> righe(const QString &path, int mrID);
// rrID of the stored rows in the same order.
QList<qint64> chiaviRighe(const QString &path, int mrID);
int conta(const QString &path, const QString &sql, const QList<Value> &params = {});
// A row of the module table as text "col=value;..." for comparing before and after.
QString rigaModulo(const QString &path, int mrID);

// The MG window opened by the sheet's button "Modulo MG"; nullptr when none opened.
MG_SP *apriMG(SezRif *s);
// The grid row whose code is `codice` (0 when none).
int riga(slxGrid *g, const QString &codice);
// Types `testo` into a quantity field and leaves it: the window's validation of the
// field runs as the focus change would run it. False when the field refused it.
bool digita(MG_SP *w, slxText *t, const QString &testo);
// Edits the quantity (column 2) of a grid row by keystrokes, or its unit (column 3,
// "t" or "Kg"), closed by Enter. True when the edit closed with the focus back in the
// grid's cells.
bool scriviCella(slxGrid *g, int row, int col, const QString &testo);
// Saves a picture of the widget to /tmp/<name>.png.
bool fotografa(QWidget *w, const QString &name);
}
