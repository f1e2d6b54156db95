// Text helpers of the PDF writer: numbers, literal strings, ASCII85, Windows-1252
// and the creation date. All independent of the machine's locale.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qubpdf {

// Writes v rounded to `decimals` places (halves to even) in plain decimal form:
// "." separator, no exponent, no trailing zeros, no point for whole values.
// The value is first taken to 7 significant digits, as a single-precision
// number holds no more.
std::string NumToStr(double v, int decimals = 3);

// Puts a backslash before every "\", "(" and ")".
std::string EscapeString(const std::string& text);

// ASCII base-85 with the "~>" end marker; a final group of four zero bytes is "z".
std::string ASCII85Encode(const std::vector<uint8_t>& bytes);
std::string ASCII85Encode(const std::string& bytes);

// Converts UTF-8 text to Windows-1252 bytes. Characters the code page cannot hold
// become "?"; bytes that are not valid UTF-8 are taken as Windows-1252 already.
std::string ToWin1252(const std::string& utf8);

// The local date and time of `t` as "D:yyyymmddhhmmss" followed by the real offset
// of the local zone from UTC at that moment, e.g. "+01'00'" or "-05'30'".
std::string PdfDate(std::time_t t);

// The stamp of a generated file name: the digits of the day of the month (no
// leading zero), hours, minutes and seconds (two digits each) and `digit`, read
// as one decimal number and written in upper-case hexadecimal.
std::string FileStamp(const std::tm& local, int digit);

} // namespace qubpdf
