/*
 * Turns numbers, dates and text into Italian display form by pattern, and reads typed numbers and
 * dates back. For pattern formatting a value becomes decimal digits (Dec), the pattern is parsed
 * into sections or taken from a per-thread cache, the rounded value picks its section and
 * applySection lays the digits out. Parsing runs the other way: scanNumber checks the syntax and
 * fills a Dec, which the callers turn into a double, a Currency or an integer. Currency with a
 * fixed number of decimals skips Dec and works on the raw integer.
 */
#include "itformat.h"
#include <algorithm>
#include <QHash>
#include "decimal_p.h"

#include <QStringList>
#include <QVarLengthArray>
#include <climits>
#include <cmath>

using qubdec::Dec;

namespace itfmt {
namespace {

// Output and typed text use ',' for decimals and '.' for groups; patterns use them the other way
// round, so 1234,5 through "#,##0.00" gives "1.234,50".
const QChar kDecimal(u',');
const QChar kGroup(u'.');

struct Token {
    enum Kind { Zero, Hash, Literal } kind;
    QString text; // Literal
};

struct Section {
    QList<Token> intTokens;  // placeholders and literals before the decimal point
    QList<Token> fracTokens; // after it
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
    int decimals() const
    {
        int n = 0;
        for (const Token &t : fracTokens) if (t.kind != Token::Literal) ++n;
        return n;
    }
};

// Splits a pattern into its ';' sections, honouring quotes and backslashes.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar c = pattern[k];
        // Quotes and backslashes stay in the piece, because parseSection reads them again; here
        // they only keep a ';' from splitting.
        if (c == u'"') quoted = !quoted;
        if (!quoted && c == u'\\' && k + 1 < pattern.size()) {
            cur += c; cur += pattern[++k];
            continue;
        }
        if (!quoted && c == u';') { out << cur; cur.clear(); continue; }
        cur += c;
    }
    // The last piece is added even when empty, so there is at least one section and "0;" gives
    // two.
    out << cur;
    return out;
}

Section parseSection(const QString &p)
{
    Section s;
    QList<Token> *dst = &s.intTokens;
    auto literal = [&](const QString &t) {
        if (!dst->isEmpty() && dst->last().kind == Token::Literal) dst->last().text += t;
        else dst->append(Token{Token::Literal, t});
    };
    for (qsizetype k = 0; k < p.size(); ++k) {
        const QChar c = p[k];
        if (c == u'\\' && k + 1 < p.size()) { literal(QString(p[++k])); continue; }
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', k + 1);
            literal(end < 0 ? p.mid(k + 1) : p.mid(k + 1, end - k - 1));
            k = end < 0 ? p.size() : end;
            continue;
        }
        if (c == u'0') { dst->append(Token{Token::Zero, QString()}); continue; }
        if (c == u'#') { dst->append(Token{Token::Hash, QString()}); continue; }
        if (c == u'.' && !s.hasPoint) { s.hasPoint = true; dst = &s.fracTokens; continue; }
        // In the integer part a comma only switches grouping on, wherever it stands; after the
        // point it is an ordinary literal, as is a second '.'.
        if (c == u',' && dst == &s.intTokens) { s.grouping = true; continue; }
        if (c == u'%') s.percent = true;
        literal(QString(c));
    }
    return s;
}

QString group(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A dot goes in where the digits left are a multiple of three: "1234567" gets one before k
        // = 1 (6 left) and one before k = 4 (3 left).
        if (k > 0 && (n - k) % 3 == 0) out += kGroup;
        out += digits[k];
    }
    return out;
}

