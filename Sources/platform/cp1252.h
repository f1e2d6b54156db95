#pragma once
// Windows-1252 ("ANSI" code page of Italian Windows) codec. Qt 6 core has none.
//
// Decoding maps every one of the 256 bytes to one character, so any byte string
// survives fromCp1252 -> toCp1252 unchanged:
//   0x00-0x7F  ASCII
//   0x80-0x9F  the Windows row (0x80 "€", 0x91/0x92 "‘’", 0x93/0x94 "“”",
//              0x96/0x97 "–—", ...); the five bytes Windows leaves undefined
//              (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081, U+008D, U+008F,
//              U+0090, U+009D, as Windows does
//   0xA0-0xFF  Latin-1 (à è é ì ò ù ...)
// Encoding: a character with no byte (Chinese, emoji, U+0080 itself, ...)
// becomes '?'; a surrogate pair counts as one character, so it gives one '?'.
#include <QByteArray>
#include <QString>

QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);

// Single-character helpers. cp1252ToUnicode is defined for every byte;
// unicodeToCp1252 returns -1 for a character that has no byte.
char16_t cp1252ToUnicode(unsigned char byte);
int unicodeToCp1252(char32_t ch);
