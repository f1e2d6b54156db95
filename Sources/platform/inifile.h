#pragma once
// Reader and writer of Windows initialization files (the settings file).
//
// File format: a line "[Name]" starts a section; a line "key=value" inside a
// section holds a key. Lines that are neither (comments starting with ';',
// blank lines, text without '=') are ignored when reading and kept untouched
// when writing. Text on disk is Windows-1252; lines may end in CRLF, LF or CR
// when read, and the lines this code writes end in CRLF.
//
// Matching: section names and keys are compared without regard to case and
// without their surrounding blanks ("[PATH]" and "Path" are one section).
// When a section or key appears twice, the first one counts.
//
// No cache: every call reads the file again.
#include <QString>

// Value of `key` in `section`, trimmed of surrounding blanks. A value enclosed
// in a matching pair of double or single quotes loses the quotes (as Windows
// does). A key present with an empty value gives "" (not `def`). A missing
// file, section or key gives `def`. Values are not cut to any length.
QString iniRead(const QString &file, const QString &section, const QString &key,
                const QString &def = QString());

// The decimal number at the start of the value (an optional '-' or '+', then
// digits). 0 when the file or key is missing or the value does not start with
// a number. A number beyond the 32-bit range is clamped to INT_MIN/INT_MAX.
int iniReadInt(const QString &file, const QString &section, const QString &key);

// Writes key=value into the section, creating the file, the section (appended
// at the end of the file) or the key (after the last non-blank line of its
// section) when missing. An existing key keeps its spelling and position; only
// its line is rewritten. Every other line is kept byte for byte. Line breaks in
// `value` become blanks (they would split the line). The file is replaced
// atomically (temporary file + rename), so a crash never leaves half a file.
// Returns false when the file cannot be written, or when section or key is
// empty or holds characters that cannot be stored ('[', ']', '=', line breaks).
bool iniWrite(const QString &file, const QString &section, const QString &key,
              const QString &value);
