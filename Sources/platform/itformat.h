#pragma once
// Fixed Italian formatting and parsing of numbers, money and dates.
// Never depends on the machine's locale: decimal separator ",", group
// separator ".", dates "dd/mm/yyyy", Italian month and day names.
#include "currency.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace itfmt {

enum class Rounding {
    HalfAwayFromZero, // what Visual Basic's Format$ does: 2,5 -> 3, -2,5 -> -3
    HalfEven          // what CLng/CInt/Round do: 2,5 -> 2, 3,5 -> 4
};

// Number through a Format$-style pattern, with Italian separators:
//   "0"  a digit always shown          "#"  a digit shown only when significant
//   ","  between digit places: group the integer part by thousands with "."
//   "."  the decimal separator, shown as ","
//   "%"  multiplies by 100 and shows "%"
//   "\x" or "..." literal text; any other character is shown as written.
// Up to three sections separated by ';': positive;negative;zero. With one
// section a negative value gets a leading "-"; the negative section is shown
// without a sign of its own; an empty section means the first one. The value
// is rounded to the decimal places of the pattern before anything else (so
// 0,004 with "0.00" counts as zero and shows "0,00", never "-0,00").
// A double is first taken at 15 significant digits, as Visual Basic does, so
// 1,005 with "0.00" gives "1,01".
// Examples: format(1234.5, "#,##0.000") == "1.234,500"; format(7, "00") == "07";
// format(-1234.5, "#,##0") == "-1.235"; format(0, "#,###") == "";
// format(12.25, "0000000.000") == "0000012,250".
QString format(double value, const QString &pattern,
               Rounding rounding = Rounding::HalfAwayFromZero);
// The same for an exact fixed-point value (no binary noise).
QString format(Currency value, const QString &pattern,
               Rounding rounding = Rounding::HalfAwayFromZero);

// `decimals` decimal places, with or without the "." groups:
// fixed(1234.5, 2) == "1.234,50"; fixed(1234.5, 2, false) == "1234,50";
// fixed(2.5, 0) == "3" (Rounding::HalfEven gives "2").
QString fixed(double value, int decimals, bool grouping = true,
              Rounding rounding = Rounding::HalfAwayFromZero);
QString fixed(Currency value, int decimals, bool grouping = true,
              Rounding rounding = Rounding::HalfAwayFromZero);

// Places a currency symbol around an already formatted number.
// position 0: no symbol; 1: before ("€ " + "1.234,50" -> "€ 1.234,50");
// any other value: after, separated by one blank ("1.234,50 €").
// An empty symbol adds nothing.
inline const QString euroSymbol = QStringLiteral("€ ");
QString withCurrencySymbol(const QString &number, const QString &symbol = euroSymbol,
                           int position = 1);
// Money with 2 decimals and groups: money(1234.5) == "€ 1.234,50".
QString money(Currency value, int position = 1, const QString &symbol = euroSymbol);

// Strict reading of a typed number. Accepts surrounding blanks, one leading
// "-" or "+", digits, at most one "," as decimal separator (digits needed on
// at least one side: ",5" and "5," are read), and "." group separators only
// in their proper places (every group after the first exactly 3 digits,
// before the decimal comma): "1234,5", "1.234,5", "-3", "1.234.567".
// Rejects "", "-", "1,2,3", "12a", "1.23", "1..234", "1 234", "1.234.", "1e3".
// With allowGrouping false any "." is rejected.
std::optional<double> parseNumber(const QString &text, bool allowGrouping = true);
// The same syntax read exactly into 4 decimals; more decimals are rounded
// half to even (as the Currency conversion does). Out of range -> nullopt.
std::optional<Currency> parseCurrency(const QString &text, bool allowGrouping = true);
// The same syntax read as a 32-bit integer, rounded half to even as CLng
// does ("2,5" -> 2, "3,5" -> 4). Out of range -> nullopt.
std::optional<qint32> parseInt(const QString &text, bool allowGrouping = true);

// Dates. formatDate gives "dd/mm/yyyy" (10/03/2025); an invalid date gives "".
QString formatDate(const QDate &date);
// Reads day/month/year separated by "/" (also "-" or "."), with blanks allowed
// around the parts (so the typing mask "  /  /    " left half filled is read
// as well as possible). Day and month take 1 or 2 digits. The year takes 4
// digits, or 2 digits read as 2000-2029 for 00-29 and 1930-1999 for 30-99
// (the Windows rule). Returns an invalid QDate for anything else: a missing
// part, a 1- or 3-digit year, a year outside the program's days (below), extra
// text, or a day that does not exist in that month (31/02/2025, 29/02/2025).
QDate parseDate(const QString &text);
// The years of the days the program reads, shows and writes (typed in a window, stored, carried
// by the declaration file): from 0100 to 9999. A 4-digit year before them is none of its days
// (parseDate refuses it; a stored or imported one is told as outside the period).
constexpr int primoAnnoDelleDate = 100;
constexpr int ultimoAnnoDelleDate = 9999;
// The three date forms of the entry field: 0 short "10/12/2025",
// 1 medium "10-dic-2025", 2 long "mercoledì 10 dicembre 2025"; any other
// value counts as 1. Invalid date: "".
QString formatDateNamed(const QDate &date, int dateFormat);
// Date and time through a Visual Basic date pattern: d dd ddd dddd, m mm mmm
// mmmm (month; after h or hh, and before s or ss, "m"/"mm" are minutes),
// yy yyyy, h hh, n nn (minutes), s ss; "\x" and "..." literal; other
// characters as written. "dd/mm/yyyy hh:nn" -> "10/12/2025 09:05";
// "yymmddhhnnss" -> "251210090500". Invalid: "".
QString formatDateTime(const QDateTime &dt, const QString &vbPattern);

// Italian month and day names (1-based month, Qt day of week 1 = Monday).
QString monthName(int month, bool abbreviated = false);
QString dayName(int dayOfWeek, bool abbreviated = false);

// Format$ of a text through a mask of "@" (a character, or a blank when the
// text has none left) and "&" (a character, or nothing); other characters are
// shown as written. The text fills the places from the right, or from the
// left when the mask contains "!". Characters beyond the places are kept:
// in front with right fill, at the end with left fill.
// formatTextMask("123456", "!@@.@@.@@") == "12.34.56".
QString formatTextMask(const QString &text, const QString &mask);

} // namespace itfmt
