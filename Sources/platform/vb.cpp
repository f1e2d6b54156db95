/*
 * Visual Basic style conversions and string functions over double and QString, plus text
 * comparison that ignores case and the accents of Latin letters. The integer conversions round
 * first, then clamp to the target type. Positions in strings count from 1, with 0 for not found.
 * Unreadable text and out-of-range positions give zero, a clamped value or an empty string, not an
 * error. The text search and the comparison go through one folding table, the only state here,
 * which is filled at first use and then only read.
 */
#include "vb.h"
#include "decimal_p.h"

#include <cmath>
#include <limits>

namespace {

// A tie goes to the even neighbour, also below zero: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor
// -3, which is odd, so it gives -2.
double roundHalfEvenWhole(double v)
{
    if (!std::isfinite(v))
        return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5) return fl + 1.0;
    if (diff < 0.5) return fl;
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

template <typename T>
T saturate(double v)
{
    if (std::isnan(v)) return 0;
    const double r = roundHalfEvenWhole(v);
    // The limits are tested before the cast, because casting a double outside the range of T is
    // undefined. Infinities end here too: for int16_t, 32767.5 rounds to 32768 and comes back as
    // 32767.
    if (r >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (r <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return T(r);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isValBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r');
}

} // namespace

namespace vb {

int32_t CLng(double v) { return saturate<int32_t>(v); }
int16_t CInt(double v) { return saturate<int16_t>(v); }

double Round(double v, int decimals)
{
    if (!std::isfinite(v)) return v;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    return qubdec::toDouble(qubdec::round(qubdec::fromDouble(v), decimals, true));
}

// They differ only below zero: Int(-2.5) is -3, Fix(-2.5) is -2.
double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }

double Val(const QString &text)
{
    // Keep only what Val reads, dropping blanks anywhere.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isValBlank(c))
            s += c;

    // The prefix is read after the blanks are gone, so "& H 1F" is 31. Reading stops at the first
    // character that is no digit of the base: "&H1G" is 1, and "&H" alone is 0.
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base) {
            qsizetype k = 2;
            quint64 n = 0;
            for (; k < s.size(); ++k) {
                bool ok = false;
                const int d = QString(s[k]).toInt(&ok, base);
                if (!ok) break;
                n = n * base + d;
            }
            // As in Visual Basic, up to 8 hex digits read as a signed 32-bit value.
            if (n <= 0xFFFFFFFFULL) return double(int32_t(uint32_t(n)));
            return double(n);
        }
        return 0.0;
    }

    QString num;
    qsizetype k = 0;
    if (k < s.size() && (s[k] == QLatin1Char('-') || s[k] == QLatin1Char('+')))
        num += s[k++];
    bool digits = false, point = false;
    for (; k < s.size(); ++k) {
        if (isDigit(s[k])) { num += s[k]; digits = true; }
        else if (s[k] == QLatin1Char('.') && !point) { num += s[k]; point = true; }
        else break;
    }
    if (!digits) return 0.0;
    // The exponent is added only if it has a digit: "1.5D2" becomes "1.5e2", that is 150, while
    // "3E+" stays 3.
    if (k < s.size() && (s[k].toUpper() == QLatin1Char('E') || s[k].toUpper() == QLatin1Char('D'))) {
        QString e = QStringLiteral("e");
        qsizetype m = k + 1;
        if (m < s.size() && (s[m] == QLatin1Char('-') || s[m] == QLatin1Char('+')))
            e += s[m++];
        bool expDigits = false;
        for (; m < s.size() && isDigit(s[m]); ++m) { e += s[m]; expDigits = true; }
        if (expDigits) num += e;
    }
    if (num.endsWith(QLatin1Char('.'))) num.chop(1);
    bool ok = false;
    const double v = num.toDouble(&ok); // C locale
    return ok ? v : 0.0;
}

