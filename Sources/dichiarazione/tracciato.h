#pragma once
// The layout of the declaration file: one description of each line, which the export's
// writer fills, the import's readers read, the import's whole-file check judges and the
// verification holds every stored value to.
//
// A quantity is "0000000,000": seven integer digits, a comma, three decimals. A number
// of n digits is a whole number with zeros on the left; neither has room for a sign. A
// text field has a width in characters of Windows-1252. A value the file cannot hold
// exactly is refused, by the verification as an error of its declaration and by the
// export, never cut, rounded into another or changed into another code.
#include <cstdint>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <vector>
#include "comando.h"
#include "currency.h"
#include "value.h"

class Connection;
struct DbError;
class comChanged;

namespace tracciato {

constexpr int CifreQuantita = 7;          // the integer digits of a quantity
constexpr int CifreContatore = 5;         // the header's count of each record type
constexpr int MassimoContatore = 99999;   // the most lines of one record type a file can count
constexpr int CifreTotale = 8;            // the header's count of every line
// The declarant's fiscal code, which every line carries in its key.
constexpr int LarghezzaCodiceFiscale = 16;

// Rounded to `decimali` places (0 or 3) half away from zero, in units of that place;
// `negativo` tells a value below zero that does not round to zero.
constexpr uint64_t arrotondato(Currency c, int decimali, bool *negativo)
{
    const bool sotto = c.raw < 0;
    const uint64_t assoluto = sotto ? uint64_t(0) - uint64_t(c.raw) : uint64_t(c.raw);
    const uint64_t passo = decimali == 3 ? 10u : 10000u;
    const uint64_t r = (assoluto + passo / 2) / passo;
    if (negativo) *negativo = sotto && r != 0;
    return r;
}

constexpr uint64_t dieciAlla(int n)
{
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10u;
    return p;
}

// Whether a whole number fits `cifre` digits.
constexpr bool numeroScrivibile(Currency v, int cifre)
{
    bool negativo = false;
    const uint64_t r = arrotondato(v, 0, &negativo);
    return !negativo && r < dieciAlla(cifre);
}

// Whether a quantity fits "0000000,000".
constexpr bool quantitaScrivibile(Currency q)
{
    bool negativo = false;
    const uint64_t r = arrotondato(q, 3, &negativo);
    return !negativo && r < dieciAlla(CifreQuantita + 3);
}

// The characters a text takes in a field of the file: its line ends dropped, composed
// (NFC), a character outside the basic plane counted once, as the export encodes it.
inline int caratteri(const QString &s)
{
    // Text without line ends and without marks that compose (from U+0300 on): its length.
    bool semplice = true;
    for (const QChar c : s)
        if (c.unicode() >= 0x300 || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            semplice = false;
            break;
        }
    if (semplice) return int(s.size());
    QString t = s;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    t = t.normalized(QString::NormalizationForm_C);
    int n = 0;
    for (qsizetype i = 0; i < t.size(); ++i, ++n)
        if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
    return n;
}

// Whether a code fits a field of `larghezza` characters.
inline bool codiceScrivibile(const QString &codice, int larghezza) { return caratteri(codice) <= larghezza; }

// ==== The layout of the declaration file ===========================================
//
// Two lists describe the file, and every side of the program reads them:
//
//   campi(tipo)  the fields of each record type as they stand in a line: position,
//                width, form, the values they may hold and their role in the line (its
//                kind, its sheet's number, its own number, a count of other lines). The
//                export's writer fills a line field by field in this order (esporta::Riga);
//                the import's whole-file check refuses a line whose field holds a text the
//                list does not allow, or a ";" missing after it.
//   colonne()    the stored values the export writes: table, column, form, width, the
//                values they may hold and the field and kinds of row they are written into
//                (`sorgente`). The writer fills those fields from the row and the readers
//                read them back into the same column; the verification and the export check
//                every row of the declaration against the same descriptors, so a
//                declaration the verification passes always exports.
//
// A value is written exactly or not at all: a text is never cut, a number never
// rounded into another width, a date never made up, a code never changed into another.

// Record types in the order of the header's counts (0 AA ... 29 AR).
constexpr int NumeroRecord = 30;
enum Record {
    AA = 0, AB, BA, BB, BC, BD, BE, DA, DB, RA, RB, RC, RD, RE, RF,
    VC, VD, VE, VF, VG, VH, IA, IB, IC, ID, IE, IF, MA, AU, AR
};
const char *nomeRecord(int tipo);        // "AA" ... "AR"; "" out of range
int numeroRecord(const QByteArray &nome); // -1 when unknown
int lunghezzaRecord(int tipo);           // 338, 257, ...; 0 out of range
// The counts line AB is also read in its short form, which ends after the count of the
// SA-AUT sheets: the import reads nothing from AB, and the export writes it whole.
constexpr int LunghezzaABBreve = 72;
// Whether a line of record `tipo` may be `n` characters long.
bool lunghezzaAmmessa(int tipo, qsizetype n);

// The form of a field in the file (and of the value it is written from).
enum class Forma : quint8 {
    Testo,     // A n: a text, blanks on the right; at most n characters of Windows-1252
    Codice,    // A n: a code: the same, and its list says which codes
    Numero,    // N n: a whole number of n digits, zeros on the left, no sign
    Flag,      // F: "1" yes, "0" no
    Data,      // D: yyyymmdd, or 8 blanks for no date
    Quantita,  // "0000000,000": seven digits, a comma, three decimals, no sign
    Unita,     // the unit of the quantity before it: "1" kg, "2" t ("0" beside a zero)
    Fisso,     // a text the record always holds there (its `valori`)
};

// What a value may hold beyond its form.
enum class Dominio : quint8 {
    Libero,           // any value of its form
    Valori,           // one of `valori` ("RT|DR|TE", "0|6|7|8")
    CodiceRifiuto,    // a code of the waste catalogue
    Nazione,          // stored: 0 or Null (Italy) or a row of Nazioni; in the file a
                      // country name of Nazioni, "ITALIA" or blanks
    Trattamento,      // the treatment type: 0 .. the rows of list 91 less one
    Tonnellate,       // a unit beside a quantity stored in tonnes: 2 when the quantity is not 0
    OperazioniR,      // stored: "0"/"1" per operation R1..R13; in the file "R1,R3,R13"
    OperazioniD,      // the same for D1..D15
    OperazioneDR,     // an operation row of a DR module: R1..R13, D1..D15
    OperazioneMG,     // an operation row of an MG module: by its Posizione, R1..R13 (1) or
                      // D2, D3, D4, D6..D11, D13, D14, D15 (2 and 3)
    CategoriaRaee,    // 14, 21..26
    Provincia,        // the province of a place (N3): the municipality follows it, and the
    Comune,           // pair is written renumbered (Comuni.newComIstat)
};

// What a field of a line is to the line and to its neighbours.
enum class Ruolo : quint8 {
    Dato,          // a stored value (colonne() names its column), or a slot of a block the
                   // family's code fills (MG and DR operations)
    Tipo,          // field 1, the record type
    Anno,          // field 2, the declaration year
    Dichiarante,   // field 3, the declarant's fiscal code
    Esportazione,  // field 4, the export's id
    Genere,        // the kind of row the line writes: one of `valori` ("RT|DR|TE")
    Scheda,        // the running number of the sheet the line belongs to (its sheet line's Numero)
    Numero,        // the running number of the line's own object (a sheet, a module, an
                   // authorisation): numbered from 1 within its sheet and kind
    Conteggio,     // how many objects of record `conta` (of kind `contaGenere`) the
                   // line's sheet (or, on AB, the declaration) holds
    Riservato,     // always its empty text
};

// One field of a record line.
struct Campo {
    quint16 posizione = 0;   // its first character (1-based)
    quint8 numero = 0;       // its ordinal in the line: the type is field 1
    quint8 larghezza = 0;
    Forma forma = Forma::Testo;
    Dominio dominio = Dominio::Libero;
    const char *valori = nullptr;   // Valori: the texts it may hold; Fisso: its text
    const char *nome = "";          // what it holds, in Italian, for the messages
    Ruolo ruolo = Ruolo::Dato;
    qint8 conta = -1;               // Conteggio: the record type whose objects it counts
    const char *contaGenere = nullptr; // ... of this kind (its Genere text), nullptr: every kind
    quint8 cap = 0;                 // Comune: the ordinal of the place's C.A.P. (0: the line has none)
};
const QList<Campo> &campi(int tipo);
// The field of a record with a role (the first), nullptr when it has none.
const Campo *campoDi(int tipo, Ruolo ruolo);

// Lines of one object share its number: the record types whose lines are the lines of one
// MG module (BD and BE, RE and RF, VG and VH, IE and IF) name the first of the pair; every
// other record type names itself.
int classeOggetto(int tipo);
// The record type of the sheet a record belongs to (BA for BB-BE, DA for DB, IA, RA, VC
// for theirs), -1 for the records of the declaration itself.
int schedaDi(int tipo);

// One stored value the export writes. Its form, width and the values it may hold are
// those of the field it is written into (`record`, `campo`), so the stored value and
// its field can never be described apart; a column that chooses what a row writes
// (a module's kind, a sheet's kind) has no field of its own and lists its values.
struct Colonna {
    const char *tabella = "";
    const char *colonna = "";
    Forma forma = Forma::Testo;
    quint8 larghezza = 0;
    Dominio dominio = Dominio::Libero;
    const char *valori = nullptr;   // the stored values it may hold ("1|2|3"), when they
                                    // are not the field's texts
    quint16 tipi = 0;               // bit k set: written for the rows of kind k (the module's
                                    // tipoMod, the sheet's vfuTipo or srTipo); 0: every row
    const char *testi = nullptr;    // the texts the field shows for `valori`, in the same order
                                    // ("1|2|3" written "DR|PR|PP"), when they are not the numbers
    const char *collegata = nullptr;// Unita, Tonnellate: its quantity; OperazioneMG: the Posizione
    qint8 record = -1;              // the record type and field it is written into (-1: none)
    quint8 campo = 0;
    quint64 piccoli = 0;            // Valori of whole numbers from -1 to 62: bit v + 1 set for v
};
const QList<Colonna> &colonne();
// The stored column of the n-th material of a CR sheet (1..24): "msQta01".. with `quantita`,
// else "msUmi01"..; kept for the life of the program.
const char *colonnaMateriale(bool quantita, int n);
// The stored column the layout writes into field `campo` (ordinal) of record `tipo` for a
// row of table `tabella` of kind `genere`; nullptr when none.
const Colonna *sorgente(int tipo, int campo, const char *tabella, qint64 genere);
// The ordinal of the field of record `tipo` that the layout writes from column `colonna`
// of `tabella` (the first), 0 when none.
int campoDellaColonna(int tipo, const char *tabella, const char *colonna);
// The text a stored whole number shows in the field of `c` (its `testi`), nullptr when the
// column has no texts of its own or the value is not one of its `valori`.
const char *testoDi(const Colonna &c, qint64 valore);
// The descriptors of one table that apply to a row of kind `tipo` (every kind's with
// `tipo` 0), in list order.
QList<const Colonna *> colonneDi(const char *tabella, qint64 tipo = 0);
// The columns of a table the export writes, as a SELECT list "T.a, T.b, ..." (each once).
QString elencoColonne(const char *tabella);

// What makes rows of one sheet with code grids (RecImb, RecRaee, RecVfu) one row of its
// grid, which keeps a code once in each section: the code and the position, and for
// CodiceImballaggiMetallici beyond the received positions (1 and 2) whether it is of
// aluminium. Empty for the rows of any other table.
QString chiaveRigaScheda(const char *tabella, const Value &rifCod, const Value &posizione, const Value &allAcc = Value());

// The reference lists a value is checked against, read once per run.
struct Riferimenti {
    QSet<QString> rifiuti;            // the waste catalogue
    QSet<int> rifiutiNumerici;        // its codes of six digits, as numbers (the quick look-up)
    QHash<QString, qint64> nazioni;   // country names (upper case) → nazID
    QSet<qint64> idNazioni;
    QHash<qint64, QString> nomiNazioni; // nazID → its name as the file writes it
    int trattamenti = 1;              // rows of list 91 (at least its first, "none")
    bool caricati = false;
    // Reads them; false with the reason in *errore.
    bool carica(Connection &cn, DbError *errore);
};

// Why a value cannot be written or read exactly: the value as found (a text for the
// messages) and the reason, in Italian ("non è una data valida").
struct Difetto {
    QString valore;
    QString motivo;
    bool testo = false;   // the value is a text (the messages quote it)
};

// Whether `v`, stored in column `c`, can be written exactly in its field; `collegato` is
// the value of `c.collegata` in the same row. On refusal *d tells why.
bool valoreAmmesso(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d);
// The same without the quick look of giudizio: every value judged the long way.
bool esamina(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d);

// ---- One judge of a stored value -------------------------------------------------------
//
// valoreAmmesso decides and says why. Before it, `giudizio` looks at the commonest values
// on their own (a quantity, its unit, a whole number, a yes/no, an ASCII text within its
// width, a code of a list): true when the value is surely written exactly, false when it
// is not sure and valoreAmmesso decides. It never says a bad value is good (the tests hold
// it to valoreAmmesso on every column of the list). It sees a stored value through
// Osservato, made from the Value read or from the bytes of the statement's row alike.

// A stored value as the quick judgement sees it: its kind, a whole number (a fixed-point
// quantity in ten-thousandths), or the characters of a text.
struct Osservato {
    enum Classe { Nulla, Intera, Testuale, Altra } classe = Altra;
    qint64 intero = 0;
    bool scalata = false;            // a quantity in ten-thousandths
    const char *byte = nullptr;      // a text, as UTF-8 bytes ...
    const QChar *car = nullptr;      // ... or as characters
    int n = 0;
    int at(int i) const { return byte ? static_cast<unsigned char>(byte[i]) : car[i].unicode(); }
};

inline Osservato osservato(const Comando::Grezzo &g)
{
    Osservato v;
    switch (g.classe) {
    case 5: v.classe = Osservato::Nulla; break;
    case 1:
        v.classe = Osservato::Intera;
        v.intero = g.intero;
        v.scalata = g.tipo == ColumnKind::Currency;
        break;
    case 3:
        v.classe = Osservato::Testuale;
        v.byte = g.testo;
        v.n = g.byte;
        break;
    default: break;
    }
    return v;
}

inline Osservato osservato(const Value &x)
{
    Osservato v;
    const auto &s = x.storage();
    switch (s.index()) {
    case 0: v.classe = Osservato::Nulla; break;
    case 1: v.classe = Osservato::Intera; v.intero = std::get<bool>(s) ? 1 : 0; break;
    case 2: v.classe = Osservato::Intera; v.intero = std::get<qint64>(s); break;
    case 4:
        v.classe = Osservato::Intera;
        v.intero = std::get<Currency>(s).raw;
        v.scalata = true;
        break;
    case 5:
        v.classe = Osservato::Testuale;
        v.car = std::get<QString>(s).constData();
        v.n = int(std::get<QString>(s).size());
        break;
    default: break;
    }
    return v;
}

namespace giudice {
// A whole number of the kind its column stores (a quantity's ten-thousandths must make
// a whole number): false when it is not one.
inline bool intera(const Osservato &v, qint64 *x)
{
    if (v.classe != Osservato::Intera) return false;
    if (!v.scalata) {
        *x = v.intero;
        return true;
    }
    if (v.intero % Currency::Scale != 0) return false;
    *x = v.intero / Currency::Scale;
    return true;
}
inline bool zero(const Osservato &v) { return v.classe == Osservato::Nulla || (v.classe == Osservato::Intera && v.intero == 0); }
// A text of plain ASCII without line ends of at most `n` characters.
inline bool asciiEntro(const Osservato &v, int n)
{
    if (v.classe != Osservato::Testuale || v.n > n) return false;
    for (int i = 0; i < v.n; ++i) {
        const int b = v.at(i);
        if (b >= 0x80 || b == '\r' || b == '\n') return false;
    }
    return true;
}
// An operation code "R1".."R13", "D1".."D15": its letter and number, 0 when it is not one.
inline int operazione(const Osservato &v, char *lettera)
{
    if (v.classe != Osservato::Testuale || v.n < 2 || v.n > 3) return 0;
    *lettera = char(v.at(0));
    if (*lettera != 'R' && *lettera != 'D') return 0;
    int n = 0;
    for (int i = 1; i < v.n; ++i) {
        const int b = v.at(i);
        if (b < '0' || b > '9' || (i == 1 && b == '0')) return 0;
        n = n * 10 + (b - '0');
    }
    return n;
}
} // namespace giudice

inline bool giudizio(const Colonna &c, const Osservato &v, const Osservato &collegato, const Riferimenti &rif)
{
    using namespace giudice;
    switch (c.dominio) {
    case Dominio::Valori: {
        qint64 x = 0;
        if (!c.piccoli || (v.classe != Osservato::Nulla && !intera(v, &x))) return false;   // Null counts as 0
        return x >= -1 && x <= 62 && (c.piccoli >> (x + 1)) & 1;
    }
    case Dominio::Nazione: return zero(v);
    case Dominio::Trattamento: {
        qint64 x = 0;
        return (v.classe == Osservato::Nulla || intera(v, &x)) && x >= 0 && x < rif.trattamenti;
    }
    case Dominio::CategoriaRaee: {
        qint64 x = 0;
        return intera(v, &x) && (x == 14 || (x >= 21 && x <= 26));
    }
    case Dominio::CodiceRifiuto: {
        if (v.classe != Osservato::Testuale || v.n != 6) return false;
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            const int b = v.at(i);
            if (b < '0' || b > '9') return false;
            n = n * 10 + (b - '0');
        }
        return rif.rifiutiNumerici.contains(n);
    }
    case Dominio::OperazioneDR: {
        char l = 0;
        const int n = operazione(v, &l);
        return n >= 1 && n <= (l == 'R' ? 13 : 15);
    }
    case Dominio::OperazioneMG: {
        char l = 0;
        const int n = operazione(v, &l);
        qint64 p = 0;
        if (!intera(collegato, &p)) return false;
        if (p == 1) return l == 'R' && n >= 1 && n <= 13;
        if (p == 2 || p == 3) return l == 'D' && n >= 2 && n <= 15 && n != 5 && n != 12;
        return false;
    }
    case Dominio::OperazioniR:
    case Dominio::OperazioniD: {
        if (v.classe == Osservato::Nulla) return true;
        if (v.classe != Osservato::Testuale || v.n > (c.dominio == Dominio::OperazioniR ? 13 : 15)) return false;
        for (int i = 0; i < v.n; ++i)
            if (v.at(i) != '0' && v.at(i) != '1') return false;
        return true;
    }
    case Dominio::Tonnellate: {
        qint64 u = 0;
        return zero(collegato) || (intera(v, &u) && u == 2);
    }
    default: break;
    }
    switch (c.forma) {
    case Forma::Unita: {
        qint64 u = 0;
        return zero(collegato) || (intera(v, &u) && (u == 1 || u == 2));
    }
    case Forma::Quantita: {
        if (v.classe == Osservato::Nulla) return true;
        if (v.classe != Osservato::Intera || !v.scalata) return false;
        return v.intero >= 0 && v.intero < qint64(dieciAlla(CifreQuantita + 4)) && v.intero % 10 == 0;
    }
    case Forma::Numero: {
        if (v.classe == Osservato::Nulla) return true;
        qint64 x = 0;
        return intera(v, &x) && x >= 0 && x < qint64(dieciAlla(c.larghezza));
    }
    case Forma::Flag: return v.classe == Osservato::Nulla || v.classe == Osservato::Intera;
    case Forma::Testo:
    case Forma::Codice: return v.classe == Osservato::Nulla || giudice::asciiEntro(v, c.larghezza);
    case Forma::Data: return v.classe == Osservato::Nulla;
    default: return false;
    }
}

