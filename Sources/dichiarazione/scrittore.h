#pragma once
// The writer of the declaration file: one declaration at a time, from its rows in memory.
//
//   expClass w(cn, anno);
//   if (!w.prepara(&errore)) ...            // lookups, the reader of the rows, the sender
//   for (id : ids)
//       if (!w.dichiarazione(id, ora, righe)) ... w.rifiuto() ...   // lines without CR LF
//   if (!w.testata(ora, &testata)) ...       // the header, from the counts so far
//
// `dichiarazione` reads the rows of one declaration (modello.h) and hands them to
// `scrivi`, which writes lines from rows alone: the import's check hands it the rows it
// read from a file, and compares what comes out with the file's own lines.
//
// A declaration is written in this order: AA; AB (a reserved line, filled last with the
// section counts); the AU lines; the AR lines; for each RIF sheet its BA (reserved, filled
// after its modules) then BB (RT, DR, TE), BC (RE), BD/BE (MG); the MA line of the MAT
// sheet; for each INT sheet its DA (reserved) then DB (UO, UD); then the sections
// registered with registraSezione in their order: 6 packaging, 7 RAEE, 8 vehicles
// (scritturaSezioni.h, registered by default). Rows are sorted as the file lists them, the
// table's key last, so rows that tie keep the order they were added in.
//
// The fields of a line follow the layout's list (tracciato.h): every field whose value the
// list takes from a stored column is filled from the row (riempi), with the layout's own
// conversions (a place renumbered, a country's name, a list of operations, a stored number
// shown as its text); a count, a running number or the kind's text is the writer's; a field
// with neither is written empty.
//
// Failures: a value its field cannot hold (named with its declaration, record, field
// and value), more lines of one record type than the header can count (99,999), a line
// of the wrong length, a database error: the call returns false and rifiuto() holds the
// message for the user (the run writes nothing; after a value it cannot hold, it reads
// the other declarations first to name them all). Every stored value of the declaration
// is checked against the layout's list before the first line (the verification checks
// the same list, so an export that follows a verification meets none). Inside the writer
// a refusal unwinds the line being built at once; it never leaves the writer.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include "codifica.h"
#include "caricatore.h"
#include "modello.h"
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"