// Stricter than Val: the whole text must be a number, with no exponent, no & prefix and no blank
// inside. Empty text or a lone sign or separator is false.
bool IsNumeric(const QString &text, QChar decimalSeparator)
{
    const QString t = text.trimmed();
    qsizetype k = 0;
    if (k < t.size() && (t[k] == QLatin1Char('-') || t[k] == QLatin1Char('+')))
        ++k;
    bool digits = false, sep = false;
    for (; k < t.size(); ++k) {
        if (isDigit(t[k])) digits = true;
        else if (t[k] == decimalSeparator && !sep) sep = true;
        else return false;
    }
    return digits;
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1) start = 1;
    if (start > s.size()) return QString(QLatin1String(""));
    // A negative length means up to the end: from "abcd", start 2 gives "bcd", and with length 2
    // "bc".
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString &s, int n) { return n <= 0 ? QString(QLatin1String("")) : s.left(n); }
QString Right(const QString &s, int n) { return n <= 0 ? QString(QLatin1String("")) : s.right(n); }
int Len(const QString &s) { return int(s.size()); }
QString UCase(const QString &s) { return s.toUpper(); }
QString LCase(const QString &s) { return s.toLower(); }

QString LTrim(const QString &s)
{
    // Only the space character is cut, so tabs and line ends stay.
    qsizetype k = 0;
    while (k < s.size() && s[k] == QLatin1Char(' ')) ++k;
    return s.mid(k);
}

QString RTrim(const QString &s)
{
    qsizetype k = s.size();
    while (k > 0 && s[k - 1] == QLatin1Char(' ')) --k;
    return s.left(k);
}

QString Trim(const QString &s) { return LTrim(RTrim(s)); }

int InStr(int start, const QString &s, const QString &find, bool textCompare)
{
    if (start < 1) start = 1;
    if (start > s.size() + 1) return 0;
    // Folding keeps one character for one, so a position in the folded text holds in the original:
    // "CHE" is found in "Perché" at 4.
    const qsizetype at = textCompare ? foldText(s).indexOf(foldText(find), start - 1)
                                     : s.indexOf(find, start - 1);
    return at < 0 ? 0 : int(at + 1);
}

QString Hex(int32_t v)
{
    // Negative values show their 32-bit pattern: -1 gives FFFFFFFF, which Val reads back as -1
    // after "&H".
    return QString::number(uint32_t(v), 16).toUpper();
}

} // namespace vb

namespace {

// Table of the folding of U+0000-U+024F, built once from the Unicode
// decompositions: the first character of a canonical decomposition (the base
// letter), then lower-cased.
struct FoldTable {
    char16_t map[0x250];
    FoldTable()
    {
        for (char16_t c = 0; c < 0x250; ++c) {
            QChar ch(c);
            QChar base = ch;
            if (ch.decompositionTag() == QChar::Canonical) {
                const QString dec = ch.decomposition();
                // Only ASCII base letters replace the original: É becomes e, but Ø has no
                // decomposition and becomes ø, distinct from o.
                if (!dec.isEmpty() && dec[0].unicode() < 0x80 && dec[0].isLetter())
                    base = dec[0];
            }
            map[c] = base.toLower().unicode();
        }
    }
};

const FoldTable &foldTable()
{
    static const FoldTable t;
    return t;
}

inline char16_t foldChar(char16_t c)
{
    // The bound must match the size of the map. Characters above it are only lower-cased.
    if (c < 0x250) return foldTable().map[c];
    return QChar(c).toLower().unicode();
}

} // namespace

QString foldText(const QString &s)
{
    QString out(s.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype k = 0; k < s.size(); ++k)
        d[k] = QChar(foldChar(s[k].unicode()));
    return out;
}

// Gives 0 exactly when foldText of both would be equal, without building the strings. The order is
// by folded character code, and a prefix comes before the longer text.
int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t x = foldChar(a[k].unicode());
        const char16_t y = foldChar(b[k].unicode());
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