// Formats |d| (already rounded to the section's decimals) through the section.
QString applySection(const Section &s, const Dec &d)
{
    // Integer part.
    int placeholders = 0, zerosFromFirst = -1;
    for (const Token &t : s.intTokens) {
        if (t.kind == Token::Literal) continue;
        if (t.kind == Token::Zero && zerosFromFirst < 0) zerosFromFirst = placeholders;
        ++placeholders;
    }
    // Every place from the first '0' to the point must show a digit: "#,##0" needs 1, "0##" needs
    // 3.
    const int minDigits = zerosFromFirst < 0 ? 0 : placeholders - zerosFromFirst;
    QString intText;
    if (s.grouping || placeholders == 0) {
        QString digits = d.i;
        if (digits.size() < minDigits) digits.prepend(QString(minDigits - digits.size(), u'0'));
        if (s.grouping) digits = group(digits);
        // Literals before the first placeholder go in front, the others after.
        QString before, after;
        bool seen = false;
        for (const Token &t : s.intTokens) {
            if (t.kind != Token::Literal) { seen = true; continue; }
            (seen ? after : before) += t.text;
        }
        // Without integer places the integer digits still show (",5" for 0,5).
        intText = before + digits + after;
    } else {
        // Positional fill from the right; extra digits go with the first place.
        QString digits = d.i;
        // `next` counts the digits not yet placed. 12345 through "00-00" places 5, 4, the dash and
        // 3, then the first place takes the remaining 12: "123-45".
        qsizetype next = digits.size();
        int placesLeft = placeholders;
        // The pieces from the right, joined in reverse.
        QVarLengthArray<QString, 16> parts;
        for (qsizetype k = s.intTokens.size() - 1; k >= 0; --k) {
            const Token &t = s.intTokens[k];
            if (t.kind == Token::Literal) { parts.append(t.text); continue; }
            --placesLeft;
            QString piece;
            if (placesLeft == 0) { piece = digits.left(next); next = 0; }
            else if (next > 0) { piece = digits.mid(next - 1, 1); --next; }
            // Position from the right, counted from 1, so a '#' after a '0' is padded too: 5
            // through "0##" gives "005".
            const bool zeroPlace = placeholders - placesLeft <= minDigits;
            if (piece.isEmpty() && t.kind == Token::Zero) piece = QStringLiteral("0");
            if (piece.isEmpty() && zeroPlace && t.kind == Token::Hash) piece = QStringLiteral("0");
            parts.append(piece);
        }
        qsizetype lunghezza = 0;
        for (const QString &p : parts) lunghezza += p.size();
        intText.reserve(lunghezza);
        for (qsizetype k = parts.size() - 1; k >= 0; --k) intText += parts[k];
    }

    // Fraction part.
    QString fracText;
    const int places = s.decimals();
    int lastShown = -1; // index of the last decimal place that must be shown
    for (int k = 0, idx = 0; k < s.fracTokens.size(); ++k) {
        const Token &t = s.fracTokens[k];
        if (t.kind == Token::Literal) continue;
        // A '0' place always shows, a '#' only for a digit other than zero: with "0.0##", 1,5
        // stays "1,5" and 1,005 shows all three places.
        if (t.kind == Token::Zero || (idx < d.f.size() && d.f[idx] != u'0')) lastShown = idx;
        ++idx;
    }
    // A '#' place keeps a zero when a later place shows a digit.
    int idx = 0;
    for (const Token &t : s.fracTokens) {
        if (t.kind == Token::Literal) { fracText += t.text; continue; }
        if (idx <= lastShown) fracText += idx < d.f.size() ? d.f[idx] : QChar(u'0');
        ++idx;
    }
    Q_UNUSED(places);
    // No shown decimals means no comma either: 3 through "0.##" gives "3". Literals of the
    // fraction part still appear.
    if (s.hasPoint && lastShown >= 0)
        return intText + kDecimal + fracText;
    return intText + fracText;
}

// A pattern split into its sections and parsed once: the declaration file and the
// printouts format the same few patterns hundreds of thousands of times.
struct PatternParsed {
    // May exceed 3; sections after the third are counted but not parsed.
    int count = 0;                 // sections in the pattern
    bool nonEmpty[3] = {false, false, false};
    Section s[3];
};

// The reference points into this thread's cache and holds only until the next call, which may
// clear the table or make it grow. formatDec makes no second call while it uses one.
const PatternParsed &parsedPattern(const QString &pattern)
{
    thread_local QHash<QString, PatternParsed> cache;
    const auto it = cache.constFind(pattern);
    if (it != cache.constEnd()) return *it;
    // Keeps the table from growing without end; after a clear, patterns are parsed again as they
    // come up.
    if (cache.size() > 512) cache.clear();
    PatternParsed p;
    const QStringList raw = splitSections(pattern);
    p.count = int(raw.size());
    for (int i = 0; i < 3 && i < p.count; ++i) {
        p.nonEmpty[i] = !raw[i].isEmpty();
        p.s[i] = parseSection(raw[i]);
    }
    return *cache.insert(pattern, p);
}

