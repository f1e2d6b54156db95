#pragma once
// Lookups on the reference tables and tests on waste codes shared by the sheets,
// modules, verification, export and printouts: existence tests, the waste-code filter,
// the chamber of commerce competent for a province, the successor of a suppressed
// municipality, counts of a declaration's sheets, packaging and electrical-equipment
// codes, the fillers of two combo boxes and the two quantity rules. No state; the
// database is read through `db`, always with bound parameters.
#include <QString>
#include <QStringList>
#include <array>
#include "value.h"
#include "recordset.h"
#include "currency.h"

class QComboBox;

// Whether table Attivita / CodRegCE holds the code (the shared list recordset is
// used and closed).
bool esisteAttivita(const QString &code);
bool esisteRegCE(const QString &code);

// Whether a waste code may be chosen under the process-wide filtroRifiuto: 0 (or
// below) no code ending in "00", 1 or 2 no code ending in "0000", above 2 every code.
// When not and not silent: "Attenzione, codice rifiuto non selezionabile: " + code.
bool rifiutoSelezionabile(const QString &code, bool silent);

// The ISTAT code of the province whose chamber of commerce is competent for the
// province of abbreviation `sigla`, with that province's abbreviation and name in
// compSigla/compNome; shows the note of the provinces whose area is split. An unknown
// abbreviation shows "Attenzione, sigla provincia digitata errata!" and gives 0
// (compSigla and compNome unchanged).
int cciaaDaSigla(const Value &sigla, QString &compSigla, QString &compNome);

// The successor of a suppressed municipality, one step: (new province, new
// municipality, new postcode); the three inputs unchanged when the pair is not listed;
// (0, 0, Null) when the province or the municipality is Null.
std::array<Value, 3> comuneConvertito(const Value &prvOld, const Value &comOld, const Value &cap);

// Number of SA-AUT sheets / SA-RIC sheets of a declaration.
int contaAut(int saID);
int contaRic(int saID);

// Whether any of msQta01 ... msQta24 of the current row is above 0.
bool matCompilata(const Recordset &rs);

bool isImballaggio(const QString &code);   // "150101" .. "150109"
// The packaging code whose rows beyond the received positions are of aluminium or of
// steel (RecImb.allAcc).
constexpr const char *CodiceImballaggiMetallici = "150104";
bool capitoloImb(const QString &code);     // chapters 15, 17, 19, 20
bool isRaee(const QString &code);          // "160210" .. "160216", 200121, 200123, 200135, 200136

// The treatment types of waste of foreign origin (list 91 of Codici, in code order,
// Null as ""); riempiTrattamenti appends them to a combo (nothing cleared, no blank). A
// list that holds no more than its first row (a database made before the list held the
// types, or one whose list could not be read) is the shipped one: "none", then the five
// types below.
// The position of a row in that list is the type an RT module of the vehicle, RAEE and
// packaging sheets stores (discDep); the first row stands for none. A foreign module
// names one: the module windows refuse to save it with none, the verification reports it.
QStringList elencoTrattamenti();
void riempiTrattamenti(QComboBox *combo);
// The types the RT printouts name, by the value each stands for: 1 "recupero di materia",
// 2 "recupero di energia", 3 "discarica", 4 "incenerimento", 5 "altre operazioni di
// smaltimento". The rows of list 91 after its first are these words, in this order.
constexpr int TipiTrattamentoNominati = 5;
QString nomeTipoTrattamento(qint64 tipo);   // "" for a value none of them stands for
// Whether `tipo` is a treatment type an RT module may hold (discDep): any value of the
// file's one digit. A type another installation names beyond the list is read, kept and
// written back as it is. The judge of a stored value, the check of a file's line and
// through them the import, the verification and the export ask here.
constexpr bool tipoTrattamentoAmmesso(qint64 tipo) { return tipo >= 0 && tipo <= 9; }
// How the windows and the printouts name a stored type the list does not hold: its word
// above, or "tipologia n. 7".
QString testoTipoTrattamento(qint64 tipo);

// The seven RAEE categories: code, key ("K" + code) and text.
struct CatRaeeItem { int code; QString key; QString text; };
QList<CatRaeeItem> elencoCatRaee();
// Appends the seven categories to a combo: text shown, key as item data.
void riempiCatRaee(QComboBox *combo);
// "PF" for 14, else the last digit of the category code.
QString catRaee(int code);

// A quantity in kilograms: Null 0; unit 1 unchanged; any other unit (Null too) times
// 1000. A value that is no quantity by the one rule of a stored quantity (quantitaEsatta: a
// text, however it reads, a real) counts 0.
::Currency qtaKg(const Value &qta, const Value &unit);
// Two totals differ: unequal and a is 0, or 100 * |a - b| / a above 5.
bool diffOltre5(::Currency a, ::Currency b);
