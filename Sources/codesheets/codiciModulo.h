#pragma once
// The waste-code list of the module windows docked below a sheet with code grids: the
// merge of the sheet's codes with the codes that already have modules of the window's
// kind, each item marked with a picture of img16 (0 none, 20 modules and the code on
// the sheet, 21 modules but the code missing from the sheet). Window-free.
#include <QList>
#include <QString>
#include "value.h"
#include "sqldb.h"

namespace codicimod {

constexpr int immagineNessuna = 0;
constexpr int immaginePresente = 20;
constexpr int immagineMancante = 21;

extern const QString testoNessunRifiuto;   // "Nessun rifiuto trovato."
extern const QString testoNonTrovato;      // "*** Rifiuto non trovato o con quantità a zero nella scheda padre ***"

// A row of the code list (code, description; with `conGruppo` also the group of the
// sheet the code stands in, the packaging RT list's second key).
struct Codice {
    QString codice;
    QString descrizione;
    bool conGruppo = false;
    int gruppo = 0;
};
// A row of the module list: a code with modules, its description and the sum of the
// code's quantities on the sheet (Null: the sheet has no row for it).
struct ConModuli {
    QString codice;
    QString descrizione;
    Value somma;
};
// An item of the code combo.
// An item with a group (the packaging RT list) is keyed "K" + group + code and shows
// the code followed by " da sup. pubblica" (group 1) or " da sup. privata" (any other).
struct Voce {
    QString codice;
    QString descrizione;   // the Tag shown in the description box
    int immagine = immagineNessuna;
    bool conGruppo = false;
    int gruppo = 0;
    // RT: a code (and group) with modules that the sheet no longer receives, listed
    // after the sheet's codes; a window opened again never goes back to it by itself.
    bool orfana = false;
    QString chiave() const
    {
        return conGruppo ? QStringLiteral("K") + QString::number(gruppo) + codice : QStringLiteral("K") + codice;
    }
    QString testo() const;
    bool operator==(const Voce &o) const
    {
        return codice == o.codice && descrizione == o.descrizione && immagine == o.immagine && conGruppo == o.conGruppo &&
               gruppo == o.gruppo && orfana == o.orfana;
    }
};

// The picture of a code that is both on the sheet and with modules.
enum class Regola {
    Presenza,   // 20 when the sheet has a row for the code (its sum is not Null), else 21
    Quantita,   // 20 when the code's sum on the sheet (Null = 0) is not zero, else 21
};

// The picture a code gets when its first module is saved (not in RT).
enum class RegolaPrimo {
    Presenza,       // 20 when the sheet has a row for the code, else 21
    PrimaQuantita,  // 20 when the first row read for the code has a quantity above 0
};

// A family of module windows: the tables it works on and the rules of its code list.
// The same window classes serve every family; a family is this table plus the
// windows' descriptors. Each family names its own tables, rules and received rows.
struct Famiglia {
    QString tipoScheda;          // the sheet kind of the dock
    QString tabellaSchede;       // the sheets' table (its key is colonnaScheda)
    QString tabellaModuli;       // the modules' table
    QString chiaveModuli;        // its key
    QString colonnaScheda;       // the column of the sheet key (idScheda), in the modules and the rows
    QString tabellaRighe;        // the sheet's waste rows (rifCod, Posizione, qta)
    QString tabellaOperazioni;   // the operation rows of the modules
    QString chiaveOperazioni;    // their key
    // The catalogue of "Tutti i CER": Codici of this codType; 0: of tipoScheda.
    int codTypeCatalogo = 0;
    // "Tutti i CER" lists the catalogue codes that the waste catalogue holds (their
    // rifDesc) together with the sheet's codes; false: the catalogue's own rows and
    // codDesc, without the ditto rows.
    bool catalogoConRifiuti = false;
    Regola regola = Regola::Presenza;
    RegolaPrimo regolaPrimo = RegolaPrimo::Presenza;
    // RT: the condition on the sheet's rows that picks the received ones (e.g. "Posizione = 1");
    // empty: every row of the sheet.
    QString condizioneRicevuti;
    // RT: one item per code and group (the column of the module that stores the group).
    QString colonnaGruppo;
    // The palette of the windows (#rrggbb; empty: the program's default look).
    QString coloreSfondo;        // window and panels
    QString coloreBande;         // title and button bars
    QString coloreTesto;         // captions of the bands and buttons
    // The operation grids (#rrggbb; empty: the grids' own colours).
    QString grigliaSfondo, grigliaTesto, grigliaFisso, grigliaTestoFisso;
    // The text of the grids' description cells, which are painted as data on the grid's
    // own background (#rrggbb; empty: the grids' own).
    QString grigliaTestoDescrizione;
    int codType(int tipoScheda) const { return codTypeCatalogo > 0 ? codTypeCatalogo : tipoScheda; }
};

// Merges the two lists, both ordered by code: a code only in the code list has no
// picture; a code only with modules gets 21, in code order; a code in both is one item
// with the code list's description and the picture by `regola`.
QList<Voce> unisci(const QList<Codice> &codici, const QList<ConModuli> &moduli, Regola regola);

// RT's list: the received codes (no picture), each with modules marked 20, then the
// module codes missing from them, in code order, with testoNonTrovato and 21.
QList<Voce> listaRicevuti(const QList<Codice> &ricevuti, const QStringList &codiciConModuli);
// The same with the codes (and groups) that have modules: an item matches by code and,
// when it has one, group.
QList<Voce> unisciRicevuti(const QList<Codice> &ricevuti, const QList<Codice> &conModuli);

// The index of the item to select: the one whose key is `chiave` unless it is an orphan
// (the remembered code is looked up among the sheet's codes only), else 0 (-1 when the
// list is empty).
int daSelezionare(const QList<Voce> &voci, const QString &chiave);

// ---- the queries of a family ------------------------------------------------------------
// The sheet's codes (tutti false) or the catalogue of `codType` ("Tutti i CER": see
// Famiglia::catalogoConRifiuti).
bool leggiCodici(Connection &cn, const Famiglia &f, int idScheda, int codType, bool tutti, QList<Codice> &righe,
                 DbError *errore = nullptr);
// The codes with modules of kind tipoMod on the sheet, with their sheet sums.
bool leggiModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, QList<ConModuli> &righe,
                 DbError *errore = nullptr);
