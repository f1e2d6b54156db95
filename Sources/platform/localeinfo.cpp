/*
 * Derives the program's date and number formats by reading back three samples from the itfmt
 * formatter, taking whatever stands between the known digits as separators. A sample that does not
 * match leaves its fields empty. An override kept in one function-local static wins over the
 * samples until it is cleared.
 */
#include "localeinfo.h"
#include "itformat.h"

#include <QRegularExpression>
#include <optional>

namespace {
std::optional<RegionalFormats> &overrideFormats()
{
    static std::optional<RegionalFormats> o;
    return o;
}

// The two separators of a sample "1<groups>234<decimal><fraction>".
bool splitNumber(const QString &sample, const QString &fraction, QString *groups, QString *decimal)
{
    // Because \D* also matches nothing, "1234,5" gives groups "" and decimal ",". The anchors
    // refuse a sample with a currency symbol, and the outputs then stay untouched.
    const QRegularExpression re(QStringLiteral("^1(\\D*)234(\\D*)%1$").arg(fraction));
    const QRegularExpressionMatch m = re.match(sample.trimmed());
    if (!m.hasMatch()) return false;
    *groups = m.captured(1);
    *decimal = m.captured(2);
    return true;
}
}

RegionalFormats regionalFormatsFromSamples(const QString &date, const QString &number,
                                           const QString &money)
{
    RegionalFormats r;
    // Date: every run of digits becomes its field (year 2001 or 01, month 2, day 3).
    QString pattern;
    bool ok = true;
    int years = 0, months = 0, days = 0;
    const QRegularExpression digits(QStringLiteral("\\d+"));
    qsizetype pos = 0;
    for (auto it = digits.globalMatch(date); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pattern += date.mid(pos, m.capturedStart() - pos);
        const QString run = m.captured();
        const int v = run.toInt();
        // The year is compared as text, month and day by value and length, so "002" is refused
        // although its value is 2.
        if (run == QLatin1String("2001")) { pattern += QStringLiteral("yyyy"); ++years; }
        else if (run == QLatin1String("01")) { pattern += QStringLiteral("yy"); ++years; }
        else if (v == 2 && run.size() <= 2) { pattern += run.size() == 2 ? QStringLiteral("MM") : QStringLiteral("M"); ++months; }
        else if (v == 3 && run.size() <= 2) { pattern += run.size() == 2 ? QStringLiteral("dd") : QStringLiteral("d"); ++days; }
        else ok = false;
        pos = m.capturedEnd();
    }
    pattern += date.mid(pos);
    // Each field must occur exactly once: "02/02/2001" counts two months and no day, so both date
    // values stay empty.
    if (ok && years == 1 && months == 1 && days == 1) {
        r.shortDate = pattern;
        // The separator: the first character between two date fields.
        const QString letters = QStringLiteral("dMy");
        bool inField = false;
        for (QChar c : pattern) {
            // Text before the first field is skipped; "dd/MM/yyyy" stops at the first "/".
            if (letters.contains(c)) { inField = true; continue; }
            if (inField) { r.dateSeparator = QString(c); break; }
        }
    }
    splitNumber(number, QStringLiteral("5"), &r.thousands, &r.decimal);
    splitNumber(money, QStringLiteral("50"), &r.currencyThousands, &r.currencyDecimal);
    return r;
}

RegionalFormats readRegionalFormats()
{
    if (overrideFormats()) return *overrideFormats();
    // Position 0 leaves out the symbol, which the anchored pattern would refuse. The samples are
    // "03/02/2001", "1.234,5" and "1.234,50".
    return regionalFormatsFromSamples(itfmt::formatDate(QDate(2001, 2, 3)),
                                      itfmt::fixed(1234.5, 1, true),
                                      itfmt::money(Currency::fromDouble(1234.5), 0));
}

void setRegionalFormatsOverride(const RegionalFormats &formats) { overrideFormats() = formats; }
void clearRegionalFormatsOverride() { overrideFormats().reset(); }

RegionalFormats italianRegionalFormats()
{
    // Written as constants, not through itfmt, so that comparing them with readRegionalFormats()
    // can reveal a difference.
    RegionalFormats r;
    r.shortDate = QStringLiteral("dd/MM/yyyy");
    r.dateSeparator = QStringLiteral("/");
    r.decimal = QStringLiteral(",");
    r.thousands = QStringLiteral(".");
    r.currencyDecimal = QStringLiteral(",");
    r.currencyThousands = QStringLiteral(".");
    return r;
}