// Picks the section by the sign left after rounding to the first section's decimals, so -0,001
// through "0.00" counts as zero and shows "0,00".
QString formatDec(Dec value, const QString &pattern, Rounding rounding)
{
    const bool halfEven = rounding == Rounding::HalfEven;
    if (pattern.isEmpty()) {
        // General number: every significant decimal, no groups.
        Dec r = value;
        qubdec::normalize(r);
        QString t = (r.i.isEmpty() ? QStringLiteral("0") : r.i);
        if (!r.f.isEmpty()) t += kDecimal + r.f;
        return (r.neg ? QStringLiteral("-") : QString()) + t;
    }
    const PatternParsed &pp = parsedPattern(pattern);
    const Section &first = pp.s[0];
    // '%' multiplies by 100 before rounding: 0,125 through "0.0%" gives "12,5%".
    Dec v = first.percent ? qubdec::shiftLeft(value, 2) : value;
    Dec r = qubdec::round(v, first.decimals(), halfEven);
    if (qubdec::isZero(r)) {
        if (pp.count >= 3 && pp.nonEmpty[2]) {
            const Section &z = pp.s[2];
            Dec zero;
            return applySection(z, qubdec::round(zero, z.decimals(), halfEven));
        }
        r.neg = false;
        return applySection(first, r);
    }
    if (!r.neg)
        return applySection(first, r);
    // The negative section starts again from the unrounded value with its own decimals and
    // percent, and gets no automatic minus: -3,456 through "0.00;(0.00)" gives "(3,46)".
    if (pp.count >= 2 && pp.nonEmpty[1]) {
        const Section &n = pp.s[1];
        Dec a = n.percent ? qubdec::shiftLeft(value, 2) : value;
        a.neg = false;
        return applySection(n, qubdec::round(a, n.decimals(), halfEven));
    }
    r.neg = false;
    return QStringLiteral("-") + applySection(first, r);
}

QString fixedDec(Dec value, int decimals, bool grouping, Rounding rounding)
{
    if (decimals < 0) decimals = 0;
    Dec r = qubdec::round(value, decimals, rounding == Rounding::HalfEven);
    QString i = r.i.isEmpty() ? QStringLiteral("0") : r.i;
    if (grouping) i = group(i);
    QString t = (r.neg ? QStringLiteral("-") : QString()) + i;
    // r.f is appended as it is: this counts on qubdec::round returning exactly `decimals` digits.
    if (decimals > 0) t += kDecimal + r.f;
    return t;
}

// Strict Italian number syntax -> sign, integer digits, fraction digits.
bool scanNumber(const QString &text, bool allowGrouping, Dec *out)
{
    const QString t = text.trimmed();
    qsizetype k = 0;
    Dec d;
    if (k < t.size() && (t[k] == u'-' || t[k] == u'+')) { d.neg = t[k] == u'-'; ++k; }
    const qsizetype comma = t.indexOf(kDecimal, k);
    if (comma >= 0 && t.indexOf(kDecimal, comma + 1) >= 0) return false;
    const QString intPart = comma < 0 ? t.mid(k) : t.mid(k, comma - k);
    const QString fracPart = comma < 0 ? QString() : t.mid(comma + 1);
    for (QChar c : fracPart) if (c < u'0' || c > u'9') return false;
    if (intPart.contains(kGroup)) {
        if (!allowGrouping) return false;
        const QStringList groups = intPart.split(kGroup);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const QString &gr = groups[g];
            // The first group has one to three digits, the rest exactly three: "1.234" is
            // accepted, while "1.5" is refused rather than read as 15.
            if (g == 0 ? (gr.isEmpty() || gr.size() > 3) : gr.size() != 3) return false;
        }
    }
    QString digits = intPart;
    digits.remove(kGroup);
    for (QChar c : digits) if (c < u'0' || c > u'9') return false;
    // One side may be empty, so ",5" and "5," pass; a lone sign, a lone comma or blank text does
    // not.
    if (digits.isEmpty() && fracPart.isEmpty()) return false;
    d.i = digits;
    d.f = fracPart;
    qubdec::normalize(d);
    *out = d;
    return true;
}

