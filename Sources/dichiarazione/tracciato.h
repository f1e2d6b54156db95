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
constexpr int DecimaliQuantita = 3;       // ... and its decimals
constexpr int LarghezzaQuantita = CifreQuantita + 1 + DecimaliQuantita;   // "0000000,000"
constexpr int LarghezzaUnita = 1;         // "1" kg, "2" t, "0" beside a zero quantity
constexpr int LarghezzaFlag = 1;          // "1" yes, "0" no
constexpr int CifreAnnoData = 4;          // a date: its year, month and day, each of these
constexpr int CifreMeseData = 2;          // digits with zeros on the left (yyyymmdd)
constexpr int CifreGiornoData = 2;
constexpr int LarghezzaData = CifreAnnoData + CifreMeseData + CifreGiornoData;
constexpr int NumeroMateriali = 25;       // the quantity slots of a materials line
constexpr const char *FormatoFile = "6.04/25";   // the format tag of the header
constexpr int CifreContatore = 5;         // the header's count of each record type
constexpr int MassimoContatore = 99999;   // the most lines of one record type a file can count
constexpr int CifreTotale = 8;            // the header's count of every line

constexpr uint64_t dieciAlla(int n)
{
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10u;
    return p;
}

// ---- What a field can hold, exactly ----------------------------------------------------
// One rule for each form, for the judge of a stored value, the writer's encoders and the
// line check alike: a value the file cannot hold exactly is refused, never rounded, cut or
// changed into another.

// The fixed-point steps of a quantity's last decimal (a thousandth in ten-thousandths).
constexpr qint64 PassoQuantita = Currency::Scale / qint64(dieciAlla(DecimaliQuantita));

// A whole number of at most `cifre` digits, no sign: exactly whole (a fraction is never
// rounded into one).
constexpr bool numeroScrivibile(Currency v, int cifre)
{
    return v.raw >= 0 && v.raw % Currency::Scale == 0 && uint64_t(v.raw / Currency::Scale) < dieciAlla(cifre);
}

// A quantity of "0000000,000": from 0 to 9,999,999.999 in whole thousandths.
constexpr bool quantitaScrivibile(Currency q)
{
    return q.raw >= 0 && q.raw % PassoQuantita == 0 && uint64_t(q.raw / PassoQuantita) < dieciAlla(CifreQuantita + DecimaliQuantita);
}
// The same in thousandths; false when it is not one.
constexpr bool millesimiDi(Currency q, uint64_t *millesimi)
{
    if (!quantitaScrivibile(q)) return false;
    *millesimi = uint64_t(q.raw / PassoQuantita);
    return true;
}

// The characters a text takes in a field of the file: composed (NFC), a character outside
// the basic plane counted once, as the export encodes it.
inline int caratteri(const QString &s)
{
    // Text without marks that compose (from U+0300 on): its length.
    bool semplice = true;
    for (const QChar c : s)
        if (c.unicode() >= 0x300) {
            semplice = false;
            break;
        }
    if (semplice) return int(s.size());
    const QString t = s.normalized(QString::NormalizationForm_C);
    int n = 0;
    for (qsizetype i = 0; i < t.size(); ++i, ++n)
        if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
    return n;
}

// What a text field gives back when the file is read (lettura::Lettore): its characters
// without the blanks on either side. The blanks on the right are the field's filling; a
// text that starts with one comes back another, and is refused by the judge.
template <class Vista>
constexpr Vista testoRiletto(Vista t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t[i] == ' ') ++i;
    while (j > i && t[j - 1] == ' ') --j;
    return t.sliced(i, j - i);
}
// The same text as the file carries it: without the blanks on its right.
template <class Vista>
constexpr Vista testoNelCampo(Vista t)
{
    qsizetype j = t.size();
    while (j > 0 && t[j - 1] == ' ') --j;
    return t.first(j);
}

