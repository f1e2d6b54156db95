#pragma once
// Visual Basic semantics the program keeps exactly, and the one text
// comparison of the program.
#include <QString>
#include <cstdint>

namespace vb {

// Rounding to a whole number, halves to even (banker's rounding):
// CLng(2.5) == 2, CLng(3.5) == 4, CLng(-2.5) == -2. A value beyond the range
// (or NaN) saturates to the nearest limit (NaN gives 0) instead of raising
// the overflow error.
int32_t CLng(double v);
int16_t CInt(double v);
// Round(v, decimals): halves to even at `decimals` places (0 to 15):
// Round(2.5) == 2, Round(0.125, 2) == 0.12. The value is taken at 15
// significant digits first, so a decimal half stored inexactly in binary
// still counts as a half: Round(2.675, 2) == 2.68, Round(1.005, 2) == 1.0.
double Round(double v, int decimals = 0);
// Int: floor (Int(-2.5) == -3). Fix: truncation (Fix(-2.5) == -2).
double Int(double v);
double Fix(double v);

// Val: the number at the start of the text, in the point notation: blanks,
// tabs and line feeds are skipped anywhere; an optional sign; digits with at
// most one "."; an optional exponent ("E" or "D", optional sign, digits);
// reading stops at the first other character. "&H1F" and "&O17" read hex and
// octal. Val("  12.5kg") == 12.5, Val("1 2 3") == 123, Val("abc") == 0,
// Val("1,5") == 1.
double Val(const QString &text);

// Strict: surrounding blanks, an optional "-" or "+", digits and at most one
// decimal separator (`decimalSeparator`, Italian "," by default), at least
// one digit. No groups, no exponent. IsNumeric("-12,5") is true,
// IsNumeric("1.234") and IsNumeric("1,2,3") are false.
bool IsNumeric(const QString &text, QChar decimalSeparator = QLatin1Char(','));

// 1-based substrings, tolerant of positions and lengths past the end:
// Mid("abcdef", 3, 2) == "cd", Mid("abc", 5) == "", Mid("abc", 2, 99) == "bc".
// A start below 1 counts as 1; a negative length means "to the end".
QString Mid(const QString &s, int start, int length = -1);
QString Left(const QString &s, int n);   // n <= 0 gives ""
QString Right(const QString &s, int n);  // n <= 0 gives ""
int Len(const QString &s);
QString UCase(const QString &s);
QString LCase(const QString &s);
// Trim/LTrim/RTrim remove blanks (spaces only, as Visual Basic does; tabs and
// line breaks stay).
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
// 1-based position of `find` in `s` from `start`, 0 when absent.
// textCompare true compares through foldText (Option Compare Text).
int InStr(int start, const QString &s, const QString &find, bool textCompare = false);
// Upper-case hexadecimal without leading zeros; a negative number as its
// 8-digit two's complement: Hex(3706) == "E7A", Hex(-1) == "FFFFFFFF".
QString Hex(int32_t v);

} // namespace vb

// The program's text comparison (case-insensitive, Italian accents folded),
// used for sorting pick lists, matching typed text in combo boxes and, as the
// SQLite collation, for every text column that is compared or sorted.
//
// Folding, one character for one character (the length never changes):
// - the accented Latin letters lose their accent: à á â ã ä å -> a,
//   è é ê ë -> e, ì í î ï -> i, ò ó ô õ ö -> o, ù ú û ü -> u, ý ÿ -> y,
//   ç -> c, ñ -> n (and the same for the Latin Extended-A letters with one
//   base letter, e.g. š -> s);
// - then every letter is lower-cased (À -> a, È -> e, A -> a).
// Nothing else changes: digits, blanks and punctuation are compared as they
// are, and "æ", "ß", "ø" stay letters of their own.
QString foldText(const QString &s);
// <0, 0, >0 as the folded texts compare by UTF-16 code units. Equal when
// they differ only by case or accents ("CITTÀ" == "citta").
int compareText(const QString &a, const QString &b);
// Convenience for sorting: compareText(a, b) < 0.
inline bool lessText(const QString &a, const QString &b) { return compareText(a, b) < 0; }