// The stored values of one statement's rows, checked against colonne(): the columns of
// the tables it reads are found once, by name, when the statement is ready; each row
// then costs one look at each value the export writes.
class ControlloRighe {
public:
    // Adds a group: the list's columns of `tabella` that the statement returns, named as in
    // the table or with `prefisso` in front ("opCodice"); `chiave`, when given, is a
    // column whose Null tells a row without that table (the other side of a left join).
    // Returns the group's number.
    // Only the columns written for rows of the kinds in `tipi` (bit k: kind k) count: a
    // statement that selects one kind of module need not return the others' columns.
    // The same with the columns found by `colonna(nome)` (-1 when missing).
    int aggiungi(const std::function<int(const char *)> &colonna, const char *tabella, const char *prefisso = "",
                 const char *chiave = nullptr, quint16 tipi = 0xFFFF);
    int aggiungi(const Comando &c, const char *tabella, const char *prefisso = "", const char *chiave = nullptr,
                 quint16 tipi = 0xFFFF);
    // The list's columns of the groups that the statement does not return ("ModRif.umiDep").
    QStringList mancanti() const;
    bool vuoto() const { return gruppi_.empty(); }

    // Checks the current row: `valore(i)` gives column i of the statement, `tipo` the
    // row's kind (a module's tipoMod, a sheet's vfuTipo or srTipo; 0 when the table has
    // none). `gruppo` -1 checks every group. False with the first value refused: its
    // descriptor in *colonna and why in *d.
    template <class Valore>
    bool controlla(const Valore &valore, qint64 tipo, const Riferimenti &rif, const Colonna **colonna, Difetto *d,
                   int gruppo = -1) const
    {
        for (size_t g = 0; g < gruppi_.size(); ++g) {
            if (gruppo >= 0 && size_t(gruppo) != g) continue;
            const Gruppo &gr = gruppi_[g];
            if (gr.chiave >= 0 && valore(gr.chiave).isNull()) continue;
            for (const Voce &v : gr.perTipo[tipo > 0 && tipo < 16 ? size_t(tipo) : 0]) {
                static const Value nullo;
                const Value &x = valore(v.indice);
                const Value &k = v.collegata >= 0 ? valore(v.collegata) : nullo;
                if (giudizio(*v.c, osservato(x), osservato(k), rif) || valoreAmmesso(*v.c, x, k, rif, d)) continue;
                if (colonna) *colonna = v.c;
                return false;
            }
        }
        return true;
    }