// ---- What a text of the file may hold ---------------------------------------------------
// One rule for the characters of every text the file carries, the header's sender
// included: any character of Windows-1252 but a control character (codes 0-31 and 127: a
// tab, an escape, a NUL, a line end ...), which no field admits. The judge refuses a stored
// text that holds one (valoreAmmesso, for the verification and the writer alike; the
// sender's values too), the encoders never write one (scrittura::Riga), and the line check
// refuses a line of a file that holds one in any field, the header's included
// (controlloLinea.h). A stored text is refused, never written without the character.
constexpr bool carattereDiControllo(char32_t c) { return c < 0x20 || c == 0x7F; }
// The code of the first control character of a text (a stored one, or the bytes of a
// field), -1 when it holds none.
inline int primoCarattereDiControllo(QStringView t)
{
    for (const QChar k : t)
        if (carattereDiControllo(k.unicode())) return k.unicode();
    return -1;
}
inline int primoCarattereDiControllo(QByteArrayView t)
{
    for (const char k : t)
        if (const auto b = static_cast<unsigned char>(k); carattereDiControllo(b)) return b;
    return -1;
}
// Why a text that holds control character `codice` is refused: a line end by its name, any
// other by its code ("contiene un carattere di controllo (codice 9), che nessun campo
// ammette").
QString motivoCarattereDiControllo(int codice);
// A text as a message quotes it: a control character written as its code ("\x09"),
// never raw.
QString testoCitabile(const QString &t);

// Whether a text (a code when `codice`) can be written exactly in a field of `larghezza`
// characters: no control character (the rule above), no character outside Windows-1252 (a
// letter with a mark that composes into one of the code page is one), within its width.
// On refusal *motivo says why.
bool testoScrivibile(const QString &s, int larghezza, bool codice, QString *motivo);

// ==== The layout of the declaration file ===========================================
//
// Two lists describe the file, and every side of the program reads them:
//
//   campi(tipo)  the fields of each record type as they stand in a line: position,
//                width, form, the values they may hold and their role in the line (its
//                kind, its sheet's number, its own number, a count of other lines). The
//                export's writer fills a line field by field in this order (scrittura::Riga);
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
int numeroRecord(QByteArrayView nome);    // -1 when unknown
// Every line starts with its record type (field 1) of two letters.
constexpr int LarghezzaTipo = 2;
// Every field is followed by this separator, one character.
constexpr char Separatore = ';';
// The position (1-based) of a line's second field, the first after its type and its
// separator (the same on every line, the header's too).
int posizioneDopoTipo();
// The record type of a line; -1 when it names none.
inline int tipoDiRiga(QByteArrayView riga) { return riga.size() >= LarghezzaTipo ? numeroRecord(riga.first(LarghezzaTipo)) : -1; }
int lunghezzaRecord(int tipo);           // 338, 257, ...; 0 out of range
// The counts line AB is also read in its short form, which ends after the count of the
// SA-AUT sheets: the import reads nothing from AB, and the export writes it whole.
constexpr int LunghezzaABBreve = 72;
// Whether a line of record `tipo` may be `n` characters long.
bool lunghezzaAmmessa(int tipo, qsizetype n);

// The key of a line: the characters from its year on that it shares with the line before
// it (the whole-file check compares them). Every line of a declaration shares its year,
// fiscal code and export id; a line below a sheet shares more, what it repeats of its
// sheet's line (the fields of role Scheda: the sheet's number and code, its section, its
// category). Its length is the span of those fields in the list (chiaveRecord), or one of
// these rules:
constexpr int ChiaveImballaggi = -1;   // the packaging lines: the declaration's key after the
                                       // declaration's one IA line, else a key no line has
constexpr int ChiaveMateriali = -2;    // MA: by the section (materiali())
constexpr int ChiaveNessuna = 0;       // AA: the first line of a declaration
int chiaveRecord(int tipo);
// The key every line of a declaration shares: the year, the fiscal code and the export id
// with the ";" between them.
int chiaveDichiarazione();
// The position (1-based) where every line's key starts: its year's.
int posizioneChiave();
// The length of the key no line shares (a line that breaks the packaging or materials
// rule): longer than any key of the list, it holds only where a line repeats the one
// before it.
constexpr int ChiaveEstranea = 64;
// The line the first record line of a file is compared with: blanks of this length.
constexpr int LarghezzaRigaIniziale = 50;
// Whether record `tipo` is a sheet: the lines of other records belong to it (BA, DA, IA,
// RA, VC).
bool eScheda(int tipo);

