// Reader of uncompressed Windows bitmap files (1, 4, 8 and 24 bits per pixel,
// 40-byte information header, bottom-up rows) for the PDF writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qubpdf {

struct BmpImage {
    std::vector<uint8_t> pixels;      // rows bottom-up, no row fill; 24 bits as RGB (or one grey byte)
    std::vector<uint8_t> colorTable;  // 2^bitCount entries: RGB, or one grey byte each
    int32_t width = 0;
    int32_t height = 0;
    uint8_t bitCount = 0;
};

// The grey level of a colour: 0.33 R + 0.59 G + 0.11 B, to the nearest integer
// (halves to even), at most 255.
uint8_t GreyLevel(uint8_t red, uint8_t green, uint8_t blue);

// Reads `fileName`. ColorSpace 0 keeps colours, any other value turns them to grey.
// Returns false, producing nothing, for a missing file, a file that does not start
// with "BM", or any bitmap it cannot represent faithfully: another header size,
// compression, a bit count other than 1, 4, 8 or 24, a width or height of 0 or less
// (top-down bitmaps included), or a colour table or pixel rows that lie beyond the
// end of the file.
bool ReadBMP(const std::string& fileName, int32_t ColorSpace, BmpImage& out);

} // namespace qubpdf
