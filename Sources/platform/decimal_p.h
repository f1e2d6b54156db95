#pragma once
// Internal: a decimal number as digit strings, for exact rounding in base 10.
// Used by itformat.cpp and vb.cpp; not part of the platform's interface.
#include "currency.h"
#include <QString>
#include <cmath>

namespace qubdec {

struct Dec {
    bool neg = false;
    QString i; // integer digits, no leading zeros ("" for zero)
    QString f; // fraction digits, any length
};

inline void normalize(Dec &d)
{
    qsizetype k = 0;
    while (k < d.i.size() && d.i[k] == QLatin1Char('0'))
        ++k;
    d.i.remove(0, k);
    while (!d.f.isEmpty() && d.f.back() == QLatin1Char('0'))
        d.f.chop(1);
    if (d.i.isEmpty() && d.f.isEmpty())
        d.neg = false;
}

inline bool isZero(const Dec &d)
{
    for (QChar c : d.i) if (c != QLatin1Char('0')) return false;
    for (QChar c : d.f) if (c != QLatin1Char('0')) return false;
    return true;
}

// The double taken at 15 significant digits, as Visual Basic converts it.
inline Dec fromDouble(double v)
{
    Dec d;
    if (!std::isfinite(v) || v == 0.0)
        return d;
    d.neg = v < 0;
    // Qt's conversion never depends on the C locale: "1.23450000000000e+03".
    const QString s = QString::number(std::fabs(v), 'e', 14);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString digits = s.left(e);
    digits.remove(QLatin1Char('.'));
    const int exp = s.mid(e + 1).toInt();
    // value = 0.digits * 10^(exp+1)
    const int point = exp + 1;
    if (point <= 0) {
        d.f = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        d.i = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        d.i = digits.left(point);
        d.f = digits.mid(point);
    }
    normalize(d);
    return d;
}

inline Dec fromCurrency(Currency c)
{
    Dec d;
    d.neg = c.raw < 0;
    // Works on the magnitude as unsigned, so INT64_MIN is safe.
    const unsigned long long mag = c.raw < 0 ? 0ULL - (unsigned long long)c.raw
                                             : (unsigned long long)c.raw;
    d.i = QString::number(mag / 10000ULL);
    d.f = QStringLiteral("%1").arg(mag % 10000ULL, 4, 10, QLatin1Char('0'));
    normalize(d);
    return d;
}

// Multiplies by 10^n (n >= 0).
inline Dec shiftLeft(Dec d, int n)
{
    while (n-- > 0) {
        if (d.f.isEmpty()) d.i += QLatin1Char('0');
        else { d.i += d.f.front(); d.f.remove(0, 1); }
    }
    normalize(d);
    return d;
}

// Rounds to `decimals` places; the result's f has exactly `decimals` digits.
inline Dec round(Dec d, int decimals, bool halfEven)
{
    if (decimals < 0) decimals = 0;
    if (d.f.size() <= decimals) {
        d.f += QString(decimals - d.f.size(), QLatin1Char('0'));
        if (isZero(d)) d.neg = false;
        return d;
    }
    const QChar first = d.f[decimals];
    bool up;
    if (first > QLatin1Char('5')) {
        up = true;
    } else if (first < QLatin1Char('5')) {
        up = false;
    } else if (!halfEven) {
        up = true;
    } else {
        bool rest = false;
        for (qsizetype k = decimals + 1; k < d.f.size(); ++k)
            if (d.f[k] != QLatin1Char('0')) { rest = true; break; }
        if (rest) {
            up = true;
        } else {
            QChar last = decimals > 0 ? d.f[decimals - 1]
                                      : (d.i.isEmpty() ? QLatin1Char('0') : d.i.back());
            up = (last.unicode() - '0') % 2 == 1;
        }
    }
    QString all = d.i + d.f.left(decimals);
    if (up) {
        qsizetype k = all.size() - 1;
        while (k >= 0 && all[k] == QLatin1Char('9')) { all[k] = QLatin1Char('0'); --k; }
        if (k < 0) all.prepend(QLatin1Char('1'));
        else all[k] = QChar(all[k].unicode() + 1);
    }
    d.i = all.left(all.size() - decimals);
    d.f = all.right(decimals);
    qsizetype z = 0;
    while (z < d.i.size() && d.i[z] == QLatin1Char('0')) ++z;
    d.i.remove(0, z);
    if (isZero(d)) d.neg = false;
    return d;
}

inline double toDouble(const Dec &d)
{
    QString s = (d.i.isEmpty() ? QStringLiteral("0") : d.i);
    if (!d.f.isEmpty()) s += QLatin1Char('.') + d.f;
    const double v = s.toDouble(); // QString::toDouble uses the C locale
    return d.neg ? -v : v;
}

} // namespace qubdec