// |d| as an integer count of 10^-decimals, or false beyond `limit`.
bool toScaled(const Dec &d, int decimals, bool halfEven, unsigned long long limit,
              unsigned long long *out)
{
    const Dec r = qubdec::round(d, decimals, halfEven);
    // With exactly `decimals` fraction digits the joined text is the scaled integer: 12,5 at 4
    // decimals gives "125000".
    const QString all = r.i + r.f;
    unsigned long long n = 0;
    for (QChar c : all) {
        const unsigned digit = c.unicode() - '0';
        // Checked before multiplying, so n never wraps. With limit 2147483647 and n = 214748364, a
        // 7 passes and an 8 is refused. `limit` must be at least 9 for the subtraction to hold.
        if (n > (limit - digit) / 10) return false;
        n = n * 10 + digit;
    }
    *out = n;
    return true;
}

const char16_t *const kMonths[12] = {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio",
                                     u"giugno", u"luglio", u"agosto", u"settembre",
                                     u"ottobre", u"novembre", u"dicembre"};
// Monday first, matching QDate::dayOfWeek, where 1 is Monday.
const char16_t *const kDays[7] = {u"lunedì", u"martedì", u"mercoledì", u"giovedì",
                                  u"venerdì", u"sabato", u"domenica"};

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

QString format(double value, const QString &pattern, Rounding rounding)
{
    return formatDec(qubdec::fromDouble(value), pattern, rounding);
}

QString format(Currency value, const QString &pattern, Rounding rounding)
{
    return formatDec(qubdec::fromCurrency(value), pattern, rounding);
}

QString fixed(double value, int decimals, bool grouping, Rounding rounding)
{
    return fixedDec(qubdec::fromDouble(value), decimals, grouping, rounding);
}

QString fixed(Currency value, int decimals, bool grouping, Rounding rounding)
{
    if (decimals < 0) decimals = 0;
    // The fixed point's four decimals in whole numbers: the magnitude rounded to
    // `decimals` places (at most four; more are zeros), then written digit by digit.
    const int d = std::min(decimals, 4);
    // Negated as unsigned, so the lowest raw value keeps its magnitude without signed overflow.
    unsigned long long mag = value.raw < 0 ? 0ULL - (unsigned long long)value.raw : (unsigned long long)value.raw;
    unsigned long long passo = 1;
    for (int k = d; k < 4; ++k) passo *= 10;
    unsigned long long q = mag / passo;
    const unsigned long long resto = mag % passo;
    // Raw 123450 (12,345) at two decimals gives q = 1234 and a remainder of exactly half: HalfEven
    // stays at 1234, any other mode goes to 1235. At four decimals passo is 1 and half of it is 0,
    // so without this test an exact odd q would be raised.
    if (passo > 1) {
        const unsigned long long meta = passo / 2;
        if (resto > meta || (resto == meta && (rounding != Rounding::HalfEven || (q & 1)))) ++q;
    }
    unsigned long long scala = 1;
    for (int k = 0; k < d; ++k) scala *= 10;
    // Split after rounding so a carry reaches the integer part: raw 99960 at two decimals rounds
    // to 1000, giving 10 and 0.
    const unsigned long long intera = q / scala, frazione = q % scala;
    char cifre[40];
    int n = 0;
    unsigned long long x = intera;
    do {
        cifre[n++] = char('0' + x % 10);
        x /= 10;
    } while (x);
    QString t;
    t.reserve(n + n / 3 + decimals + 2);
    // q is tested too, so raw -40 at two decimals shows "0,00" without a minus.
    if (value.raw < 0 && q != 0) t += QLatin1Char('-');
    for (int k = n - 1; k >= 0; --k) {
        t += QLatin1Char(cifre[k]);
        if (grouping && k > 0 && k % 3 == 0) t += kGroup;
    }
    if (decimals > 0) {
        t += kDecimal;
        // Starts at the highest fraction digit, so leading zeros stay: frazione 5 with scala 100
        // gives "05".
        unsigned long long p = scala / 10;
        for (int k = 0; k < d; ++k, p /= 10) t += QLatin1Char(char('0' + (frazione / p) % 10));
        for (int k = d; k < decimals; ++k) t += QLatin1Char('0');
    }
    return t;
}

