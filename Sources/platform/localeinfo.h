#pragma once
// The machine's regional formats, as the regional-settings check compares
// them with the Italian ones. Only that check uses these values: everything
// the program formats or parses follows fixed Italian rules (itformat.h).
#include <QString>
#include <QByteArray>

struct RegionalFormats {
    QString shortDate;          // Windows notation: "dd/MM/yyyy"
    QString dateSeparator;      // "/"
    QString decimal;            // ","
    QString thousands;          // "."
    QString currencyDecimal;    // ","
    QString currencyThousands;  // "."
    bool operator==(const RegionalFormats &) const = default;
};

// The formats of the user's locale. On Linux and other POSIX systems: the
// locale of the environment (LANG, LC_ALL, ...) read with setlocale(LC_ALL, "")
// for the time of the call only (the previous setting is restored), then
// nl_langinfo(D_FMT) and localeconv(). On Windows: the user's locale values.
// When a test override is set, that is returned instead.
RegionalFormats readRegionalFormats();

// Builds the formats from the raw POSIX values (what readRegionalFormats does
// with them): the date pattern is converted by posixDateToWindows and the
// date separator is the first character between two fields of the pattern
// ("" when none).
RegionalFormats regionalFormatsFromPosix(const QByteArray &dFmt, const QByteArray &decimalPoint,
                                         const QByteArray &thousandsSep,
                                         const QByteArray &monDecimalPoint,
                                         const QByteArray &monThousandsSep);

// "%d/%m/%Y" -> "dd/MM/yyyy", "%m/%d/%y" -> "MM/dd/yy", "%e.%m.%Y" -> "d.MM.yyyy",
// "%-d/%-m/%Y" -> "d/M/yyyy", "%F" -> "yyyy-MM-dd", "%D" -> "MM/dd/yy", %b/%B -> MMM/MMMM, %a/%A -> ddd/dddd;
// other conversions are dropped, other characters kept.
QString posixDateToWindows(const QByteArray &dFmt);

// Tests: readRegionalFormats() returns `formats` until clearRegionalFormatsOverride().
void setRegionalFormatsOverride(const RegionalFormats &formats);
void clearRegionalFormatsOverride();

// The Italian formats the program expects.
RegionalFormats italianRegionalFormats();