    // Every value of the current row of `c` refused, handed to `rifiutato(colonna,
    // difetto)`: the stored bytes are looked at first, and most values are judged
    // without making a Value.
    template <class Rifiutato>
    void controllaRiga(const Comando &c, qint64 tipo, const Riferimenti &rif, Rifiutato rifiutato) const
    {
        nuovaRiga();
        static const Value nullo;
        static const Comando::Grezzo nessuno;
        for (const Gruppo &gr : gruppi_) {
            if (gr.chiave >= 0 && letto(c, gr.chiave).classe == 5) continue;
            for (const Voce &v : gr.perTipo[tipo > 0 && tipo < 16 ? size_t(tipo) : 0]) {
                const Comando::Grezzo &g = letto(c, v.indice);
                const Comando::Grezzo &k = v.collegata >= 0 ? letto(c, v.collegata) : nessuno;
                if (giudizio(*v.c, osservato(g), osservato(k), rif)) continue;
                Difetto d;
                if (!valoreAmmesso(*v.c, c.memorizzato(v.indice), v.collegata >= 0 ? c.memorizzato(v.collegata) : nullo, rif, &d))
                    rifiutato(*v.c, d);
            }
        }
    }

private:
    struct Voce {
        const Colonna *c;
        int indice;
        int collegata;
    };
    struct Gruppo {
        int chiave = -1;
        std::array<std::vector<Voce>, 16> perTipo;   // [0]: the rows without a kind of their own
        QStringList mancanti;
    };
    int maxIndice_ = -1;   // the highest column a group reads
    // The columns of the row being checked, each read once: a column is read for this
    // row when its mark equals the row's.
    mutable std::vector<unsigned> segno_;
    mutable std::vector<Comando::Grezzo> letti_;
    mutable unsigned riga_ = 0;
    void nuovaRiga() const;
    const Comando::Grezzo &letto(const Comando &c, int i) const
    {
        if (segno_[size_t(i)] != riga_) {
            letti_[size_t(i)] = c.grezzo(i);
            segno_[size_t(i)] = riga_;
        }
        return letti_[size_t(i)];
    }
    std::vector<Gruppo> gruppi_;
};

