#pragma once
// The declaration file, line by line: its record types, the field encoders and the
// shared record blocks. Everything here is free of windows and of the database.
//
// THE FILE
//   Windows-1252 text (through our own codec, never the machine's), one record per
//   line, every line ending with CR LF, nothing after the last CR LF. Line 1 is the
//   header "XX" (488 characters), written last over a reserved blank line; then the
//   declarations, each as a block of lines in the order of scrittore.h.
//   Every record but XX starts with a prefix of 41 characters:
//       TT;AAAA;CODICEFISCALE...;IDESPORTAZIONE.;
//   type, declaration year, the declarant's fiscal code (A16) and idEsportazione.
//   Positions 4-40 (the declaration key) are the same on every line of a declaration.
//   Every field, the type included, ends with ";".
//
// THE ENCODERS (class Riga; each appends one field with its ";")
//   testo(v, n)     A n  the text in Windows-1252, blanks on the right
//   codice(v, n)    A n  a code (waste, fiscal, activity, country, Reg. CE): the same
//   numero(v, n)    N n  n digits, zeros on the left
//   flag(v)         F    "1;" for any non-zero value, "0;" for zero, false, Null
//   data(v)         D    "yyyymmdd;", Null "        ;"
//   quantita(q, u)  Q    "0000000,000;U;": seven digits, comma, three decimals; the
//                        unit is the first character of u, "0" for a zero quantity
//                        or a Null unit
//   quantita(q)     q    the same without the unit
//   luogo(p, c)     P    province N3, municipality N3 after renumbering (Comuni
//                        newComIstat), a Null counting as 0
//   grezzo(s)       raw  written as given
//   A value is written exactly or the line is refused: a text too long, with a control
//   character (a tab, a line end: tracciato.h) or a character the code page lacks, a number with a fraction, a sign or too many
//   digits, a quantity finer than thousandths or beyond the field are never cut, rounded
//   or replaced (the rules of tracciato.h); the first such value is noted in the line
//   (campoFuori and the rest), and the writer refuses the declaration naming it. The
//   verification holds every stored value to the same rules first. Quantities and
//   numbers go through the exact fixed-point value (Currency), never a double.
//
// RECORD LENGTHS
//   Each record type has a fixed length (lunghezzaTipo), the one the import checks.
//   The writer compares every finished line with it before the line goes into the
//   declaration; a different length or a CR/LF inside refuses the whole run.
//
// EXTENDING
//   A new record writer starts a line with expClass::inizia(tipo), appends its fields
//   with `<<` (the field's form and width from the layout's list), uses the blocks below
//   (Gestione, Destinazione) and hands the line back with expClass::aggiungi() or, for a
//   parent line, riserva()/sostituisci().
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include "currency.h"
#include "tracciato.h"
#include "value.h"

namespace scrittura {

constexpr int NumeroTipi = tracciato::NumeroRecord;

// Record types in type-number order (the order of the header counts): the layout's own.
const QByteArray &nomeTipo(int tipo);          // 0 → "AA" ... 29 → "AR"
inline int numeroTipo(const QByteArray &nome) { return tracciato::numeroRecord(nome); }   // -1 when unknown
inline int lunghezzaTipo(int tipo) { return tracciato::lunghezzaRecord(tipo); }          // 338, 257, 217, ...
using Tipo = tracciato::Record;
using enum tracciato::Record;

// Renumbered municipalities: old pair → new pair, the first entry of an old pair wins;
// the new pair is never looked up again.
class ComuniRinnovati {
public:
    // newComIstat: six digits (province and municipality, three each); anything else
    // renumbers nothing.
    void aggiungi(qint64 prv, qint64 com, const QString &newComIstat);
    QPair<qint64, qint64> rinnova(qint64 prv, qint64 com) const;
    int count() const { return int(mappa_.size()); }
private:
    QHash<QPair<qint64, qint64>, QPair<qint64, qint64>> mappa_;
};

// One line being built (without its CR LF). A line of a record type (Riga(tipo, ...))
// follows the layout's list of its fields: each encoder appends one field with its ";",
// and `<<` writes the next field of the list from a value by the field's own form and
// width (a text, a code, a number, a flag, a date, a quantity, its unit, a fixed text).
// A free line (Riga()) is the header's or a test's: the encoders alone.
class Riga {
public:
    Riga() = default;
    explicit Riga(const QByteArray &inizio) : b(inizio), campi_(int(inizio.count(';'))) {}
    // The type and the declaration's prefix (";AAAA;CODICEFISCALE...;IDESPORTAZIONE.;"),
    // which holds `campiPrefisso` fields (counted from its ";" when not given).
    Riga(int tipo, const QByteArray &prefisso, int campiPrefisso = -1);

    void testo(const Value &v, int n);
    void codice(const Value &v, int n);
    void numero(const Value &v, int n);
    void flag(const Value &v);
    void data(const Value &v);
    void quantita(const Value &q, const Value &u);
    void quantita(const Value &q);
    void luogo(const Value &prv, const Value &com, const ComuniRinnovati *rinnovati = nullptr);
    void grezzo(const QByteArray &s)
    {
        b += s;
        campi_ += int(s.count(';'));
    }

