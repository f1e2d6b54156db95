// Built-in advance widths of the TrueType fonts the PDF writer can declare.
// The tables are generated once by tools/gen_pdf_font_widths.py and committed.
#pragma once

#include <array>

namespace qubpdf {

// Codes 32..255 of Windows-1252.
extern const std::array<int, 224> kTimesNewRomanRegular;
extern const std::array<int, 224> kTimesNewRomanBold;
extern const std::array<int, 224> kTimesNewRomanItalic;
extern const std::array<int, 224> kTimesNewRomanBoldItalic;
extern const std::array<int, 224> kArialRegular;   // also Arial italic
extern const std::array<int, 224> kArialBold;      // also Arial bold italic
// Codes 30..255 in the Symbol font's own order, one table for every style.
extern const std::array<int, 226> kSymbol;

} // namespace qubpdf
