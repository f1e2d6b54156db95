#pragma once
// The windows' rules: what a window refuses to store without a question, as one table.
// Each row names the table and the stored column of a field, the rows it applies to
// (a module's kind and the side its counterpart stands on), the rule and the window's
// message. The windows take their messages from it (SA1's fields, the RIF and INT
// sheets, the counterpart block, RE, SA-AUT's list of missing data, the MG module, the
// code grids) and share its tests (the months of activity, SA-AUT's missing data, the
// boxes of the physical state); the verification judges every stored row by it, so that a
// value another tool wrote, or an imported file brought, is an error of its
// declaration, named by the label of its field, and is never exported.
//
// A rule judges one stored row through an accessor of its values (Riga: column ->
// Value), whatever holds the row: a statement being read, a declaration in memory, the
// values a window is about to write. For every rule an empty text (blanks only) and
// Null are one value.
//
// Left out: what a window accepts after a question (a fiscal code whose check
// character is wrong answered "Sì"; the carriers' code, whose wrong form the user may
// confirm; SA-AUT's warnings), and what a field's keys let in (a pasted text passes
// them in the windows too).
//
//   struct DaComando : regole::Riga { ... Value valore(const char *c) const override; };
//   for (const regole::Regola &r : regole::tabella())
//       if (r.tabella == regole::Tabella::ModRif && regole::siApplica(r, tipo, lato, riga)
//           && !regole::rispettata(r, riga, comuneNoto)) ...
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include "value.h"