// Position 0 shows no symbol, 1 puts it in front just as given, including its own blanks, and any
// other value puts it behind, trimmed, after one blank.
QString withCurrencySymbol(const QString &number, const QString &symbol, int position)
{
    if (symbol.isEmpty() || position == 0) return number;
    if (position == 1) return symbol + number;
    return number + QLatin1Char(' ') + symbol.trimmed();
}

QString money(Currency value, int position, const QString &symbol)
{
    return withCurrencySymbol(fixed(value, 2, true), symbol, position);
}

std::optional<double> parseNumber(const QString &text, bool allowGrouping)
{
    Dec d;
    if (!scanNumber(text, allowGrouping, &d)) return std::nullopt;
    return qubdec::toDouble(d);
}

std::optional<Currency> parseCurrency(const QString &text, bool allowGrouping)
{
    Dec d;
    if (!scanNumber(text, allowGrouping, &d)) return std::nullopt;
    unsigned long long n = 0;
    const unsigned long long limit = d.neg ? 9223372036854775808ULL : 9223372036854775807ULL;
    // Decimals past the fourth round half to even: "0,00005" gives 0 and "0,00015" gives raw 2.
    if (!toScaled(d, 4, true, limit, &n)) return std::nullopt;
    return Currency::fromRaw(d.neg ? int64_t(0ULL - n) : int64_t(n));
}

std::optional<qint32> parseInt(const QString &text, bool allowGrouping)
{
    Dec d;
    if (!scanNumber(text, allowGrouping, &d)) return std::nullopt;
    unsigned long long n = 0;
    const unsigned long long limit = d.neg ? 2147483648ULL : 2147483647ULL;
    // A fraction is rounded, not refused: "2,5" gives 2 and "3,5" gives 4.
    if (!toScaled(d, 0, true, limit, &n)) return std::nullopt;
    // Goes through long long because 2147483648 does not fit in a qint32 before it is negated.
    return d.neg ? qint32(-(long long)n) : qint32(n);
}

QString formatDate(const QDate &date)
{
    if (!date.isValid()) return QString();
    return two(date.day()) + u'/' + two(date.month()) + u'/'
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    QChar sep;
    // The first separator found splits the text, so mixed ones such as "1/2-2024" do not give
    // three parts and are refused.
    for (QChar c : t)
        if (c == u'/' || c == u'-' || c == u'.') { sep = c; break; }
    if (sep.isNull()) return QDate();
    const QStringList parts = t.split(sep);
    if (parts.size() != 3) return QDate();
    int v[3];
    int len[3];
    for (int k = 0; k < 3; ++k) {
        const QString p = parts[k].trimmed();
        if (p.isEmpty()) return QDate();
        for (QChar c : p) if (c < u'0' || c > u'9') return QDate();
        v[k] = p.toInt();
        len[k] = int(p.size());
    }
    if (len[0] > 2 || len[1] > 2) return QDate();
    int year = v[2];
    // Two-digit years run from 1930 to 2029: 29 gives 2029 and 30 gives 1930. Three digits are
    // refused.
    if (len[2] == 2) year += year < 30 ? 2000 : 1900;
    else if (len[2] != 4) return QDate();
    if (year < primoAnnoDelleDate || year > ultimoAnnoDelleDate) return QDate();
    const QDate d(year, v[1], v[0]);
    return d.isValid() ? d : QDate();
}

QString monthName(int month, bool abbreviated)
{
    if (month < 1 || month > 12) return QString();
    const QString n = QString::fromUtf16(kMonths[month - 1]);
    return abbreviated ? n.left(3) : n;
}

QString dayName(int dayOfWeek, bool abbreviated)
{
    if (dayOfWeek < 1 || dayOfWeek > 7) return QString();
    const QString n = QString::fromUtf16(kDays[dayOfWeek - 1]);
    return abbreviated ? n.left(3) : n;
}