namespace scrittura {

// Why the writer refused a declaration or the header: `messaggio` is the whole text for
// the user. For a value a field cannot hold (`valore`), `dove` names the declaration, the
// record, the field and the value, `campo` what the field holds, and the run goes on
// through the other declarations, so that one refusal names every declaration that holds
// such a value.
struct Rifiuto {
    Rifiuto() = default;
    explicit Rifiuto(const QString &m) : messaggio(m) {}   // a refusal of the run, with no value
    QString messaggio;
    bool valore = false;
    QString dove;    // "dichiarazione n. 2 (CF), record BB, campo n. 16 (posizione 193): il valore 99.999.000,000"
    QString campo;   // why: "una quantità del file ha al massimo 7 cifre intere, senza segno"
    // The stored value's row (table and index in the declaration's rows), when one value
    // is refused: the import's check names the line it came from.
    int tavola = -1, riga = -1;
    // What was refused, for a caller that names it in words of its own (the import's
    // check): the record and the field (its ordinal; 0 for a whole module or sheet, -1 for
    // a refusal of no record), the value as a message quotes it or the module or sheet
    // refused ("codice rifiuto 150101, modulo DR n. 1"), and why in `campo`.
    int record = -1, numeroCampo = 0;
    QString oggetto;
};
// The refusal of a run that met such values (in one or several declarations).
QString msgValoriNonScrivibili(const QList<Rifiuto> &valori);

// Whether the header can count these lines by record type (at most 99,999 each); false
// with the refusal in *r.
bool contatoriAmmessi(const std::array<int, NumeroTipi> &contatori, Rifiuto *r);

// The sender of the header (the registered user) as the export reads it: the first row of
// Setup, with the abbreviation of its province and the name of its municipality found in
// the reference tables (the header carries them, not the codes).
struct Mittente {
    bool registrato = false;       // Setup has a row
    QList<Value> valori;           // the header's fields of the sender, in order (campiMittente)
    Value prvIstat, comIstat;      // its place as stored
    bool luogoNoto = false;        // a municipality of Comuni in a province of Province
};
// False on a database error (in *errore), never taken for a sender missing.
bool leggiMittente(Connection &cn, Mittente *m, DbError *errore);
// The header's fields of the sender, in order.
const QList<const tracciato::Campo *> &campiMittente();
// Why the header cannot carry the sender as stored, field by field: no user registered; a
// place left empty or that the reference tables lack (the header could name neither its
// municipality nor its province: the field "Comune" named); a value the header cannot hold
// exactly, judged as a stored text is (tracciato::valoreAmmesso: no control character, no
// blank in front, within its width, in Windows-1252), or a fiscal code of the wrong form
// (judged as every fiscal code is: controlloLinea.h, codiceFiscaleMittente). The writer
// refuses the run for it, the verification names it in every declaration it checks,
// `qubtool export` says it before anything else, the import's check of the header refuses
// a file that carries it.
// A field the header cannot go without (the fiscal code, the name) that is Null, empty or
// of blanks alone is refused too (controlloLinea.h, mittenteMancante): the header is never
// written with it blank.
struct MittenteRifiutato {
    const tracciato::Campo *campo = nullptr;   // nullptr: no user registered
    tracciato::Difetto difetto;
    bool codiceFiscale = false;   // a fiscal code of the wrong form, which the header could hold
    bool vuoto = false;           // a field required and missing
    bool luogo = false;           // a place the reference tables lack (difetto.valore: its codes)
};
QList<MittenteRifiutato> mittenteRifiutato(const Mittente &m);
// The reason an export gives for it (without the "Esportazione non eseguita: " in front).
QString msgMittenteRifiutato(const MittenteRifiutato &m);

// The first stored value of a declaration that its field cannot hold exactly.
struct Scartato {
    const tracciato::Colonna *colonna = nullptr;
    tracciato::Difetto difetto;
    qint64 tipo = 0;
    int tavola = -1, riga = -1;
    int record = -1;   // the record whose line carries it (tracciato::recordDellaRiga); -1: the column's
};

// The rows of a table in the order the file lists them: the indices of the rows, sorted by
// columns (each ascending, as SQLite orders: Null, numbers, texts; a text without regard
// to case where the column compares so), the key last.
struct Ordine {
    int colonna;
    bool maiuscole = false;   // compare texts without regard to case (COLLATE NOCASE)
    bool nulloZero = false;   // a Null counts as 0 (IFNULL(colonna, 0))
};
std::vector<int> ordina(const modello::Tabella &t, std::initializer_list<Ordine> ordine, const std::vector<int> &righe);
std::vector<int> tutte(const modello::Tabella &t);
// The rows of `figli` grouped by their parent's key, each group in row order.
QHash<qint64, std::vector<int>> perPadre(const modello::Tabella &figli);
// A stored kind (tipoMod, vfuTipo, srTipo): its whole number, -1 when it is not one.
qint64 genereDi(const Value &v);

class expClass;

// A section writer plugged into the declaration frame (packaging, RAEE, vehicles).
class SezioneEsportazione {
public:
    virtual ~SezioneEsportazione() = default;
    // Reads what it looks up once a run (the code classes); false with a reason.
    virtual bool prepara(Connection &cn, QString *errore) = 0;
    // Writes its lines for one declaration through the writer.
    virtual void scrivi(expClass &w, const modello::Dichiarazione &d) = 0;
};
using FabbricaSezione = std::function<std::unique_ptr<SezioneEsportazione>()>;

class expClass {
public:
    expClass(Connection &cn, int annoDichiarazione);
    ~expClass();

    // Order 6 packaging, 7 RAEE, 8 vehicles (after the intermediation sheets).
    static void registraSezione(int ordine, FabbricaSezione fabbrica);