namespace regole {

// The tables whose rows the windows write.
enum class Tabella : quint8 { SezAnag, SaAut, SezRif, SezInt, ModRif, ModInt, ModImb, ModRaee, ModVfu, RecImb, RecRaee, RecVfu };
// The table's name ("SezAnag", ...).
const char *nome(Tabella t);
// The table of a name (case-insensitive); false when the windows write no such table.
bool tabellaDi(const char *nome, Tabella *t);

// The side a module's counterpart stands on, as its stored values show it (lato()).
// A bit each, so a rule names the sides it applies to.
enum Lato : quint8 {
    Nessuno = 1,   // no side: a sheet's row, a carrier (TE), an MG or RE module
    Italia = 2,    // an Italian counterpart: a place other than 0/0
    Estero = 4,    // a foreign counterpart: the place 0/0
    Privati = 8,   // private persons (RIF RT by municipality; the waste-code RT by code)
};
constexpr quint8 ogniLato = Nessuno | Italia | Estero | Privati;

// The kinds of module (tipoMod): a bit each. INT's UO and UD are 1 and 2.
constexpr quint16 RT = 1u << 1, DR = 1u << 2, TE = 1u << 3, MG = 1u << 4, RE = 1u << 5;
constexpr quint16 UO = RT, UD = DR;
constexpr quint16 ogniTipo = 0;   // every row, whatever its kind

// What a rule asks of its column.
enum class Prova : quint8 {
    Richiesto,         // a value: a text not blank, a number not 0
    Data,              // a date that can be read
    CodiceFiscale,     // empty, or 11 digits or the 16-character pattern (codFiscFormaValida, in
                       // upper case) as the file carries the text (testoNelFile): a blank before
                       // or inside it is the wrong form
    Cap,               // empty, or five digits as the file carries the text (testoNelFile)
    Mesi,              // a whole number from 1 to 12
    Comune,            // with `altra` the province: a municipality of the table Comuni (the
                       // caller's look-up); 0/0 or Null is none
    Paese,             // a country: a number other than 0
    Voce,              // a whole number from 1 to `massimo`: a list's entry other than its empty first
    Operazioni,        // with `altra`: a "1" among the first 13 characters of the column or the
                       // first 15 of `altra` (SA-AUT's boxes of operations)
    NonPrima,          // the date is not before that of `altra` (judged when both are dates)
    NonDopo,           // the date is not after that of `altra` (judged when both are dates)
    ClasseDiscarica,   // a quantity above 0 has its landfill class (`altra`: 6, 7 or 8)
    QuantitaDiscarica, // a landfill class 6, 7 or 8 has its quantity (`altra`) above 0
    Gestione,          // an MG module holds a quantity: landfill (qtaDep, qta191), stock (qtaMod,
                       // qtaSmalt) or an operation row (Riga::operazioneConQuantita)
    StatoFisico,       // a RIF or INT sheet has one of its physical states ticked (colonneStatoFisico)
    UnaVoltaNellaScheda, // a row of a sheet with code grids is the only one of its code in its
                       // section (tracciato::chiaveRigaScheda): judged across the rows of a
                       // sheet by its reader, never on one row
};

// Who writes the finding of a rule in the verification's report.
enum class Giudice : quint8 {
    Tabella,    // the verification writes the rule's own finding
    Verifica,   // a check of the verification's own already refuses the same rows: the
                // local unit's place (the run's first test) and the activity code
};

struct Regola {
    Tabella tabella;
    quint16 tipi;            // the module kinds (RT, DR, ...); ogniTipo: every row
    quint8 lati;             // the sides (Lato bits)
    const char *colonna;     // the stored column, whose field a finding names
    Prova prova;
    const char *messaggio;   // the window's message; for SA-AUT the item of its list of
                             // missing data, for MG the sentence after "Attenzione,"
    const char *altra = nullptr;   // the second column of a rule of two
    const char *quando = nullptr;  // judged only when this column is not 0 (a ticked box)
    int massimo = 0;               // Voce: the last entry
    Giudice giudice = Giudice::Tabella;
};

// Every rule, table by table, each window's in the order it checks.
std::span<const Regola> tabella();

// The stored values of one row.
class Riga {
public:
    // The value of `colonna` (Null when the row has none).
    virtual Value valore(const char *colonna) const = 0;
    // An MG module: whether one of its operation rows holds a quantity above 0.
    virtual bool operazioneConQuantita() const { return false; }

protected:
    ~Riga() = default;
};

// The side of a row of `t` of kind `tipo`: a module RT or DR (UO, UD) is on the private
// side when its `Privati` says so (RIF RT and the vehicles' RT: not 0; the RAEE RT: -1,
// while 2 is a distributor, a firm), else abroad when its place is 0/0 (Null counts 0),
// else in Italy; any other row has none.
Lato lato(Tabella t, qint64 tipo, const Riga &r);
// A place that names none: its province and municipality each Null or 0. Any other pair
// names a place, one of the table Comuni or not (a text, a code the table lacks, one of
// them Null beside a code): the side of a module, the verification and the municipality
// box read it so alike.
bool luogoVuoto(const Value &prv, const Value &com);
// A place a window's required check calls missing: its province and municipality each Null,
// blanks alone or 0. A place held as read that says more (a code the table lacks, a text) is
// none that is missing.
bool luogoMancante(const Value &prv, const Value &com);
// Whether `r` judges a row of kind `tipo` on `lato` (its `quando` ticked).
bool siApplica(const Regola &r, qint64 tipo, Lato lato, const Riga &riga);
// Whether the row passes the rule. `comuneNoto(prv, com)` answers for Prova::Comune.
using ComuneNoto = std::function<bool(const Value &prv, const Value &com)>;
bool rispettata(const Regola &r, const Riga &riga, const ComuneNoto &comuneNoto = {});

// The columns the rules of `t` read, the side's too (each once, as the table names them).
QStringList colonneLette(Tabella t);

// The message of the first rule of `t` on `colonna` with `prova` (and of kind `tipo`,
// when given); empty when there is none.
QString messaggio(Tabella t, const char *colonna, Prova prova, qint64 tipo = 0);

// The boxes of the physical state of the RIF and INT sheets, in the order they stand.
extern const char *const colonneStatoFisico[7];

// The tests themselves, for the windows that judge a value as it is typed (a window trims
// what is typed before it asks the tests of a code or a postcode, and stores it trimmed).
bool vuoto(const Value &v);                 // Null, or a text of blanks only
bool mesiValidi(const Value &mesi);         // a whole number from 1 to 12
bool codiceFiscaleInForma(const Value &cf); // empty, or of the form of a fiscal code (testoNelFile)
bool capInForma(const Value &cap);          // empty, or five digits (testoNelFile)
// Why a fiscal code is not of that form, as the messages say it: "un codice fiscale è
// composto da 11 cifre o da 16 caratteri", with ", senza spazi" when it holds a blank.
QString motivoCodiceFiscale(const Value &cf);

// A stored text as the declaration file carries it, which a reading of the file gives back:
// the file fills a text field with blanks on the right, so blanks on the right are no part
// of it; a blank before it or inside it is, and so is any other character. Null and a
// number give their text ("" for Null). A code or a postcode is judged on this text, never
// on a trimmed one: " 02345678904" is the wrong form, since the file would carry the code
// shifted by one place and its reading would give back another text.
QString testoNelFile(const Value &v);

// MG: the message of a module without any quantity that has not been stored yet (the
// table's, for a stored module, offers to delete it).
QString gestioneNuovo();

} // namespace regole