// The place of a record's lines in a declaration: AA, AB, AU, AR, the RIF sheets, the
// materials of RIF, the INT sheets, then packaging, RAEE and vehicles (each section with
// its materials line); lines of equal rank may mix. `sezione` is the section of an MA line.
int rangoRecord(int tipo, QByteArrayView sezione = {});
// Whether the modules of the sheets of record `tipo` (BA, DA) come in the order of their
// record and kind (RT, DR, TE, RE, MG; UO, UD) rather than by waste code.
bool moduliPerGenere(int tipo);
// The order of a module line within such a sheet: its record's, then its kind's.
int ordineNellaScheda(int tipo, QByteArrayView genere);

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
    Trattamento,      // the treatment type: any digit (tipoTrattamentoAmmesso)
    Tonnellate,       // a unit beside a quantity stored in tonnes: 2 when the quantity is not 0
    OperazioniR,      // stored: "0"/"1" per operation R1..R13; in the file "R1,R3,R13"
    OperazioniD,      // the same for D1..D15
    OperazioneDR,     // an operation row of a DR module: R1..R13, D1..D15
    OperazioneMG,     // an operation row of an MG module: by its Posizione, R1..R13 (1) or
                      // D2, D3, D4, D6..D11, D13, D14, D15 (2 and 3)
    PosizioneDR,      // the Posizione of a DR module's operation row: the file carries the row
                      // by its code's letter alone (R recovery, read back as 1; D disposal, 2),
                      // so a stored one is none or that one
    CategoriaRaee,    // 14, 21..26
    Provincia,        // the province of a place (N3): the municipality follows it, and the
    Comune,           // pair is written renumbered (Comuni.newComIstat)
    NonScritto,       // a value the file carries for other kinds of row than this one
                      // (nonScritte()): empty (Null, 0, an empty text), or one of `valori`,
                      // the value the import reads back for it
    NonVuoto,         // a value the file writes as 0 when it is empty, on rows where a check
                      // tells an empty value from 0 (rilettiAltrimenti()): not empty
    ZeroOUno,         // an answer of 0 or 1, which the file carries as no or yes and the
                      // import reads back as 0 or 1 (rilettiAltrimenti()): 0, 1 or empty
    NomePrivati,      // the name of an RT module of private persons, which its line leaves
                      // blank and the import takes from the module's municipality
                      // (rilettiAltrimenti()): that municipality's name, or none
    ClasseDiscarica,  // the landfill class of an MG module, which its disposal line carries
                      // only beside a landfill quantity above 0 (`collegata`), writing 0 in
                      // its place otherwise (rilettiAltrimenti()): 0 or empty, or a class
                      // beside such a quantity
    QuantitaOperazione, // the quantity of an operation row of an MG or DR module: the file
                      // carries an operation by its quantity in its slot, a slot of 0 being
                      // none, and the import adds no row for it (rilettiAltrimenti()): above 0
    AnnoDichiarazione,// the declaration's year (saAnno): every line carries the year of the
                      // declarations the program writes (Riferimenti::anno), which the import
                      // stores in its place (rilettiAltrimenti()): that year
};

