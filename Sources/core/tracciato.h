#pragma once
// What the numeric fields of the declaration file can hold. The export writes its
// quantities, numbers and counts with these widths; the verification reports every
// stored value that they cannot hold, so a declaration with such a value is never
// marked exportable and the others export.
//
// A quantity is "0000000,000": seven integer digits, a comma, three decimals. A number
// of n digits is a whole number with zeros on the left. Both are rounded half away
// from zero first, and neither has room for a minus sign (a negative value that
// rounds to zero is written as zero).
//
// A text field has a width in characters. Names and addresses are cut to it; a code
// (waste, fiscal, activity, country, Reg. CE code) longer than its field would be cut
// to another code, so the verification reports it and the export refuses it.
#include <cstdint>
#include <QString>
#include "currency.h"

namespace tracciato {

constexpr int CifreQuantita = 7;          // the integer digits of a quantity
constexpr int CifreContatore = 5;         // the header's count of each record type
constexpr int MassimoContatore = 99999;   // the most lines of one record type a file can count
constexpr int CifreTotale = 8;            // the header's count of every line
// SA1 (record AA).
constexpr int CifreREA = 9, CifreAddetti = 5, CifreMesi = 2;
// SA-AUT (record AU): the authorising body and the kind, the quantities of
// incineration and composting and their classes.
constexpr int CifreEnte = 1, CifreTipoAut = 1, CifreQtaAut = 9, CifreClasse = 1;
// SA-RIC (record AR): the fraction.
constexpr int CifreFrazione = 2;
// A place: province and municipality, three digits each.
constexpr int CifreLuogo = 3;
// The widths of the code fields.
constexpr int LarghezzaCodiceRifiuto = 6, LarghezzaCodiceFiscale = 16, LarghezzaAttivita = 6, LarghezzaNazione = 20,
              LarghezzaRegCE = 6;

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

} // namespace tracciato
