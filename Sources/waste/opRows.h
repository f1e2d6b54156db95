#pragma once
// Operation rows of a module: the recovery and disposal operations a module lists with
// a quantity each (RecRif under the waste MG module; RecModVfu, RecModRaee and
// RecModImb under the vehicle, RAEE and packaging DR and MG modules). Window-free: the
// windows keep their grids and hand the rows to these functions.
//
// A module shows one grid per operation position (`posizioneOperazione`: 1 recovery,
// 2 disposal, 3 disposal under article 191), each with one row per entry of its code
// list, in list order. Only rows with a quantity above 0 are stored.
//
// Loading: the stored rows, read in (Posizione, Codice) order, go to the grid of their
// position, into the first grid row whose code is the same (without regard to case) that
// shows no stored row yet, with their quantity and unit as they are stored (a value the
// grid cannot show as its own is shown as stored, held: slxGrid::setTextMatrix); a stored
// row whose code no free row of its grid shows, or whose position has no grid, is not
// shown, and kept.
//
// Saving: the grid rows of the user's quantity above 0 and the stored rows shown that the
// user left as they were read (whatever they hold: a quantity that is no number, 0, a unit
// 3) are stored, with the stored rows not shown; a stored row goes only when the user
// empties its quantity (or sets it to 0). A stored row shown and left is not written; one
// changed is written where its values changed; the rows the grids add take the place of
// the stored rows that go (their keys in stored order), then are added; the stored rows
// left over are deleted. The caller writes them inside its transaction with the module
// row: scrivi() never commits nor rolls back.
#include <QList>
#include <QString>
#include "currency.h"
#include "value.h"
#include "sqldb.h"

namespace oprows {

// The table of the operation rows and its columns.
struct Tabella {
    QString tabella;                         // "RecRif"
    QString chiave;                          // "rrID"
    QString colonnaModulo;                   // "mrID": the module the row belongs to
    QString posizione = QStringLiteral("Posizione");
    QString codice = QStringLiteral("Codice");
    QString qta = QStringLiteral("qta");
    QString umi = QStringLiteral("umi");
};

// One row of a grid: the operation code (empty text for a list entry without one),
// its quantity and unit (`tipoUnita`: 1 "Kg", 2 "t") as the grid hands them back (as read,
// or the user's), and the stored row it shows (its key, 0 none), `letta` while its cells
// still hand back the values read (nothing typed or chosen there).
struct Riga {
    QString codice;
    Value qta;
    Value umi = Value(1);
    qint64 chiave = 0;
    bool letta = false;
    // The stored row it shows, as it was read.
    bool comeLetta() const { return chiave != 0 && letta; }
};

// One grid: the position its rows are stored with, and its rows in list order.
struct Griglia {
    int posizione = 0;
    QList<Riga> righe;
};

// A stored row (or one to store): position, code (Null when the grid row has none),
// quantity and unit; the stored row's key (0: a row to add) and whether it is to be left as
// it was read.
struct Operazione {
    int posizione = 0;
    Value codice;
    Value qta;
    Value umi = Value(1);
    qint64 chiave = 0;
    bool comeLetta = false;
    bool operator==(const Operazione &o) const
    {
        return posizione == o.posizione && codice == o.codice && qta == o.qta && umi == o.umi;
    }
};

// What the declaration file carries. It writes an MG module's operation rows into the
// slots of its blocks: the recovery block has one for each of R1 .. R13, each of the two
// disposal blocks (the landfill line for position 2, the article 191 line for position
// 3) one for each D operation but the landfill's, D1, D5 and D12. Their quantity is the
// module's own landfill quantity of the same tab ("Quantità depositata in discarica
// nell'anno", in tonnes: qtaDep for position 2, qta191 for 3), never an operation row.
// A DR module's block has a slot for every operation, R1 .. R13 and D1 .. D15.
// Which operations those are comes from the file's layout (tracciato::smaltimentoMG),
// which the writer and the verification follow too.

// The numbers n of the landfill's operations Dn, in order (1, 5, 12).
const QList<int> &operazioniDiscarica();
// Whether `codice` ("D1", ...) is one of the landfill's operations.
bool operazioneDiscarica(const QString &codice);
// Whether the grid of position `posizione` of an MG module has a row `codice` that
// takes no quantity: a landfill operation in a disposal grid (2, 3).
bool rigaDellaDiscarica(int posizione, const QString &codice);

// Every row of every grid back to quantity 0 and unit 1 ("Kg").
void azzera(QList<Griglia> &griglie);

// Puts the stored rows into the grids as loading does (see above). The grids keep what
// the stored rows do not touch (call azzera first). The stored rows no grid row shows come
// back, to be kept by the save (daSalvare).
QList<Operazione> distribuisci(QList<Griglia> &griglie, const QList<Operazione> &memorizzate);

// The rows to store (see above), grid by grid in order, the code trimmed (an empty code is
// Null), then `nonMostrate` (the stored rows no grid shows), left as they are.
QList<Operazione> daSalvare(const QList<Griglia> &griglie, const QList<Operazione> &nonMostrate = {});

// The stored rows of a module in (Posizione, Codice) order, each with its key, its quantity
// and unit as stored. False, with `errore` set, when the query fails.
bool leggi(Connection &cn, const Tabella &t, qint64 idModulo, QList<Operazione> &righe, DbError *errore = nullptr);

// Writes `righe` as the module's rows (see above: a stored row left is not written, one
// changed only where it changed, new ones in the place of those that go, then added; the
// stored rows left over deleted). Runs inside the caller's transaction; false, with
// `errore` set, at the first statement that fails (the caller rolls back).
bool scrivi(Connection &cn, const Tabella &t, qint64 idModulo, const QList<Operazione> &righe, DbError *errore = nullptr);

} // namespace oprows