// What a field of a line is to the line and to its neighbours.
enum class Ruolo : quint8 {
    Dato,          // a stored value (colonne() names its column), or a slot of a block the
                   // family's code fills (MG and DR operations)
    Tipo,          // field 1, the record type
    Anno,          // field 2, the declaration year
    Dichiarante,   // field 3, the declarant's fiscal code
    Esportazione,  // field 4, the export's id
    Genere,        // the kind of row the line writes: one of `valori` ("RT|DR|TE"); a reader
                   // reads it first, to choose the row's columns
    Scheda,        // what the line repeats of the sheet it belongs to: its sheet line's
                   // Numero, the sheet's waste code, its section and category (the line's
                   // key with the line before it runs through the last of them)
    Numero,        // the running number of the line's own object (a sheet, a module, an
                   // authorisation): numbered from 1 within its sheet and kind
    Conteggio,     // how many objects of record `conta` (of kind `contaGenere`) the
                   // line's sheet (or, on AB, the declaration) holds; on the header, how
                   // many lines of record `conta` the file holds
    Riservato,     // always its empty text
    // The header's own fields.
    Formato,       // the format tag (its `valori`)
    Versione,      // the record version (its `valori`)
    DataScrittura, // the date the file was written, yyyymmdd
    OraScrittura,  // the time, hhnnss
    Totale,        // the number of record lines after the header
    Mittente,      // a field of the sender (the registered user): `colonna` of Setup
    Controllo,     // "0000", the check value (CifreControllo digits), blanks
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
    quint8 coppia = 0;              // Provincia: the ordinal of its municipality; Comune: of its province
    const char *generi = nullptr;   // Genere: the kind of row (tipoMod, vfuTipo, srTipo) each
                                    // of `valori` stands for ("1|2|3"), when it chooses one
    // A slot of an operation block: the operation whose quantity (or unit, or letter) it
    // holds, and its letter ('R', 'D'; 0 where the slot's letter field gives it).
    quint8 operazione = 0;
    char lettera = 0;
    const char *colonna = nullptr;  // Mittente: the column of Setup it is written from
    bool richiesto = false;         // Mittente: the header cannot go without it (the fiscal
                                    // code and the name, which the registration requires)
};
const QList<Campo> &campi(int tipo);
// The field of a record with a role (the first), nullptr when it has none.
const Campo *campoDi(int tipo, Ruolo ruolo);
// The first field of a record holding a waste code, nullptr when it has none.
const Campo *campoCodice(int tipo);
// The characters of field `c` in a line (fewer, or none, when the line ends before it).
inline QByteArrayView testoCampo(QByteArrayView riga, const Campo &c)
{
    const qsizetype inizio = qMin<qsizetype>(c.posizione - 1, riga.size());
    return riga.sliced(inizio, qMin<qsizetype>(c.larghezza, riga.size() - inizio));
}
// The kind of row (tipoMod, vfuTipo, srTipo) that the text of the Genere field of record
// `tipo` stands for; -1 when it stands for none.
qint64 genereDaTesto(int tipo, QByteArrayView testo);
// The text of the Genere field of record `tipo` for a row of kind `genere`; nullptr when none.
const char *testoDelGenere(int tipo, qint64 genere);
// The name of a module's kind (its tipoMod) in a module table: RT, DR, TE, MG, RE of the
// waste sheets' modules (ModRif), UO and UD of the intermediation sheets' (ModInt), RT,
// DR, TE, MG of the other families'; empty for a kind the table has not. The records
// whose Genere field names the kinds write the same texts.
QByteArrayView nomeGenereModulo(const char *tabella, qint64 genere);

// The operations: R1..R13 (recovery) and D1..D15 (disposal).
constexpr int UltimaOperazioneR = 13;
constexpr int UltimaOperazioneD = 15;
// An operation code as the file and the rows write it ("R13"): its letter ('R' or 'D') in
// *lettera and its number, written without sign, blank or zero on the left; 0 when it is
// not one of R1..R13, D1..D15. The one reading of a code: the judge, the writer, the line
// check, the normal forms and the readers take it from here.
int operazioneDi(QByteArrayView codice, char *lettera);
int operazioneDi(QStringView codice, char *lettera);
// A list of operations as the file writes it ("R1,R3,R13": codes of one letter separated
// by commas, blanks around a code read as none; blanks alone name none).
struct ElencoOperazioni {
    quint32 operazioni = 0;   // bit n set: the code of the letter with number n is in the list
    bool valido = true;       // every item is a code of the letter, each named once
    QByteArray ripetuta;      // when the first fault is a code named again: that code
};
ElencoOperazioni leggiElencoOperazioni(QByteArrayView elenco, char lettera);
// The slots of an operation block in order (their quantity fields): the disposal block of
// an MG module (D2 .. D15 less the landfill's), its recovery block (R1 .. R13), the
// operations of a DR module (1 .. 15, the letter in the file or fixed).
const QList<const Campo *> &slotOperazioni(int tipo);
// The letter field of the DR slot whose quantity is `quantita` (the field after its unit),
// nullptr when the slot's letter is fixed.
const Campo *letteraDelSlot(int tipo, const Campo &quantita);
// The disposal operations an MG module's block has slots for, in slot order (2, 3, 4, 6 ...).
const QList<int> &operazioniSmaltimentoMG();
// Whether the MG disposal block has a slot for operation Dn.
bool smaltimentoMG(int n);

