#pragma once
// The writer of the declaration file: one declaration at a time, built in memory.
//
//   expClass w(cn, anno);
//   if (!w.prepara(&errore)) ...            // lookups, statements, the sender row
//   for (id : ids) w.dichiarazione(id, ora, righe);   // lines without CR LF
//   w.testata(ora);                          // the header, from the counts so far
//
// A declaration is written in this order: AA; AB (a reserved line, filled last with
// the section counts); the AU lines; the AR lines; for each RIF sheet its BA (reserved,
// filled after its modules) then BB (RT, DR, TE), BC (RE), BD/BE (MG); the MA line of
// the MAT sheet; for each INT sheet its DA (reserved) then DB (UO, UD); then the
// sections registered with registraSezione in their order: 6 packaging, 7 RAEE,
// 8 vehicles (expSezioni.h, registered by default).
// Every query ends its ORDER BY with its table's key, so rows that tie keep the order
// they were added in.
//
// Reading: every table is read by a statement prepared once per run and executed once
// per declaration (joins reach modules and operation rows), so a declaration costs the
// same number of executions whatever it holds.
//
// Failures: a value its field cannot hold (named with its declaration, record, field
// and value: ValoreNonScrivibile), more lines of one record type than the header can
// count (99,999), a line of the wrong length, a CR or LF inside a line, a database
// error: the writer throws Rifiuto with the message for the user; the run writes
// nothing (after a value it cannot hold, it reads the other declarations first to name
// them all).
// The verification reports over-wide values first (tracciato.h), so an export that
// follows a verification meets none.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include "comando.h"
#include "expFormato.h"
#include "sqldb.h"
#include "tracciato.h"

namespace esporta {

// The run cannot go on: `messaggio` is the whole text for the user.
struct Rifiuto {
    QString messaggio;
};

// A value its field cannot hold, in one declaration: `dove` names the declaration, the
// record, the field and the value, `campo` what the field holds. The run goes on
// through the other declarations, so that one refusal names every declaration that
// holds such a value.
struct ValoreNonScrivibile : Rifiuto {
    QString dove;    // "dichiarazione n. 2 (CF), record BB, campo n. 16 (posizione 193): il valore 99.999.000,000"
    QString campo;   // "una quantità del file ha al massimo 7 cifre intere, senza segno"
};
// The refusal of a run that met such values (in one or several declarations).
QString msgValoriNonScrivibili(const QList<ValoreNonScrivibile> &valori);

// The statements a writer prepares for its run, kept as long as it lives.
class Comandi {
public:
    // A new statement of `sql`; nullptr with the reason in `errore` when it cannot be
    // prepared.
    Comando *nuovo(Connection &cn, const QString &sql, QString *errore);
    // Their executions so far.
    int esecuzioni() const;
private:
    std::vector<std::unique_ptr<Comando>> lista_;
};

// How the rows a statement reads are checked against the stored values the export
// writes (tracciato::colonne()), set up once per run: the groups of columns it returns
// (a table, the operation rows of a left join), where each row's kind comes from, and a
// group that the rows of one parent repeat (a module over its operation rows: checked
// once per module).
struct ControlloLettura {
    tracciato::ControlloRighe righe;
    int colonnaTipo = -1;   // the row's kind: a column of the statement
    qint64 tipo = 0;        // or one kind for every row (the statement selects it)
    int ripetuto = -1;
    int colonnaPadre = -1;
    // True when the statement returns every column of the list its groups name; else
    // false with them in *errore (a fault of the writer's own statement).
    bool completo(QString *errore) const;
};

// The first stored value of a declaration that its field cannot hold exactly.
struct Scartato {
    const tracciato::Colonna *colonna = nullptr;
    tracciato::Difetto difetto;
    qint64 tipo = 0;
};

// The rows of one execution of a statement, kept for the declaration being written.
class Tabella {
public:
    void carica(Comando &ist, const Params &valori);   // throws Rifiuto
    // The same, checking every row with `controllo`: the first value refused lands in
    // *scartato (its colonna stays nullptr when every value is written exactly).
    void carica(Comando &ist, const Params &valori, const ControlloLettura &controllo, const tracciato::Riferimenti &rif,
                Scartato *scartato);
    int colonna(const char *nome) const { return ist_ ? ist_->colonna(nome) : -1; }   // -1 when missing
    int righe() const { return righe_; }
    // A Null value for a row or column out of range.
    const Value &valore(int riga, int colonna) const;
    const Value &valore(int riga, const char *nome) const { return valore(riga, colonna(nome)); }
private:
    const Comando *ist_ = nullptr;           // its column names
    int colonne_ = 0;
    int righe_ = 0;
    std::vector<Value> valori_;              // row by row, `colonne_` each
};

// A row of a Tabella, read by column name.
struct Rec {
    const Tabella *t = nullptr;
    int r = 0;
    const Value &operator[](const char *nome) const { return t->valore(r, nome); }
};

class expClass;

// Refuses (throws Rifiuto) counts of lines by record type that the header cannot hold.
void controllaContatori(const std::array<int, NumeroTipi> &contatori);

// The columns of a counterpart block in a read table (-1 where the table has none).
struct ColonneSoggetto {
    explicit ColonneSoggetto(const Tabella &t);
    int codFisc, mbFlag, privati, ragSoc, prvIstat, comIstat, via, civico, cap, qtaMod, umiMod, nazDesc, regCE;
};

// A section writer plugged into the declaration frame (packaging, RAEE, vehicles).
class SezioneEsportazione {
public:
    virtual ~SezioneEsportazione() = default;
    // Prepares its statements; false with a reason when it cannot.
    virtual bool prepara(Connection &cn, QString *errore) = 0;
    // Writes its lines for one declaration through the writer.
    virtual void scrivi(expClass &w, qint64 saID) = 0;
    virtual int esecuzioni() const { return 0; }
};
using FabbricaSezione = std::function<std::unique_ptr<SezioneEsportazione>()>;

class expClass {
public:
    expClass(Connection &cn, int annoDichiarazione);
    ~expClass();

