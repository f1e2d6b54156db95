#pragma once
// The window-free part of the packaging sheet "Scheda IMB": the four groups of codes
// built from the Codici list 31, the placing of the stored RecImb rows in them, the
// check of a code typed into a group, the positional rewrite of RecImb, the purge of
// the modules of removed codes, and the save and delete of a sheet, each in one
// transaction.
//
// The sheet has two grids: grid 0 holds groups 1 ("Rifiuto ricevuto da superficie
// pubblica") and 2 (private surface), grid 1 groups 3 and 4 (produced from mono- and
// multi-material packaging). A group is its title row, the rows its part of the code
// list gives (listed rows), the rows the user added or the stored rows brought in
// (added rows), and one row where a new code is typed. The group is the Posizione of
// the stored rows.
//
// Code 150104 has two faces in groups 3 and 4: "150104-A" (aluminium, allAcc 1) and
// "150104-C" (steel, allAcc 0); both are stored as 150104.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include "currency.h"
#include "value.h"
#include "sqldb.h"
#include "grigliaCodici.h"

namespace imb {

constexpr int formId = 11;
constexpr int codType = 31;
constexpr int helpId = 51;

extern const QString caption;          // "Scheda IMB"
extern const QString titolo;           // "Scheda IMB - Gestione rifiuti da imballaggio"
extern const QString codice150104;     // "150104"
extern const QString alluminio;        // "150104-A"
extern const QString acciaio;          // "150104-C"

// Title of group 1 .. 4 ("" otherwise).
QString titoloGruppo(int gruppo);
// The grid of a group: 0 for groups 1 and 2, 1 for 3 and 4.
inline int grigliaDi(int gruppo) { return gruppo > 2 ? 1 : 0; }

enum class TipoRiga {
    Titolo,     // the group's title: nothing on it can be edited
    Vuota,      // a list row without code: shown, never stored, nothing editable
    Elencata,   // a code of the list: quantity and unit editable
    Aggiunta,   // added by the user or brought by a stored row: also removable
    Nuova       // where a new code is typed
};

struct Riga {
    TipoRiga tipo = TipoRiga::Elencata;
    int gruppo = 0;          // 1 .. 4 (also on title rows, which show rowID 0)
    QString codice;          // as shown: "150101", "150104-A"; "" on title and empty rows
    QString descrizione;
    // As the grid hands them back: as read (a value the grid cannot show as its own too),
    // or the user's.
    Value qta = Value(::Currency());
    Value umi = Value(1);
    // A stored row shown (`letta`), with its quantity and unit as read: kept as it is while
    // it holds them.
    bool letta = false;
    Value qtaLetta, umiLetta;
    bool comeLetta() const { return letta && qta == qtaLetta && umi == umiLetta; }
    // The grid's rowID: 0 on a title row, else the group.
    int rowID() const { return tipo == TipoRiga::Titolo ? 0 : gruppo; }
    // A row that carries a code the sheet may store (listed or added).
    bool memorizzabile() const { return tipo == TipoRiga::Elencata || tipo == TipoRiga::Aggiunta; }
};

struct Griglie {
    QList<Riga> righe[2];
};

// ---- the code list ---------------------------------------------------------------------

struct VoceCodici {
    int codNumb = 0;
    Value codAlfa;           // Null on a row without code
    QString codDesc;
};

// "SELECT codNumb, codAlfa, codDesc FROM Codici WHERE codType = 31 ORDER BY codNumb".
bool leggiCodici(Connection &cn, QList<VoceCodici> &voci, DbError *errore = nullptr);

// The groups from the list in codNumb order, one pass per group going on where the
// previous one stopped: group 1 below 200, group 2 below 300, group 3 below 400,
// group 4 the rest. Each group starts with its title row; a row without code gives an
// empty row. No new-code rows yet (aggiungiNuovi adds them).
Griglie costruisciGruppi(const QList<VoceCodici> &voci);

// Index just past the last row of `gruppo` in its grid (the next title, or the end).
int fineGruppo(const Griglie &gr, int gruppo);
// Index of the title row of `gruppo` (-1 when the grid has none).
int titoloDi(const Griglie &gr, int gruppo);
// The group a row index of grid g belongs to (by the titles above it; 0 none).
int gruppoDiRiga(const Griglie &gr, int g, int riga);

// Appends the new-code row of each group at its end.
void aggiungiNuovi(Griglie &gr);

// ---- the stored rows ---------------------------------------------------------------------

struct RigaImb {
    qint64 riID = 0;
    QString rifCod;
    int posizione = 0;
    int allAcc = 0;
    Value qta;               // as stored
    Value umi = Value(1);
    QString rifDesc;         // the catalogue's description ("" when the code is missing)
    bool operator==(const RigaImb &o) const
    {
        return rifCod == o.rifCod && posizione == o.posizione && allAcc == o.allAcc && qta == o.qta && umi == o.umi;
    }
};

// The sheet's RecImb rows in Posizione, riID order, each with the catalogue's
// description; a row whose code the catalogue lacks comes too, without description.
bool leggiRecImb(Connection &cn, qint64 siID, QList<RigaImb> &righe, DbError *errore = nullptr);

// The tables the sheet reads and writes: its row (SezImb) and its waste rows (RecImb).
const QStringList &tabelle();

// The code cell a stored row looks for: in groups 3 and 4 code 150104 is "150104-A"
// when allAcc is not 0, else "150104-C"; any other code (and 150104 in groups 1 and 2)
// as stored.
QString codiceCella(const QString &rifCod, int posizione, int allAcc);
// The stored code of a code cell, with its allAcc: "150104-A" 150104 and 1,
// "150104-C" 150104 and 0, any other code itself and 0.
QString codiceMemorizzato(const QString &cella, int *allAcc = nullptr);

// Places the stored rows (Posizione, riID order): each fills the first row of its group
// whose code cell is its code and that no earlier stored row filled; when there is none
// it becomes an added row at the end of its group (before the group's new-code row when
// there is one). A stored row whose Posizione is not 1 .. 4 goes to the last group of
// its grid as the sheet always read it (grid 0 below 3, grid 1 from 3).
void colloca(Griglie &gr, const QList<RigaImb> &memorizzate);

// ---- checking a typed code ----------------------------------------------------------------
//
// A code typed (or picked from the catalogue) into a new-code row goes through the
// checks of the code grids (grigliaCodici.h: the catalogue, the filter, a code already
// in the group) with the sheet's own rules on top: 150104 is never typed (its faces
// are listed), a code already in the group counts wherever it stands in the group
// (also past a row without code), and a code outside chapters 15, 17, 19 and 20 asks
// the chapter question (No as default) before it is accepted.

// The question for a code outside chapters 15, 17, 19 and 20 in grid g.
QString domandaCapitolo(int g);

// The rows of one grid of the sheet as the code-grid rules see them (rows from 1);
// the window implements it over its slxGrid, righeModello over Griglie.
class righeImb : public griglia::righeCodici {
public:
    // g: the grid (0 received, 1 produced), for the question's text; domanda: the Yes/No
    // question (none: the message service, Yes and No with No as default).
    explicit righeImb(int g, std::function<bool(const QString &testo)> domanda = {});
    int grigliaImb() const { return g_; }
    // 150104 always; else the code on another row of the group.
    bool presente(int r, const QString &codice) const override;
    // The chapter question first: Yes (or a code of the chapters) turns the row through
    // trasforma, No leaves it and sets rifiutato().
    void diventaUtente(int r, const QString &codice, const QString &descrizione) final;
    bool rifiutato() const { return rifiutato_; }
    void azzeraRifiuto() { rifiutato_ = false; }

protected:
    // Turns new-code row r into an added row (marker, description, 0 Kg) and puts a new
    // new-code row of the same group below it.
    virtual void trasforma(int r, const QString &codice, const QString &descrizione) = 0;

private:
    int g_ = 0;
    std::function<bool(const QString &)> domanda_;
    bool rifiutato_ = false;
};

// righeImb over grid g of a Griglie (row r is righe[g][r - 1]).
class righeModello : public righeImb {
public:
    righeModello(Griglie &gr, int g, std::function<bool(const QString &testo)> domanda = {});
    int numeroRighe() const override;
    QString codice(int r) const override;
    QString descrizione(int r) const override;
    bool segnaposto(int r) const override;
    int sezione(int r) const override;
    bool eliminabile(int r) const override;

protected:
    void trasforma(int r, const QString &codice, const QString &descrizione) override;

private:
    const Riga *riga(int r) const;
    Griglie &gr_;
};

enum class Esito { Vuoto, Accettato, Errato, NonSelezionabile, Presente, Rifiutato };

// Checks `codice` typed into new-code row r (from 1) and, when accepted, turns the row
// (righe.trasforma); the accepted code, trimmed, in *codiceAccettato.
Esito controllaCodice(righeImb &righe, int r, const QString &codice, const griglia::Catalogo &catalogo,
                      QString *codiceAccettato = nullptr);

// Turns the new-code row `riga` into an added row with the accepted code and puts a
// new-code row of the same group right below it; returns the index of the new one.
int accetta(Griglie &gr, int g, int riga, const QString &codice, const QString &descrizione);

// ---- saving ----------------------------------------------------------------------------------

// The rows to store, in the walk order of the sheet: grid 0 then grid 1, top to bottom;
// only listed and added rows with a code and a quantity above 0, or a value that is no
// quantity, or shown as read (a stored row left as it is, whatever it holds).
QList<RigaImb> righeDaMemorizzare(const Griglie &gr);

// What the rewrite of RecImb does.
struct Azione {
    enum Tipo { Aggiorna, Aggiungi, Elimina } tipo = Aggiorna;
    qint64 riID = 0;
    RigaImb riga;
    bool operator==(const Azione &o) const { return tipo == o.tipo && riID == o.riID && riga == o.riga; }
};
// The positional rewrite: the k-th row to store overwrites the k-th stored row (left
// alone when its five values are already equal), rows beyond the stored ones are added,
// stored rows beyond the ones to store are deleted.
QList<Azione> riscrittura(const QList<RigaImb> &memorizzate, const QList<RigaImb> &nuove);

// The codes of `rimossi` (stored codes) that stand in no code cell of the grids
// ("150104-A" and "150104-C" count as 150104): their modules go at the save. Each code
// once.
QStringList codiciDaEliminare(const QStringList &rimossi, const Griglie &gr);

// A column value of the sheet row.
struct Colonna {
    QString nome;
    Value valore;
};
// The columns the sheet writes: qtaTerzi, umiTerzi, qtaGiac, umiGiac, msQta01 ..
// msQta07, msUmi01 .. msUmi07.
QStringList colonneScheda();

// Saves the sheet in one transaction: the SezImb row (added with saID when siID is 0),
// its columns, the RecImb rewrite, the delete of the modules of the codes of
// codiciDaEliminare(rimossi). On success siID holds the key; on failure nothing is
// written, siID is as it was and `errore` says why (a column of tabelle() another program
// dropped or retyped: the judge of the schema's words, whatever the save writes).
bool salva(Connection &cn, int saID, qint64 &siID, const QList<Colonna> &colonne, const Griglie &gr,
           const QStringList &rimossi, DbError *errore = nullptr);

// Deletes the sheet with its rows, modules and their operation rows, in one transaction.
bool elimina(Connection &cn, qint64 siID, DbError *errore = nullptr);

// The declaration's sheet: its siID (0 when none).
bool leggiScheda(Connection &cn, int saID, qint64 &siID, DbError *errore = nullptr);

} // namespace imb