    // Loads the lookups, prepares the reading and reads the sender; false with the reason
    // (without the "Esportazione non eseguita: " in front).
    bool prepara(QString *errore);
    // The same without a sender (no header will be written): the import's check.
    bool preparaSenzaMittente(QString *errore);
    // Every line of one declaration, appended to `righe`; nothing for an unknown id.
    // False (nothing appended) when the declaration cannot be written: rifiuto() says why.
    bool dichiarazione(qint64 saID, const QDateTime &ora, QList<QByteArray> &righe);
    // The lines of a declaration held in memory (its SezAnag row first); the same.
    // `giudicata`: every stored value of `d` has been judged against the layout's list
    // already (a verification found no error), and is not judged again.
    bool scrivi(const modello::Dichiarazione &d, qint64 saID, const QDateTime &ora, QList<QByteArray> &righe,
                bool giudicata = false);
    // The header from the counts of the lines built so far; false when it cannot count
    // them (rifiuto()).
    bool testata(const QDateTime &ora, QByteArray *testata);
    // The last refusal.
    const Rifiuto &rifiuto() const { return rifiuto_; }
    // The failure of the database behind the last refusal of prepara() or dichiarazione()
    // (none when the refusal was of the data): a caller tells a file in use by it.
    const DbError &erroreDb() const { return erroreDb_; }

    const std::array<int, NumeroTipi> &contatori() const { return contatori_; }
    // Starts the counts of the header again (a writer that writes declarations one at a
    // time, for the import's check).
    void azzeraContatori()
    {
        contatori_.fill(0);
    }
    int totale() const;
    int esecuzioni() const;
    const modello::Schemi &schemi() const { return schemi_; }

    // ---- For the section writers ----
    Riga inizia(int tipo) const { return Riga(tipo, prefisso_, campiPrefisso_); }
    void aggiungi(int tipo, Riga &r);               // checks and appends a line
    int riserva(int tipo);                          // a blank line; returns its index
    void sostituisci(int indice, int tipo, Riga &r);
    // The next fields of `r` from row `riga` of table `tavola` (of kind `genere`), as the
    // layout takes them from its stored columns, up to field `fino` (its ordinal; 0 to the
    // end of the line); a field the list fills from no column of the table is written
    // empty, unless it is one of `r`'s own (a count, a number, the kind) before `fino`.
    void riempi(Riga &r, int tavola, const modello::Tabella &t, int riga, qint64 genere, int fino = 0) const;
    // The materials record MA of one section from its sheet's row: nothing when no slot
    // the layout maps holds a quantity. `sezione` is the section's text, `categoria` the
    // RAEE category (0 for the others).
    void materiali(int tavola, const modello::Tabella &t, int riga, qint64 genere, const QByteArray &sezione,
                   const Value &categoria);
    // The objects written so far in the current sheet (or declaration, for AB), by record
    // type and kind text: what the count fields write.
    void conta(int tipo, const char *genere)
    {
        if (tipo >= 0 && tipo < NumeroTipi) ++conteggi_[size_t(tipo)][size_t(indiceGenere(tipo, genere))];
    }
    int contati(int tipo, const char *genere) const
    {
        return tipo >= 0 && tipo < NumeroTipi ? conteggi_[size_t(tipo)][size_t(indiceGenere(tipo, genere))] : 0;
    }
    void azzeraConteggi()
    {
        for (auto &c : conteggi_) c.fill(0);
    }
    // The count fields of a sheet line: what conta() counted.
    void riempiConteggi(Riga &r, int fino = 0) const;
    const ComuniRinnovati &rinnovati() const { return rinnovati_; }
    // Counts a line the declaration's counts line (AB) counts: a sheet or line of record
    // `tipo`, of the kind `genere` (its Genere text; empty for a record without kinds).
    // Returns how many lines of the record the declaration has so far (a sheet's number).
    int contaNellaDichiarazione(int tipo, const QByteArray &genere = {});
    // The fixed-length check of a finished line (a wrong one refuses the declaration).
    void controlla(int tipo, const QByteArray &riga) const;
    // The reference lists the stored values are checked against (read by prepara).
    const tracciato::Riferimenti &riferimenti() const { return rif_; }
    // Refuses the declaration for a stored value its field cannot hold; nothing when
    // *scartato holds none.
    void rifiuta(const Scartato &scartato) const;
    // The same for a fault of a whole module or sheet (an operation named twice, a
    // second packaging sheet): `dove` names the record, `motivo` says why.
    [[noreturn]] void rifiutaDichiarazione(int tipo, const QString &cosa, const QString &motivo) const;
    // The kind of row `riga` of `t` (its table's kind column, modello::DefTavola::genere:
    // tipoMod, vfuTipo, srTipo) as one the layout lists; a kind the writer cannot place
    // refuses the declaration, naming the field, whatever checked the declaration before.
    // 0 for a table whose rows have no kind of their own.
    qint64 genereNoto(int tavola, const modello::Tabella &t, int riga) const;

private:
    struct Piano;
    const Piano &piano(int tipo, int tavola, qint64 genere) const;
    bool preparaLetture(QString *errore);
    [[noreturn]] void rifiutaValore(int tipo, const Riga &r) const;
    void controllaValori(const modello::Dichiarazione &d);
    void scriviAA(const modello::Dichiarazione &d);
    void scriviAB(int indice);
    void esportaSaAut(const modello::Dichiarazione &d);
    void esportaSezRic(const modello::Dichiarazione &d);
    // The lines of a registry list (SA-AUT, SA-RIC): one a row of `t`, in `ordine`.
    void esportaElenco(int tipo, int tavola, const std::vector<int> &ordine, const modello::Tabella &t);
    void esportaSezRif(const modello::Dichiarazione &d);
    void esportaSezInt(const modello::Dichiarazione &d);

