#include "localeinfo.h"

#include <clocale>
#include <optional>
#if defined(Q_OS_WIN) || defined(_WIN32)
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace {
std::optional<RegionalFormats> &overrideFormats()
{
    static std::optional<RegionalFormats> o;
    return o;
}
}

QString posixDateToWindows(const QByteArray &dFmt)
{
    const QString f = QString::fromLocal8Bit(dFmt);
    QString out;
    for (qsizetype k = 0; k < f.size(); ++k) {
        if (f[k] != QLatin1Char('%') || k + 1 >= f.size()) { out += f[k]; continue; }
        QChar c = f[++k];
        bool noPad = false; // "%-d": no leading zero, Windows "d"
        // Skip the GNU flags and the E/O modifiers: %-d, %Ey, %Od ...
        while ((c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('0')
                || c == QLatin1Char('^') || c == QLatin1Char('#') || c == QLatin1Char('E')
                || c == QLatin1Char('O')) && k + 1 < f.size()) {
            noPad = noPad || c == QLatin1Char('-');
            c = f[++k];
        }
        switch (c.unicode()) {
        case 'd': out += QLatin1String(noPad ? "d" : "dd"); break;
        case 'e': out += QLatin1String("d"); break;
        case 'm': out += QLatin1String(noPad ? "M" : "MM"); break;
        case 'b': case 'h': out += QLatin1String("MMM"); break;
        case 'B': out += QLatin1String("MMMM"); break;
        case 'a': out += QLatin1String("ddd"); break;
        case 'A': out += QLatin1String("dddd"); break;
        case 'y': out += QLatin1String("yy"); break;
        case 'Y': out += QLatin1String("yyyy"); break;
        case 'C': out += QLatin1String("yy"); break;
        case 'D': out += QLatin1String("MM/dd/yy"); break;
        case 'F': out += QLatin1String("yyyy-MM-dd"); break;
        case '%': out += QLatin1Char('%'); break;
        default: break;
        }
    }
    return out;
}

RegionalFormats regionalFormatsFromPosix(const QByteArray &dFmt, const QByteArray &decimalPoint,
                                         const QByteArray &thousandsSep,
                                         const QByteArray &monDecimalPoint,
                                         const QByteArray &monThousandsSep)
{
    RegionalFormats r;
    r.shortDate = posixDateToWindows(dFmt);
    // The separator: the first character between two date fields.
    const QString letters = QStringLiteral("dMy");
    bool inField = false;
    for (QChar c : r.shortDate) {
        if (letters.contains(c)) { inField = true; continue; }
        if (inField) { r.dateSeparator = QString(c); break; }
    }
    r.decimal = QString::fromLocal8Bit(decimalPoint);
    r.thousands = QString::fromLocal8Bit(thousandsSep);
    r.currencyDecimal = QString::fromLocal8Bit(monDecimalPoint);
    r.currencyThousands = QString::fromLocal8Bit(monThousandsSep);
    return r;
}

RegionalFormats readRegionalFormats()
{
    if (overrideFormats()) return *overrideFormats();
#if defined(_WIN32)
    auto get = [](LCTYPE t) {
        wchar_t buf[256] = {};
        const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, t, buf, 256);
        return n > 0 ? QString::fromWCharArray(buf, n - 1) : QString();
    };
    RegionalFormats r;
    r.shortDate = get(LOCALE_SSHORTDATE);
    r.dateSeparator = get(LOCALE_SDATE);
    r.decimal = get(LOCALE_SDECIMAL);
    r.thousands = get(LOCALE_STHOUSAND);
    r.currencyDecimal = get(LOCALE_SMONDECIMALSEP);
    r.currencyThousands = get(LOCALE_SMONTHOUSANDSEP);
    return r;
#else
    // Switch to the environment's locale for this call only.
    const char *cur = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved = cur ? QByteArray(cur) : QByteArray("C");
    std::setlocale(LC_ALL, "");
    const QByteArray dFmt(nl_langinfo(D_FMT));
    const lconv *lc = std::localeconv();
    const QByteArray dp(lc->decimal_point), ts(lc->thousands_sep),
        mdp(lc->mon_decimal_point), mts(lc->mon_thousands_sep);
    std::setlocale(LC_ALL, saved.constData());
    return regionalFormatsFromPosix(dFmt, dp, ts, mdp, mts);
#endif
}

void setRegionalFormatsOverride(const RegionalFormats &formats) { overrideFormats() = formats; }
void clearRegionalFormatsOverride() { overrideFormats().reset(); }

RegionalFormats italianRegionalFormats()
{
    RegionalFormats r;
    r.shortDate = QStringLiteral("dd/MM/yyyy");
    r.dateSeparator = QStringLiteral("/");
    r.decimal = QStringLiteral(",");
    r.thousands = QStringLiteral(".");
    r.currencyDecimal = QStringLiteral(",");
    r.currencyThousands = QStringLiteral(".");
    return r;
}