    // Order 6 packaging, 7 RAEE, 8 vehicles (after the intermediation sheets).
    static void registraSezione(int ordine, FabbricaSezione fabbrica);

    // Loads the lookups, prepares the statements and reads the sender; false with the
    // reason (without the "Esportazione non eseguita: " in front).
    bool prepara(QString *errore);
    // Every line of one declaration, appended to `righe`; nothing for an unknown id.
    // Throws Rifiuto.
    void dichiarazione(qint64 saID, const QDateTime &ora, QList<QByteArray> &righe);
    // The header (488 characters) from the counts of the lines built so far.
    QByteArray testata(const QDateTime &ora) const;

    const std::array<int, NumeroTipi> &contatori() const { return contatori_; }
    int totale() const;
    const QStringList &avvisi() const { return avvisi_; }
    int esecuzioni() const;

    // ---- For the section writers ----
    Riga inizia(int tipo) const;                    // type and prefix
    void aggiungi(int tipo, Riga &r);               // checks and appends a line
    int riserva(int tipo);                          // a blank line; returns its index
    void sostituisci(int indice, int tipo, Riga &r);
    // The counterpart block: variant 0 as stored, 1 with mbFlag after the fiscal
    // code, 2 with a blank name unless Privati is 0.
    void soggetto(Riga &r, const Rec &m, int variante) const;
    void soggetto(Riga &r, const Tabella &t, int riga, const ColonneSoggetto &c, int variante) const;
    // The materials record MA of one section, nothing when no mapped column holds a
    // quantity; `mappa` gives for slots 1-25 the column number (0 = not reported).
    void materiali(const Rec &riga, const QByteArray &sezione, const std::array<int, 25> &mappa);
    const ComuniRinnovati &rinnovati() const { return rinnovati_; }
    std::array<int, 10> contaSezioni{};
    // The fixed-length check of a finished line (throws Rifiuto).
    void controlla(int tipo, const QByteArray &riga) const;
    // The reference lists the stored values are checked against (read by prepara).
    const tracciato::Riferimenti &riferimenti() const { return rif_; }
    // Refuses the declaration for a stored value its field cannot hold (throws
    // ValoreNonScrivibile); nothing when *scartato holds none.
    void rifiuta(const Scartato &scartato) const;
    // The same for a fault of a whole module or sheet (an operation named twice, a
    // second packaging sheet): `dove` names the record, `motivo` says why.
    [[noreturn]] void rifiutaDichiarazione(int tipo, const QString &cosa, const QString &motivo) const;

private:
    [[noreturn]] void rifiutaValore(int tipo, const Riga &r) const;
    void scriviAA(const Rec &a);
    void scriviAB(int indice);
    void esportaSaAut(qint64 saID);
    void esportaSezRic(qint64 saID);
    void esportaSezRif(qint64 saID);
    void esportaSezInt(qint64 saID);
    void leggi(Comando &ist, Tabella &t, qint64 saID, const ControlloLettura &controllo);

    Connection &cn_;
    tracciato::Riferimenti rif_;
    ControlloLettura cAna_, cAut_, cRic_, cRif_, cBB_, cBC_, cMG_, cInt_, cDB_;
    int anno_;
    ComuniRinnovati rinnovati_;
    Comandi istruzioni_;
    Comando *qAna_ = nullptr, *qAut_ = nullptr, *qRic_ = nullptr, *qRif_ = nullptr, *qBB_ = nullptr,
                         *qBC_ = nullptr, *qMG_ = nullptr, *qInt_ = nullptr, *qDB_ = nullptr;
    std::vector<std::unique_ptr<SezioneEsportazione>> sezioni_;
    Tabella mittente_;
    Tabella tAna_, tSA_, tRif_, tBB_, tBC_, tMG_, tInt_, tDB_;
    std::array<int, NumeroTipi> contatori_{};
    QStringList avvisi_;
    // The declaration being built.
    QList<QByteArray> *righe_ = nullptr;
    QByteArray prefisso_;
    qint64 saID_ = 0;
    QString codFisc_;
    std::array<int, NumeroTipi> contatoriDich_{};
};

} // namespace esporta
