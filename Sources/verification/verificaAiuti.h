#pragma once
// Small helpers shared by the section checks: a finding with its detail lines, exact
// tests on kilogram quantities, and the ascending code order the checks walk in.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include "currency.h"
#include "value.h"
#include "verificaRapporto.h"

namespace verifica::aiuti {

inline void dettagli(RapportoVerifica &r, const QStringList &righe)
{
    for (const QString &s : righe) r.scriviDettaglio(s);
}

inline void errore(RapportoVerifica &r, const QString &titolo, const QStringList &righe)
{
    r.scriviErrore(titolo);
    dettagli(r, righe);
}

inline void avviso(RapportoVerifica &r, const QString &titolo, const QStringList &righe)
{
    r.scriviAvviso(titolo);
    dettagli(r, righe);
}

inline bool positivo(::Currency q) { return q > ::Currency(); }

// A stored number equal to k by the one rule of a whole number: an empty value never is,
// nor is one that is not whole (1.4 is no position 1, 0.4 no place abroad).
inline bool uguale(const Value &v, qint64 k)
{
    qint64 n = 0;
    return interoEsatto(v, &n) && n == k;
}

// The side of an operation row by its stored position: 1 recovery, any other whole number
// (Null too) disposal; a position that is not whole stands on neither side.
enum class Parte { Recupero, Smaltimento, Nessuna };
inline Parte parteDi(const Value &posizione)
{
    qint64 p = 0;
    if (!interoONullo(posizione, &p)) return Parte::Nessuna;
    return p == 1 ? Parte::Recupero : Parte::Smaltimento;
}

// Codes in ascending order, compared character by character.
inline bool primaDi(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

// The distinct codes of a list, in ascending order.
inline QStringList ordinaDistinti(QStringList codici)
{
    std::sort(codici.begin(), codici.end(), primaDi);
    codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
    return codici;
}

// Positions of a list of codes, for look-ups.
inline QHash<QString, int> indiceCodici(const QStringList &codici)
{
    QHash<QString, int> h;
    for (int i = 0; i < codici.size(); ++i) h.insert(codici.at(i), i);
    return h;
}

} // namespace verifica::aiuti