// A field of a line that its list does not allow.
struct DifettoCampo {
    int numero = 0;        // the field's ordinal
    int posizione = 0;
    int larghezza = 0;
    QByteArray testo;      // the field's characters as found
    QString motivo;        // why, in Italian
    QString nome;          // what the field holds
};
// Checks every field of a line of record type `tipo` (the whole line, its length
// already checked) against campi(tipo); false with the first field refused.
bool rigaAmmessa(int tipo, const QByteArray &riga, const Riferimenti &rif, DifettoCampo *d);
// The characters of a file as a message quotes them: Windows-1252, a control character
// written as its code ("\x1B"), never raw.
QString leggibile(QByteArrayView testo);
// The sentence that names a refused field: "record BB, campo n. 16 (posizione 193,
// quantità del modulo): testo "X007216,756": non è una quantità ...".
QString descriviDifetto(int tipo, const DifettoCampo &d);

} // namespace tracciato

namespace tracciato {

// ==== The normal forms of a declaration file ========================================
//
// Two files that differ only in what a file may hold either way are the same file to
// the program: the import reads them into the same rows, and the export writes those
// rows back in one way. formaNormale writes a file (or the lines of a declaration) that
// way, so that two files are compared through it:
//   - the header line: only its format tag, record version and sender stay (time
//     stamp, counts and check value are the export's own);
//   - the export id of every line (field 4) is blanked;
//   - a date of no day, "00000000", is written as blanks;
//   - a text or a code loses its leading blanks;
//   - a foreign country's name is in capitals;
//   - an operation list ("R13, R1") is in order, without blanks ("R1,R13");
//   - the unit beside a zero quantity is "0";
//   - the sheets of one kind and the modules of one kind within a sheet (each with the
//     lines it shares its number with) are in order of their text, and every running
//     number (AU, AR, sheets, modules of a kind, MG modules) counts from 1 in that order;
// and what the import itself translates, or never reads, is written as the export writes
// it back:
//   - a place the table of renumbered municipalities lists is its successor: province,
//     municipality and, where the line has one, the C.A.P. the table gives;
//   - the country "ITALIA" (any case) is blanks, as Italy is written;
//   - the AB line is what its short form holds (the import reads nothing from AB; its
//     counts are checked against the declaration's lines elsewhere);
//   - a RAEE row's position is "DR" when blank on a TRA sheet, and blanks on a CR sheet
//     (whose rows have none);
//   - a row line of zero quantity followed by a module line of its code (the export
//     writes one there for a code without rows of its own, and the import drops it)
//     keeps only its code: its class, position and aluminium flag are the export's own.
// Nothing else is changed: two files are the same when their normal forms are equal.
struct RigaNormale {
    QByteArray testo;
    int origine = -1;    // its index in the lines given (-1: none)
};
// The lines of a file, the header first (or of one declaration without it); `comuni`,
// when given, is the table of renumbered municipalities the import reads places through.
QList<RigaNormale> formaNormale(const QList<QByteArray> &righe, const comChanged *comuni = nullptr);
// One field's text in its normal form (the unit beside a zero quantity aside); `testo`
// is the field's characters.
QByteArray campoNormale(const Campo &c, QByteArrayView testo);

} // namespace tracciato
