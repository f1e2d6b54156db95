#pragma once
// The window-free part of the RAEE sheets TRA and CR: the table of the two kinds
// (what CR does differently from TRA), the rows of the code grids with their kinds by
// rowID, the building of the grids from the kind's Codici list, the placing of the
// stored RecRaee rows, the plan that brings RecRaee in line with the grids (with the
// codes whose modules go), and the save and delete of a sheet, each in one
// transaction.
//
// Row kinds by rowID (the section of a row is rowID \ 100):
//   title        0                     empty code, section title
//   code row     codNumb of the list   a listed code
//   user row     section * 100 + 90    a code the user added
//   placeholder  section * 100 + 99    "[nuovo]"
#include <QList>
#include <optional>
#include <QString>
#include <QStringList>
#include "currency.h"
#include "value.h"
#include "sqldb.h"
#include "grigliaCodici.h"

namespace raee {

// One quantity field of a sheet (slt(i) with its unit box kgt(i)).
struct CampoScheda {
    QString etichetta;
    QString colonnaQta;
    QString colonnaUmi;
};

struct Tipo {
    int srTipo = 0;          // 1 TRA, 2 CR
    int formId = 0;          // 9, 10
    int codType = 0;         // 21, 22 (tipoScheda of the modules)
    int helpId = 0;          // 90, 91
    QString sigla;           // "TRA"
    QString caption;         // "Scheda TRA-RAEE"
    QString titolo;          // "Scheda TRA-RAEE - Trattamento"
    int sogliaCanc = 50;     // CANC on a code row whose rowID % 100 exceeds this
    bool dueGriglie = true;  // TRA: received (sections 1, 2) and produced (3)
    bool conUL = false;      // CR: the answer "Si"/"No" (srUL)
    QList<CampoScheda> campi;
    // The module buttons slb(3) .. slb(6) in order: the child code each opens
    // (31 RT-RAEE, 32 DR-RAEE, 33 TE-RAEE, 34 MG-RAEE).
    int moduli[4] = {31, 32, 33, 34};
    // The button of MG-RAEE (enabled on CR only with "Si").
    int bottoneMG() const;
    QStringList colonneScritte() const;
};

const Tipo *tipo(int srTipo);
const Tipo *tipoDelForm(int formId);

// Child codes of the module windows in the sheet dock (kind "RAEE").
constexpr int moduloRT = 31;
constexpr int moduloDR = 32;
constexpr int moduloTE = 33;
constexpr int moduloMG = 34;
constexpr int codiceAlbero = 90;

// ---- categories ----------------------------------------------------------------------
// The seven categories in the combo's order: 21 "01", 22 "02", 23 "03", 24 "04",
// 14 "PF", 25 "05", 26 "06".
bool categoriaValida(int srRAEE);

struct SchedaCategoria {
    int srRAEE = 0;
    qint64 srID = 0;
};
// The declaration's sheets of the kind, one per category, ordered by srRAEE; rows of
// other categories are left out (never marked, shown or written). When a category has
// more than one row (odd data) the first, by srID, is taken.
bool leggiSchede(Connection &cn, int saID, int srTipo, QList<SchedaCategoria> &schede, DbError *errore = nullptr);
// The category shown at opening: the lowest srRAEE with a sheet, else 21.
int categoriaIniziale(const QList<SchedaCategoria> &schede);

// ---- rows ------------------------------------------------------------------------------
enum class Genere { Titolo, Codice, Utente, Segnaposto };
Genere genere(int rowID);
inline int sezione(int rowID) { return rowID / 100; }
inline bool rigaUtente(int rowID) { return rowID > 0 && rowID % 100 == 90; }
inline bool rigaSegnaposto(int rowID) { return rowID > 0 && rowID % 100 == 99; }

struct Riga {
    int rowID = 0;
    QString codice;          // "[nuovo]" on a placeholder
    QString descrizione;
    // As the grid hands them back (as read, or the user's), and as they were read.
    Value qta = Value(::Currency());
    Value umi = Value(1);
    qint64 rsrID = 0;        // the stored RecRaee row, 0 none (column 0)
    Value qtaLetta, umiLetta;
    // The row shows the stored row as it was read, untouched.
    bool comeLetta() const { return rsrID != 0 && qta == qtaLetta && umi == umiLetta; }
    bool titolo = false;     // a title row (bold description)
    bool centrato = false;   // CR: a title of codNumb multiple of 100
    bool haValori() const { return !titolo && !rigaSegnaposto(rowID); }
};
using Griglia = QList<Riga>;

struct Griglie {
    Griglia g[2];            // TRA: 0 received, 1 produced; CR: 0 only
};

// The code-list row as read.
struct VoceCodici {
    int codNumb = 0;
    Value codAlfa;
    Value codDesc;
    QString rifDesc;         // "" when the code is missing from Rifiuti
};
bool leggiCodici(Connection &cn, int codType, QList<VoceCodici> &voci, DbError *errore = nullptr);
// The grids of the kind from its list: TRA from codNumb 300 on in the second grid.
Griglie costruisci(const Tipo &t, const QList<VoceCodici> &voci);

// Rows of a grid are numbered from 1 here, as the grid counts them.
// The row of `codice` in `sezione`, 0 when absent (title rows passed over).
int cercaRiga(const Griglia &g, int sez, const QString &codice);
// Inserts an empty user row just above the section's placeholder; its number, 0 when
// the section has no placeholder.
int inserisciRiga(Griglia &g, int sez);
// Whether the section has a placeholder in the grid.
bool haSegnaposto(const Griglia &g, int sez);

// A stored row.
struct RigaRec {
    qint64 rsrID = 0;
    int posizione = 0;
    QString rifCod;
    Value qta;               // as stored
    Value umi = Value(1);
    QString rifDesc;         // "" when the code is missing from Rifiuti
};
bool leggiRecRaee(Connection &cn, qint64 srID, QList<RigaRec> &righe, DbError *errore = nullptr);

// The tables a sheet reads and writes: its row (SezRaee) and its waste rows (RecRaee).
const QStringList &tabelle();
// The grid of a stored row (TRA: Posizione 3 the second, else the first; CR the first).
int grigliaDi(const Tipo &t, int posizione);
// Puts the stored rows into the grids (display): a code found in its section takes
// key, quantity and unit; one missing gets a user row above the section's placeholder;
// one whose section has no placeholder is not shown.
void distribuisci(const Tipo &t, Griglie &gr, const QList<RigaRec> &memorizzate);

// ---- saving --------------------------------------------------------------------------
struct Azione {
    enum Tipo { Aggiorna, Elimina, Aggiungi } tipo = Aggiorna;
    qint64 rsrID = 0;
    int griglia = 0;
    int riga = 0;            // grid row (from 1); 0 for a stored row no longer shown
    int posizione = 0;
    QString rifCod;
    Value qta;
    Value umi = Value(1);
};
struct Piano {
    QList<Azione> azioni;
    QStringList rimossi;     // codes whose stored row went because the user removed them
};
// The plan of one save. A stored row found in its section and left there as it was read
// is left alone, whatever it holds (a quantity that is no number, a unit 7). One the user
// changed: rewritten when its row is a user row or holds a quantity (or a value that is
// none), and only when quantity or unit differ; deleted when its row is a code row at 0
// (its modules stay). A stored row without a code is left alone. A stored row whose code is no longer in its
// section is deleted and its code listed; one whose section has no placeholder in the
// grid is left alone (it could not be shown). Grid rows no stored row matched are
// added when they hold a quantity above 0 or are user rows.
Piano pianifica(const Tipo &t, const Griglie &gr, const QList<RigaRec> &memorizzate);
// The removed codes whose modules go: those that stand on no row of the grids
// (placeholders aside), each once.
QStringList codiciSenzaRiga(const QStringList &rimossi, const Griglie &gr);

struct Colonna {
    QString nome;
    Value valore;
};

struct Salvataggio {
    int saID = 0;
    int srRAEE = 0;
    bool stima = false;
    bool ul = false;         // CR
    // The Yes/No columns as read, written instead while the window's controls stand for them.
    std::optional<Value> stimaLetta, ulLetta;
    QList<Colonna> colonne;  // the quantity fields and unit boxes
};
// Saves the sheet in one transaction: the SezRaee row (added when srID is 0), its rows
// by the plan, the modules of the removed codes with their operation rows. On success
// srID holds the key and the grids carry the new keys (code rows at 0 lose theirs);
// `moduliEliminati` gets the codes whose modules were deleted. On failure nothing is
// written and nothing changed (a column of tabelle() another program dropped or retyped:
// the judge of the schema's words, whatever the save writes).
bool salva(Connection &cn, const Tipo &t, qint64 &srID, const Salvataggio &s, Griglie &gr,
           QStringList *moduliEliminati = nullptr, DbError *errore = nullptr);

// Deletes the sheet with its rows, modules and their operation rows, in one transaction.
bool elimina(Connection &cn, qint64 srID, DbError *errore = nullptr);

} // namespace raee