// A quantity of zero as the file writes it ("0000000,000").
QByteArrayView quantitaZero();

// ---- The header "XX" -----------------------------------------------------------------
// Line 1 of the file, each field followed by ";": the record type, the format tag, the
// record version, the date and time the file was written, the number of record lines, the
// number of lines of each record type (Conteggio, `conta` the type, in type order), the
// sender (Mittente) and the check field (Controllo).
const QList<Campo> &campiTestata();
// The header's field of a role (of record `conta` for a count), nullptr when none.
const Campo *campoTestata(Ruolo ruolo, int conta = -1);
int lunghezzaTestata();                  // 488
constexpr int ZeriControllo = 4;         // the check field: "0000", then ...
constexpr int CifreControllo = 4;        // ... the check value, then blanks
// The start every header has: its type, the format tag, each with its ";" ("XX;6.04/25;").
QByteArray inizioTestata();
// The position and width of the check value inside the header's check field.
int posizioneValoreControllo();

// ---- The materials line MA ---------------------------------------------------------------
// The sections a materials line can belong to: its text, the table of the sheet whose
// materials it carries (SezAnag for RIF) and the kinds of that sheet it is written for, the
// sheet's record (-1: the declaration's own), its key length (or ChiaveImballaggi), its rank
// in the declaration, and the column number (1 .. 24, 0 none) each of the 25 slots fills.
struct SezioneMateriali {
    const char *sezione;
    const char *tabella;
    quint16 tipi;
    int foglio;
    int chiave;
    int rango;
    std::array<quint8, 25> colonne;
};
const QList<SezioneMateriali> &materiali();
// The ordinal of the MA line's first slot (its quantity).
int primoMateriale();
// The section of an MA line's text, nullptr when none (the first of the list that names it).
const SezioneMateriali *sezioneMateriali(QByteArrayView sezione);
// The section of the sheet whose materials it is, for a row of `tabella` of kind `genere`.
const SezioneMateriali *sezioneMateriali(const char *tabella, qint64 genere);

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
// The record whose line carries a value of column `c` on a row whose stored position is
// `posizione`: the column's own, but for an operation row of an MG module of a disposal
// position (2, 3), which the MG module's disposal line carries (the first record of the
// pair, classeOggetto), where its column is declared with the recovery line.
int recordDellaRiga(const Colonna &c, const Value &posizione);
// The text a stored whole number shows in the field of `c` (its `testi`), nullptr when the
// column has no texts of its own or the value is not one of its `valori`.
const char *testoDi(const Colonna &c, qint64 valore);
// The descriptors of one table that apply to a row of kind `tipo` (every kind's with
// `tipo` 0), in list order.
QList<const Colonna *> colonneDi(const char *tabella, qint64 tipo = 0);

// The stored values the layout writes for the rows of some kinds of their table and for no
// other (a module's kind, a sheet's kind, the kind of the module or sheet a row belongs
// to): on a row of another kind the file carries nothing of them (a carrier module's
// treatment type, written "0" where an RT module's goes; a ROT sheet's vehicles before
// 1980; an operation of an RT module), and the import reads them back empty, or as the
// value it puts there (a CR sheet's row in position 1). Each is a descriptor of
// Dominio::NonScritto for those kinds (`tipi`), naming the record (and field, where the
// line has one) it is written into for the others. They are not in colonne(): no side
// writes or reads them. The judge (giudice.h) takes them with the written ones, so that
// the verification reports such a value as an error and the writer refuses it, never
// dropping it.
const QList<Colonna> &nonScritte();
// The kind of row a descriptor of nonScritte() is for, as a message names it ("un modulo
// TE", "una scheda ROT", "un'operazione di un modulo RT", "una riga di una scheda CR").
QString oggettoNonScritto(const Colonna &c);