// RT: the sheet's received codes (with their group when the family keeps one).
bool leggiRicevuti(Connection &cn, const Famiglia &f, int idScheda, QList<Codice> &righe, DbError *errore = nullptr);
// RT: the codes (and groups) that have modules of kind tipoMod, in code order.
bool leggiConModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, QList<Codice> &righe,
                    DbError *errore = nullptr);
// The picture of a code after its first module was saved (RegolaPrimo).
int immaginePrimoModulo(Connection &cn, const Famiglia &f, int idScheda, const QString &codice);
// The number of modules of kind tipoMod of a code (and group, when `conGruppo`).
qint64 contaModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, const Voce &voce);

// Writes the sheet's own row: a new one (`idScheda` 0, set to the new id) with the fixed
// columns `fisse` (the declaration, the sheet kind) and `colonne`, else `colonne` over the
// stored row. Inside the caller's transaction. False, with the database's error in
// `errore`, when refused; a stored row that is no longer there is refused too, with
// "La scheda <nome> non esiste più nell'archivio.", so that no row is ever written for it.
struct ColonneScheda {
    QStringList nomi;
    Params valori;
};
bool scriviScheda(Connection &cn, const Famiglia &f, const QString &nome, const ColonneScheda &fisse,
                  const ColonneScheda &colonne, qint64 &idScheda, DbError *errore = nullptr);

// Deletes a sheet of the family with all that hangs from it, in one transaction: the
// operation rows of its modules, the modules, its waste rows, then the sheet. False, with
// the database's error in `errore`, when any step is refused: then nothing is deleted.
bool eliminaScheda(Connection &cn, const Famiglia &f, qint64 idScheda, DbError *errore = nullptr);

// Deletes the modules of one waste code of a sheet of the family (a code the user
// removed from the sheet's grids) with their operation rows; the sheet's other codes
// keep theirs. Each table is emptied explicitly, as the sheet's delete does. All or
// nothing: a part of the caller's transaction (the sheet's save) when one is open, a
// transaction of its own otherwise. False, with the database's error in `errore`, when
// any step is refused: then none of its rows is deleted.
bool eliminaModuliCodice(Connection &cn, const Famiglia &f, qint64 idScheda, const QString &rifCod,
                         DbError *errore = nullptr);

// The rows of the sheets' grids, as the sheets' plans compare and write them: the same
// quantity or unit (numbers by value, anything else, a text held as read, as it is), and a
// quantity as it is written (a field's real as an exact amount, anything else as it is).
bool stessaQuantita(const Value &a, const Value &b);
Value quantitaDaScrivere(const Value &q);

} // namespace codicimod
