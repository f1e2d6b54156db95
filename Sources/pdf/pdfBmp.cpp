/*
 * Loads a whole bitmap file into memory, checks its header, palette and pixel extent against the
 * file size, and only then copies the rows into a BmpImage. The two little-endian readers do no
 * bounds check of their own, so the size test has to come before the header fields are read. In
 * grey mode palette entries and 24-bit pixels both go through GreyLevel. The image is built in a
 * local and moved to the caller at the end, so a refused file leaves the caller's object as it
 * was.
 */
#include "pdfBmp.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace qubpdf {

namespace {

// Each byte is widened to 32 bits before its shift, so a high byte of 0x80 or more cannot run into
// the sign bit of an int. The bytes 36 00 00 00 (hex) give 54.
uint32_t u32(const std::vector<uint8_t>& d, std::size_t at)
{
    return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 | static_cast<uint32_t>(d[at + 2]) << 16
           | static_cast<uint32_t>(d[at + 3]) << 24;
}

uint16_t u16(const std::vector<uint8_t>& d, std::size_t at)
{
    return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

} // namespace

uint8_t GreyLevel(uint8_t red, uint8_t green, uint8_t blue)
{
    // The weights add up to 1.03, so bright colours exceed a byte: white gives 262.65, rounds to
    // 263 and is capped at 255 before the narrowing cast.
    double g = std::nearbyint(0.33 * red + 0.59 * green + 0.11 * blue);  // ties to even
    return static_cast<uint8_t>(g > 255 ? 255 : g);
}

bool ReadBMP(const std::string& fileName, int32_t ColorSpace, BmpImage& out)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    const uint64_t fileSize = file.size();
    if (fileSize < kFileHeader + kInfoHeader) return false;
    if (file[0] != 'B' || file[1] != 'M') return false;

    const uint64_t dataOffset = u32(file, 10);
    const uint32_t headerSize = u32(file, 14);
    const int32_t width = static_cast<int32_t>(u32(file, 18));
    const int32_t height = static_cast<int32_t>(u32(file, 22));
    const uint16_t planes = u16(file, 26);
    const uint16_t bitCount = u16(file, 28);
    const uint32_t compression = u32(file, 30);

    if (headerSize != kInfoHeader || planes != 1 || compression != 0) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
    if (width <= 0 || height <= 0) return false;

    const bool grey = ColorSpace != 0;
    // The palette size follows from the bit count alone: 4 bits mean 16 entries of 4 bytes, so the
    // palette ends at 14 + 40 + 64 = 118.
    const uint64_t paletteEntries = bitCount <= 8 ? (uint64_t{1} << bitCount) : 0;
    const uint64_t paletteEnd = kFileHeader + kInfoHeader + paletteEntries * 4;
    if (paletteEnd > fileSize) return false;

    // Each row fills a multiple of 4 bytes; all sizes in 64 bits, so nothing overflows.
    const uint64_t rowBits = static_cast<uint64_t>(width) * bitCount;
    // A width of 5 at 24 bits is 120 bits, which rounds up to 16 bytes, the last one being fill.
    const uint64_t rowLength = (rowBits + 31) / 32 * 4;
    const uint64_t pixelBytes = rowLength * static_cast<uint64_t>(height);
    // The offset is compared with the file size before the subtraction, which is unsigned and
    // would otherwise wrap to a huge value.
    if (dataOffset < paletteEnd || dataOffset > fileSize || pixelBytes > fileSize - dataOffset) return false;

    BmpImage img;
    img.width = width;
    img.height = height;
    img.bitCount = static_cast<uint8_t>(bitCount);

    for (uint64_t e = 0; e < paletteEntries; ++e) {
        const std::size_t at = static_cast<std::size_t>(kFileHeader + kInfoHeader + e * 4);
        const uint8_t b = file[at], g = file[at + 1], r = file[at + 2];
        if (grey) img.colorTable.push_back(GreyLevel(r, g, b));
        else img.colorTable.insert(img.colorTable.end(), {r, g, b});
    }

    const std::size_t w = static_cast<std::size_t>(width);
    if (bitCount <= 8) {
        // Whole bytes that hold pixels, without the row fill: 5 pixels at 4 bits need 3 of the 4
        // stored bytes.
        const std::size_t used = static_cast<std::size_t>((rowBits + 7) / 8);
        img.pixels.reserve(used * static_cast<std::size_t>(height));
        for (int32_t row = 0; row < height; ++row) {
            const std::size_t start = static_cast<std::size_t>(dataOffset + rowLength * static_cast<uint64_t>(row));
            img.pixels.insert(img.pixels.end(), file.begin() + static_cast<std::ptrdiff_t>(start),
                              file.begin() + static_cast<std::ptrdiff_t>(start + used));
        }
    } else {
        img.pixels.reserve(w * static_cast<std::size_t>(height) * (grey ? 1 : 3));
        for (int32_t row = 0; row < height; ++row) {
            const std::size_t start = static_cast<std::size_t>(dataOffset + rowLength * static_cast<uint64_t>(row));
            for (std::size_t x = 0; x < w; ++x) {
                // The file stores blue first; the order is turned to RGB here, as for the palette.
                const uint8_t b = file[start + 3 * x], g = file[start + 3 * x + 1], r = file[start + 3 * x + 2];
                if (grey) img.pixels.push_back(GreyLevel(r, g, b));
                else img.pixels.insert(img.pixels.end(), {r, g, b});
            }
        }
    }
    out = std::move(img);
    return true;
}

} // namespace qubpdf
