/*
 * Turns database values into the short texts the printed forms need: numbers, units, dates, tick
 * boxes and code grids. Null and unusable values mostly become an empty text or an empty box
 * instead of an error. Two readers carry the rest: intero gives whole numbers for codes and units,
 * nonZero decides whether a quantity or a condition counts. Doubles are formatted as doubles,
 * other quantities as exact fixed-point numbers.
 */
#include "printFormat.h"
#include <climits>
#include "itformat.h"
#include "modFunz.h"

namespace prn {

namespace {
// The value as an exact fixed-point number; false for Null and for what is no number.
bool comeCurrency(const Value &v, ::Currency &c)
{
    if (v.isNull()) return false;
    switch (v.type()) {
    case Value::Type::Double: return false;   // formatted as a double, see formatta
    case Value::Type::Date: return false;
    default: break;
    }
    // The one rule of a stored quantity (quantitaEsatta): a text is none, however it reads.
    return quantitaEsatta(v, &c);
}
} // namespace

QString formatta(const Value &v, const QString &pattern)
{
    if (v.isNull()) return QString();
    if (v.type() == Value::Type::Double) return itfmt::format(v.toDouble(), pattern);
    ::Currency c;
    // Dates and texts end here with an empty result.
    if (!comeCurrency(v, c)) return QString();
    return itfmt::format(c, pattern);
}

bool numerico(const Value &v)
{
    if (v.isNull() || v.type() == Value::Type::Date) return false;
    return v.isNumeric();
}

bool nonZero(const Value &v)
{
    // Null, dates and non-numeric values count as zero, so formattaNumero prints nothing for them
    // and casella leaves the box empty.
    if (!numerico(v)) return false;
    if (v.type() == Value::Type::Double) return v.toDouble() != 0.0;
    return !v.toCurrency().isZero();
}

int intero(const Value &v, bool *valido)
{
    // The one whole-number rule (interoEsatto): a real that is not whole is no number of
    // a list, never truncated into one (a kind 1.4 is no RT module, a position 2.5 none).
    qint64 n = 0;
    // The range test comes before the narrowing, so a number too large for int is refused, not
    // wrapped. Failure returns 0; callers for whom 0 has a meaning must look at valido.
    const bool ok = interoEsatto(v, &n) && n >= INT_MIN && n <= INT_MAX;
    if (valido) *valido = ok;
    return ok ? int(n) : 0;
}

QString testoUnita(RegolaUnita regola, const Value &unita)
{
    bool ok = false;
    const int u = intero(unita, &ok);
    // The rules differ in letter case and in what an unknown unit gives: nothing under the first
    // two, a default unit under the others. UnitaMisura alone adds a leading space.
    switch (regola) {
    case RegolaUnita::UnitaMisura: return unitaMisura(unita);
    case RegolaUnita::Quantita:
        if (ok && u == 1) return QStringLiteral("Kg");
        if (ok && u == 2) return QStringLiteral("t");
        return QString();
    case RegolaUnita::KgAltrimentiT: return ok && u == 1 ? QStringLiteral("Kg") : QStringLiteral("t");
    case RegolaUnita::TAltrimentiKg: return ok && u == 2 ? QStringLiteral("t") : QStringLiteral("kg");
    case RegolaUnita::KgMinAltrimentiT: return ok && u == 1 ? QStringLiteral("kg") : QStringLiteral("t");
    }
    return QString();
}

QString dataBreve(const Value &v)
{
    if (v.isNull()) return QString();
    return itfmt::formatDate(v.toDate());
}

QString dataSpaziata(const Value &v)
{
    if (v.isNull()) return QString();
    const QDate d = v.toDate();
    if (!d.isValid()) return QString();
    return itfmt::formatDateTime(QDateTime(d, QTime(0, 0)), QStringLiteral("dd / mm / yyyy"));
}

QString codiceAttivita(const Value &v)
{
    const QString s = nullToStr(v);
    if (s.isEmpty()) return QString();
    return itfmt::formatTextMask(s, QStringLiteral("!@@.@@.@@"));
}

QString progressivo(int n, int cifre)
{
    // The width is a minimum: 12 on five digits gives 00012, while 123456 stays whole.
    return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0'));
}

QString valoreTraParentesi(const Value &v)
{
    if (v.isNull()) return QStringLiteral("[ ]");
    return QLatin1Char('[') + nullToStr(v) + QLatin1Char(']');
}

QString grigliaOperazioni(const Value &testo, int n)
{
    const QString t = nullToStr(testo);
    QString g;
    g.reserve(3 * n);
    for (int i = 0; i < n; ++i) {
        // Any character but 0 is a mark, and places past the end of the text stay empty: 101 on
        // four places gives [X][ ][X][ ].
        const bool segnata = i < t.size() && t.at(i) != QLatin1Char('0');
        g += QLatin1Char('[');
        g += segnata ? QLatin1Char('X') : QLatin1Char(' ');
        g += QLatin1Char(']');
    }
    return g;
}

void GrigliaCodici::aggiungi(const Value &codice, const Value &posizione, const Value &qta, const Value &umi)
{
    // The columns are code, position, quantity, unit and flag; cercaCodice relies on this order.
    righe.push_back({nullToStr(codice), nullToStr(posizione), formattaNumero(qta, QStringLiteral(".000")),
                     unitaMisura(umi), QStringLiteral("0")});
}

int cercaCodice(GrigliaCodici &griglia, const QString &codice, int posizione, int flagColumn)
{
    const QString pos = QString::number(posizione);
    for (size_t i = 0; i < griglia.righe.size(); ++i) {
        auto &r = griglia.righe[i];
        if (r[0] == codice && r[1] == pos) {
            // Column 0, the code, cannot be overwritten; a flagColumn of 0 makes this a plain
            // search. The index returned counts from 0.
            if (flagColumn > 0 && flagColumn < 5) r[size_t(flagColumn)] = QStringLiteral("-1");
            return int(i);
        }
    }
    return -1;
}

} // namespace prn

QString formattaNumero(const Value &v, const QString &suffisso)
{
    // Zero prints as blank, not as 0.
    if (!prn::nonZero(v)) return QString();
    return prn::formatta(v, QStringLiteral("#,##0") + suffisso);
}

QString unitaMisura(const Value &unita)
{
    bool ok = false;
    const int u = prn::intero(unita, &ok);
    // The leading space lets callers append the unit directly to a number.
    if (ok && u == 1) return QStringLiteral(" Kg");
    if (ok && u == 2) return QStringLiteral(" t");
    return QString();
}

QString casella(const Value &condizione) { return casella(prn::nonZero(condizione)); }

QString casella(bool condizione) { return condizione ? QStringLiteral("[X]") : QStringLiteral("[ ]"); }

int indiceValore(const QStringList &lista, const QString &valore)
{
    const qsizetype i = lista.indexOf(valore);
    // Counts from 1, unlike cercaCodice; -1 means not found.
    return i < 0 ? -1 : int(i) + 1;
}