// The stored values the file carries otherwise than stored on some rows of their table, so
// that the import would read back another value in their place:
// - an empty value the file writes as 0, where a check of the program holds on a stored 0
//   and not on an empty value (Dominio::NonVuoto): the place of an RT or DR module of the
//   waste sheet (the checks of a counterpart abroad), and the place, the private origin and
//   the treatment type of an RT module of the packaging, RAEE and vehicle sheets (the check
//   of a foreign module without a treatment type);
// - an answer of an RT module of the waste sheet (the waste of urban origin, the portable
//   batteries: Dominio::ZeroOUno), stored as 0 or 1, which the file carries as no or yes and
//   the import reads back as 0 or 1: the module's window shows "SI" for 1 alone, so another
//   value (-1, left by another tool) would come back answered;
// - the name of an RT module of private persons of the waste sheet (Dominio::NomePrivati),
//   which its line leaves blank: the import names the module after its municipality
//   ("LECCO (LC)"), so that a name stored beside the private origin (a firm's, left by
//   another tool) would be lost;
// - an answer of a DR or TE module of the waste sheet (Dominio::ZeroOUno), which their line
//   carries as the RT module's: another value than 0 and 1 comes back as 1;
// - the landfill class of an MG module (Dominio::ClasseDiscarica), which its disposal line
//   writes only beside a landfill quantity: a class without one comes back as 0;
// - the quantity of an operation row of an MG module, or of a DR module of the packaging,
//   RAEE and vehicle sheets (Dominio::QuantitaOperazione): a row of 0 (or of none) is an
//   empty slot of the line, which the import reads as no row;
// - the year of a declaration (SezAnag.saAnno, Dominio::AnnoDichiarazione): every line
//   carries the year the program writes, which the import stores instead of another (or
//   of none).
// Each is a descriptor of the kinds of row it holds for (`tipi`), naming the record and field
// that carry the value (its `collegata`: the column it is judged with, the origin that makes a
// row private or the landfill quantity beside a class). They are not
// in colonne(): the judge (giudice.h) takes them with the others, so that the verification
// reports such a value as an error and the writer refuses it, never writing it otherwise.
const QList<Colonna> &rilettiAltrimenti();
// Whether an RT module of the waste sheet whose `Privati` holds `privati` is of private
// persons, so that its line leaves its name out: any value but an empty one or 0.
bool daPrivati(const Value &privati);
// A stored quantity (or number) as the writer's encoders and blocks take it: empty, or a
// value that is no number, as 0. What a line writes, and what the judge holds a class
// beside its landfill quantity to.
Currency quantitaMemorizzata(const Value &v);

// What makes rows of one sheet with code grids (RecImb, RecRaee, RecVfu) one row of its
// grid, which keeps a code once in each section: the code and the position, and for
// CodiceImballaggiMetallici beyond the received positions (1 and 2) whether it is of
// aluminium. Empty for the rows of any other table.
QString chiaveRigaScheda(const char *tabella, const Value &rifCod, const Value &posizione, const Value &allAcc = Value());

// Whether `testo` is one of the values "a|b|c" of a list (nullptr: any text).
bool tra(const char *valori, QByteArrayView testo);
// The k-th value (from 0) of a list "a|b|c"; empty when it has none.
QByteArrayView voce(const char *valori, int k);
// The values of a list as a message names them, each once: "0, 6, 7, 8".
const QString &testoValori(const char *valori);
// The categories of the RAEE sheets, as a list of values.
extern const char *const CategorieRaee;

} // namespace tracciato
