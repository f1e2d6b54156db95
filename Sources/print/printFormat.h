#pragma once
// How the printouts turn database values into the texts they draw. Window-free and
// drawing-free: every function here is a plain function of its arguments, so the
// rules are tested on their own.
//
// Numbers follow the fixed Italian rules of itformat.h (grouping ".", decimals ","),
// never the machine's locale. Quantities are formatted from the exact fixed-point
// value the recordset gives (CURRENCY columns come back as ::Currency), so a stored
// 1,2345 prints 1,235 and never suffers from binary rounding.
//
// A value that is Null prints nothing, unless a rule below says otherwise.
#include "value.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace prn {

// ---- Numbers -----------------------------------------------------------------------
// The value through a number pattern of itformat ("#,##0.000", "0.000", "#,###" ...),
// exactly: fixed-point values and whole numbers without passing through a double.
// Null and a text give "": a text is never read into a number, however it reads (the one
// rule of a stored quantity, quantitaEsatta). Zero is formatted as the pattern says
// ("#,##0.000" gives "0,000", "#,###" gives "").
QString formatta(const Value &v, const QString &pattern);
// True when the value is a number other than 0 (a text is none).
bool nonZero(const Value &v);
// True when the value is a number (a text is none, however it reads).
bool numerico(const Value &v);
// The whole number a unit or kind column holds; `valido` false for Null or a value
// that is no number.
int intero(const Value &v, bool *valido = nullptr);

} // namespace prn

// ---- The formats the printouts share, under their own names --------------------
// "" for Null, a text (no number, however it reads) or 0; else the value in "#,##0" followed by
// `suffisso` (".000" gives "#,##0.000"): formattaNumero(1234.5678, ".000") == "1.234,568".
QString formattaNumero(const Value &v, const QString &suffisso);
// " Kg" for 1, " t" for 2, "" for anything else (Null, 0, 3, a text).
QString unitaMisura(const Value &unita);
// "[X]" for any value other than 0 (Yes/No columns hold -1, a few integer flags 1),
// "[ ]" for 0 and Null.
QString casella(const Value &condizione);
QString casella(bool condizione);
// Position (from 1) of the first element equal to `valore`; -1 when there is none.
int indiceValore(const QStringList &lista, const QString &valore);

namespace prn {

// ---- Units -------------------------------------------------------------------------
// The printouts print a quantity's unit column by one of these rules. One quantity
// cell takes the rule as a parameter (CellaQuantita, PrintJob::scriviCella).
enum class RegolaUnita {
    UnitaMisura,   // unitaMisura: " Kg" for 1, " t" for 2, else ""
    Quantita,      // scriviQuantita: "Kg" for 1, "t" for 2, else nothing
    KgAltrimentiT, // the RIF sheet: "Kg" for 1, "t" for anything else (Null too)
    TAltrimentiKg, // SA-RIC: "t" for 2, "kg" for anything else (Null too)
    KgMinAltrimentiT // MAT: "kg" for 1, "t" for anything else (Null too)
};
QString testoUnita(RegolaUnita regola, const Value &unita);

// ---- Dates and codes -----------------------------------------------------------------
// dd/mm/yyyy; "" for Null or a value that is no date.
QString dataBreve(const Value &v);
// "dd / mm / yyyy" (the completion date of SA1): 5 March 2025 gives "05 / 03 / 2025".
QString dataSpaziata(const Value &v);
// The ISTAT activity code through "!@@.@@.@@": "241000" gives "24.10.00"; Null and
// the empty text give "".
QString codiceAttivita(const Value &v);
// A counter in four digits: 1 gives "0001".
QString progressivo(int n, int cifre = 4);
// An enumerated value in square brackets, as SA-AUT prints suEnte and suTipo: 2
// gives "[2]", Null "[ ]".
QString valoreTraParentesi(const Value &v);
// The grid of `n` boxes "[ ]" of an operation text (suRecupero 13, suSmaltimento
// 15): box i shows a blank when character i is "0" or missing (a short or Null
// text), "X" for any other character.
QString grigliaOperazioni(const Value &testo, int n);

// ---- Code grid -----------------------------------------------------------------------
// The stored rows of a sheet matched against an official code list by code and
// position (AUT, TRA-RAEE, CR-RAEE): one row per stored row in query order (ordered by
// position), with the columns 0 code, 1 position, 2 quantity (formattaNumero ".000"),
// 3 unit (unitaMisura), 4 printed flag ("0" loaded, "-1" printed).
struct GrigliaCodici {
    std::vector<std::array<QString, 5>> righe;
    void aggiungi(const Value &codice, const Value &posizione, const Value &qta, const Value &umi);
};
// Index (from 0) of the first row with column 0 = codice and column 1 = posizione
// (as text); when flagColumn is not 0 that row's column flagColumn becomes "-1".
// -1 when no row matches.
int cercaCodice(GrigliaCodici &griglia, const QString &codice, int posizione, int flagColumn);

} // namespace prn
