#pragma once
// The date and number formats the program works with, as the home page's
// formats check compares them with the Italian ones. The values are read from
// the program's own formatting (itformat.h: fixed Italian rules), never from
// the operating system: the machine's regional settings change nothing the
// program shows, parses or writes, so they are not the program's concern.
#include <QString>

struct RegionalFormats {
    QString shortDate;          // Windows notation: "dd/MM/yyyy"
    QString dateSeparator;      // "/"
    QString decimal;            // ","
    QString thousands;          // "."
    QString currencyDecimal;    // ","
    QString currencyThousands;  // "."
    bool operator==(const RegionalFormats &) const = default;
};

// The formats the program uses for entry, display and files, read back from
// samples formatted by itformat.h (3 February 2001, 1234,5 and 1234,50 as
// money). When a test override is set, that is returned instead.
RegionalFormats readRegionalFormats();

// The six values from three samples as a formatter writes them: the date
// 3 February 2001 (e.g. "03/02/2001" -> "dd/MM/yyyy" and "/"; "3.2.2001" ->
// "d.M.yyyy" and "."; "2001-02-03" -> "yyyy-MM-dd" and "-"), the number
// 1234,5 with one decimal and groups ("1.234,5" -> "," and "."), and the
// amount 1234,50 with two decimals and groups, without symbol ("1,234.50" ->
// "." and ","). A sample that does not have the expected digits gives empty
// values, which the check reports.
RegionalFormats regionalFormatsFromSamples(const QString &date, const QString &number,
                                           const QString &money);

// Tests: readRegionalFormats() returns `formats` until clearRegionalFormatsOverride().
void setRegionalFormatsOverride(const RegionalFormats &formats);
void clearRegionalFormatsOverride();

// The Italian formats the program expects.
RegionalFormats italianRegionalFormats();