// 0 gives "05/05/2025", 2 gives "lunedì 5 maggio 2025", and any other value gives "05-mag-2025".
QString formatDateNamed(const QDate &date, int dateFormat)
{
    if (!date.isValid()) return QString();
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    if (dateFormat == 0) return formatDate(date);
    if (dateFormat == 2)
        return dayName(date.dayOfWeek()) + u' ' + QString::number(date.day()) + u' '
               + monthName(date.month()) + u' ' + year;
    return two(date.day()) + u'-' + monthName(date.month(), true) + u'-' + year;
}

QString formatDateTime(const QDateTime &dt, const QString &p)
{
    if (!dt.isValid()) return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // Separators leave it set and every other field clears it, so the "mm" of "hh:mm" means
    // minutes.
    bool afterHour = false; // the last field was an hour: "m" means minutes
    auto run = [&](qsizetype k, QChar c) {
        qsizetype n = 0;
        while (k + n < p.size() && p[k + n].toLower() == c) ++n;
        return n;
    };
    // Looks past separators for the next field letter: in "mm:ss" it meets 's', so "mm" means
    // minutes even with no hour before; in "mm/yyyy" it meets 'y' and "mm" is the month.
    auto secondsFollow = [&](qsizetype k) {
        for (qsizetype j = k; j < p.size(); ++j) {
            const QChar c = p[j].toLower();
            if (c == u's') return true;
            if (c == u'd' || c == u'y' || c == u'h' || c == u'n' || c == u'm') return false;
        }
        return false;
    };
    for (qsizetype k = 0; k < p.size();) {
        const QChar c = p[k].toLower();
        if (p[k] == u'\\' && k + 1 < p.size()) { out += p[k + 1]; k += 2; continue; }
        if (p[k] == u'"') {
            const qsizetype end = p.indexOf(u'"', k + 1);
            out += end < 0 ? p.mid(k + 1) : p.mid(k + 1, end - k - 1);
            k = end < 0 ? p.size() : end + 1;
            continue;
        }
        const qsizetype n = run(k, c);
        if (c == u'd') {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += dayName(d.dayOfWeek(), true);
            else out += dayName(d.dayOfWeek());
            afterHour = false;
        } else if (c == u'y') {
            if (n <= 2) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            afterHour = false;
        } else if (c == u'h') {
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
        } else if (c == u'n' || (c == u'm' && n <= 2 && (afterHour || secondsFollow(k + n)))) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (c == u'm') {
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += monthName(d.month(), true);
            else out += monthName(d.month());
            afterHour = false;
        } else if (c == u's') {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
        } else {
            out += p.mid(k, n);
        }
        k += n;
    }
    return out;
}

// '@' shows a character or a blank, '&' a character or nothing, and a '!' anywhere fills from the
// left instead of the right. "1234" through "@@@-@@" gives " 12-34", and with '!' gives "123-4 ".
QString formatTextMask(const QString &text, const QString &mask)
{
    const bool leftFill = mask.contains(u'!');
    QString m = mask;
    m.remove(u'!');
    int places = 0;
    for (QChar c : m) if (c == u'@' || c == u'&') ++places;
    QString out;
    if (leftFill) {
        qsizetype next = 0;
        for (QChar c : m) {
            if (c == u'@' || c == u'&') {
                if (next < text.size()) out += text[next++];
                else if (c == u'@') out += u' ';
            } else {
                out += c;
            }
        }
        // Text beyond the places is not dropped: here it follows the mask, in the other branch it
        // goes in front. "1234567" through "@@@-@@" gives "123-4567" here and "12345-67" there.
        out += text.mid(next);
    } else {
        qsizetype next = text.size();
        QString rev;
        for (qsizetype k = m.size() - 1; k >= 0; --k) {
            const QChar c = m[k];
            if (c == u'@' || c == u'&') {
                if (next > 0) rev.prepend(text[--next]);
                else if (c == u'@') rev.prepend(u' ');
            } else {
                rev.prepend(c);
            }
        }
        out = text.left(next) + rev;
    }
    Q_UNUSED(places);
    return out;
}

} // namespace itfmt