    Connection &cn_;
    int anno_;
    tracciato::Riferimenti rif_;
    QHash<qint64, Value> nazioni_;   // nazID → its name as the table holds it
    ComuniRinnovati rinnovati_;
    modello::Schemi schemi_;
    modello::Caricatore caricatore_;
    modello::Dichiarazione letta_;
    std::array<tracciato::ControlloRighe, modello::NumeroTavole> controlli_;
    std::vector<std::unique_ptr<SezioneEsportazione>> sezioni_;
    mutable QHash<quint64, std::shared_ptr<Piano>> piani_;
    Mittente mittente_;       // the sender of the header
    bool conMittente_ = false;
    std::array<int, NumeroTipi> contatori_{};
    // By record type and kind: 0 every kind (or none), k + 1 the k-th text of the record's
    // Genere field (indiceGenere).
    static constexpr int Generi = 8;
    std::array<std::array<int, Generi>, NumeroTipi> conteggi_{};
    static int indiceGenere(int tipo, const char *genere);
    QHash<QPair<int, QByteArray>, int> contatiDichiarazione_;
    // The declaration being built.
    QList<QByteArray> *righe_ = nullptr;
    QByteArray prefisso_;
    int campiPrefisso_ = 0;   // the fields the prefix holds, the type's included
    qint64 saID_ = 0;
    QString codFisc_;
    Rifiuto rifiuto_;
    DbError erroreDb_;
    mutable std::array<int, modello::NumeroTavole> colonneGenere_ = [] {
        std::array<int, modello::NumeroTavole> a;
        a.fill(-1);
        return a;
    }();
    // The declaration's lines from its rows, unwinding at the first refusal.
    void scriviDichiarazione(const modello::Dichiarazione &d, qint64 saID, const QDateTime &ora, QList<QByteArray> &righe,
                             bool giudicata);
    QByteArray scriviTestata(const QDateTime &ora) const;
    std::array<int, NumeroTipi> contatoriDich_{};
};

} // namespace scrittura