    // The next field of the layout from a value.
    Riga &operator<<(const Value &v);
    // The next field of the layout with nothing in it: blanks, zeros, "0", its fixed text.
    Riga &vuoto();
    // The next `n` fields empty.
    Riga &vuoti(int n)
    {
        for (int i = 0; i < n; ++i) vuoto();
        return *this;
    }
    // The ordinal of the next field (the type is field 1) and the field itself (nullptr
    // past the last, or on a free line).
    int prossimo() const { return campi_ + 1; }
    const tracciato::Campo *campo() const { return lista_ && campi_ < lista_->size() ? &lista_->at(campi_) : nullptr; }
    int tipo() const { return tipo_; }

    QByteArray b;
    // The first value its field cannot hold exactly: the field's ordinal in the line (the
    // type is field 1; 0 when every value fits), its first position, the value as the
    // message quotes it and why.
    int campoFuori = 0;
    int posizioneFuori = 0;
    QString valoreFuori;
    QString motivoFuori;

    // The next field's value cannot be written exactly (the first such is kept).
    void fuoriMisura(const QString &valore, const QString &motivo);

private:
    void fuoriMisuraQuantita(Currency c);
    // `n` more characters at the end of the line, to be written in place.
    // A text or a code (`comeCodice`) of `n` characters, named when it cannot be written exactly.
    void testoDi(const Value &v, int n, bool comeCodice);
    char *spazio(qsizetype n)
    {
        const qsizetype s = b.size();
        b.resize(s + n);
        return b.data() + s;
    }
    int tipo_ = -1;
    const QList<tracciato::Campo> *lista_ = nullptr;   // the fields of its record
    int campi_ = 0;        // fields written so far
    Currency ultima_;      // the quantity written last (its unit follows)
};

// Encoders as texts (the tests' table and the header use them).
QByteArray codificaTesto(const Value &v, int n);
QByteArray codificaNumero(const Value &v, int n);
QByteArray codificaQuantita(const Value &q);                 // 11 characters
QByteArray codificaUnita(const Value &q, const Value &u);    // 1 character

// The declaration's export id: saID and the time "yymmddhhnnss", zeros on the left
// up to 15 characters, or its first 15 characters.
QByteArray idEsportazione(qint64 saID, const QDateTime &ora);

// The check value of the header: the sum of the byte values of positions 1-457,
// modulo 10000. The import's whole-file check computes it with this same function.
int valoreControllo(const QByteArray &testata);

// The authorised operations of SA-AUT as a list: "0010000000001" → "R3,R13".
QString elencoOperazioni(const Value &memorizzato, QChar lettera, int quante);

// The management matrices of an MG module (recovery, disposal, disposal art. 191).
class Gestione {
public:
    void azzera(const Value &qtaMod, const Value &umiMod, const Value &qtaDep, const Value &qtaSmalt,
                const Value &umiSmalt, const Value &qta191);
    // One operation row; a row whose code has no slot or whose position is not 1-3 is
    // ignored (no slot, no total). True when it was taken.
    bool operazione(const Value &posizione, const Value &codice, const Value &qta, const Value &umi);
    bool haQuantita() const;                 // the three totals add up to more than 0
    // The first operation that two rows of the module name ("" when none): the file has
    // one slot for it, so the module cannot be written.
    const QString &ripetuta() const { return ripetuta_; }
    Currency totale(int riga) const { return tot_[size_t(riga)]; }
    // The disposal block of the line `r` (its slots as the layout lists them): kind 1
    // landfill, 2 art. 191.
    void smaltimento(Riga &r, int tipo, const Value &classe) const;
    // The recovery block.
    void recupero(Riga &r) const;
private:
    // By operation number; [0] the stock (recovery), the landfill quantity (disposal).
    static constexpr size_t Voci = tracciato::UltimaOperazioneD + 1;
    std::array<std::array<Currency, Voci>, 3> qta_{};
    std::array<std::array<Value, Voci>, 3> umi_{};
    std::array<Currency, 3> tot_{};
    std::array<std::array<bool, Voci>, 3> preso_{};
    QString ripetuta_;
    Currency giacSmalt_;
    Value umiGiacSmalt_;
};

// The destination matrices of a DR module: the slots of its R and D operations.
class Destinazione {
public:
    void azzera();
    // "R1".."R13", "D1".."D15"; anything else is ignored (false).
    bool operazione(const Value &codice, const Value &qta, const Value &umi);
    // The operations block of the line `r` (its slots as the layout lists them), emptying
    // what it writes; true when a continuation line is needed (a slot held both an R and
    // a D quantity).
    bool scrivi(Riga &r);
    // The first operation two rows of the module name ("" when none).
    const QString &ripetuta() const { return ripetuta_; }
private:
    static constexpr size_t Voci = tracciato::UltimaOperazioneD + 1;   // by operation number
    std::array<std::array<Currency, Voci>, 2> qta_{};
    std::array<std::array<Value, Voci>, 2> umi_{};
    std::array<std::array<bool, Voci>, 2> preso_{};
    QString ripetuta_;
};

} // namespace scrittura
