// Metrics of the four TrueType font families the PDF writer declares by name
// (Courier New, Times New Roman, Symbol, Arial) in their four styles.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qubpdf {

// The metrics of one font in one style.
struct FontEntry {
    std::string BaseFont;          // e.g. "CourierNew", "TimesNewRoman,Bold"
    uint8_t FirstChar = 0;         // 32, or 30 for Symbol
    uint8_t LastChar = 0;          // 255
    std::string Descriptor;        // "/Flags ... /AvgWidth n"
    std::array<int32_t, 256> Widths{};  // index = character code; only FirstChar..LastChar filled
    int32_t MissingWidth = 0;
};

// Options: 0 regular, 1 bold, 2 italic, 3 bold italic. Any other value throws
// std::out_of_range and fills nothing.
FontEntry FontCourierNew(int32_t Options);
FontEntry FontTimesNewRoman(int32_t Options);
FontEntry FontSymbol(int32_t Options);
FontEntry FontArial(int32_t Options);

// Chooses the family by a BaseFont already stripped of spaces and in upper case:
// "TIMESNEWROMAN", "COURIERNEW", "SYMBOL", anything else Arial.
FontEntry FontForFamily(const std::string& normalisedBaseFont, int32_t Options);

} // namespace qubpdf
