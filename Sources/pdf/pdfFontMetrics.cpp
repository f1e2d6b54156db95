/*
 * Builds a FontEntry for a family and style from constant tables. FontForFamily picks the family
 * function, which hands its descriptor rows and width table to makeEntry; that one selects the row
 * by style, formats the descriptor text and spreads the widths over an array indexed by character
 * code. The style number indexes several four-element arrays, so checkOptions has to run before
 * any of them is used. Nothing is cached: each call returns a new entry.
 */
#include "pdfFontMetrics.h"

#include "pdfFontWidths.h"

#include <stdexcept>

namespace qubpdf {

namespace {

struct DescriptorRow {
    int flags;
    // Left, bottom, right and top, the order in which a PDF rectangle is written.
    int bbox[4];
    int missingWidth;
    // Written twice by descriptorText, as /StemV and as /StemH.
    int stemV;
    int italicAngle;
    int capHeight;
    int xHeight;
    int ascent;
    int descent;
    int leading;
    int maxWidth;
    int avgWidth;
};

// Indexed by style: 0 regular, 1 bold, 2 italic, 3 bold italic.
constexpr DescriptorRow kCourierRows[4] = {
    {34, {-250, -300, 720, 1000}, 600, 109, 0, 833, 417, 833, -300, 133, 600, 600},
    {16418, {-250, -300, 720, 1000}, 600, 191, 0, 833, 417, 833, -300, 133, 600, 600},
    {98, {-250, -300, 720, 1000}, 600, 109, -11, 833, 417, 833, -300, 133, 600, 600},
    {16482, {-250, -300, 720, 1000}, 600, 191, -11, 833, 417, 833, -300, 133, 600, 600},
};
// As in the other families, the flags of a bold row are those of its upright or italic partner
// plus 16384, and italic adds 64: 34, 16418, 98, 16482.
constexpr DescriptorRow kTimesRows[4] = {
    {34, {-250, -216, 1200, 1000}, 333, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
    {16418, {-250, -216, 1201, 1000}, 333, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
    {98, {-250, -216, 1200, 1000}, 333, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
    {16482, {-250, -216, 1200, 1000}, 333, 131, -11, 891, 446, 891, -216, 149, 1000, 412},
};
constexpr DescriptorRow kSymbolRows[4] = {
    {6, {-250, -220, 1246, 1005}, 332, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
    {16390, {-250, -220, 1246, 1005}, 332, 191, 0, 1005, 503, 1005, -220, 225, 1038, 600},
    {70, {-250, -220, 1246, 1005}, 332, 109, -11, 1005, 503, 1005, -220, 225, 1038, 600},
    {16454, {-250, -220, 1246, 1005}, 332, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600},
};
constexpr DescriptorRow kArialRows[4] = {
    {32, {-250, -221, 1190, 1000}, 272, 80, 0, 905, 453, 905, -212, 150, 992, 441},
    {16416, {-250, -212, 1120, 1000}, 311, 153, 0, 905, 453, 905, -212, 150, 933, 479},
    {96, {-250, -212, 1134, 1000}, 259, 80, -11, 905, 453, 905, -212, 150, 945, 441},
    {16480, {-250, -212, 1120, 1000}, 311, 153, -11, 905, 453, 905, -212, 150, 933, 479},
};

// Same style order as the descriptor rows; the two must stay in step.
const char* const kSuffix[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

void checkOptions(int32_t Options)
{
    if (Options < 0 || Options > 3)
        throw std::out_of_range("font style out of range: " + std::to_string(Options));
}

std::string descriptorText(const DescriptorRow& r)
{
    auto n = [](int v) { return std::to_string(v); };
    return "/Flags " + n(r.flags) + " /FontBBox [" + n(r.bbox[0]) + " " + n(r.bbox[1]) + " " + n(r.bbox[2]) + " "
           + n(r.bbox[3]) + "] /MissingWidth " + n(r.missingWidth) + " /StemV " + n(r.stemV) + " /StemH "
           + n(r.stemV) + " /ItalicAngle " + n(r.italicAngle) + " /CapHeight " + n(r.capHeight) + " /XHeight "
           + n(r.xHeight) + " /Ascent " + n(r.ascent) + " /Descent " + n(r.descent) + " /Leading " + n(r.leading)
           + " /MaxWidth " + n(r.maxWidth) + " /AvgWidth " + n(r.avgWidth);
}

// N is the length of the width table and must equal 256 - firstChar: 224 for a first code of 32,
// 226 for 30. A null table means a fixed pitch of 600 for every code.
template <std::size_t N>
FontEntry makeEntry(const char* family, int32_t Options, const DescriptorRow (&rows)[4], int firstChar,
                    const std::array<int, N>* widths)
{
    checkOptions(Options);
    const DescriptorRow& r = rows[Options];
    FontEntry e;
    e.BaseFont = std::string(family) + kSuffix[Options];
    e.FirstChar = static_cast<uint8_t>(firstChar);
    e.LastChar = 255;
    e.MissingWidth = r.missingWidth;
    e.Descriptor = descriptorText(r);
    // The table starts at firstChar, the result at code 0: with firstChar 30, code 65 takes entry
    // 35. Codes below firstChar keep the width 0 from the array's initialiser.
    for (int c = firstChar; c <= 255; ++c)
        e.Widths[c] = widths ? (*widths)[c - firstChar] : 600;
    return e;
}

} // namespace

FontEntry FontCourierNew(int32_t Options)
{
    // N is given explicitly because it cannot be deduced from nullptr.
    return makeEntry<224>("CourierNew", Options, kCourierRows, 32, nullptr);
}

FontEntry FontTimesNewRoman(int32_t Options)
{
    // The check inside makeEntry would come too late here, since tables[Options] is evaluated
    // before that call.
    checkOptions(Options);
    const std::array<int, 224>* tables[4] = {&kTimesNewRomanRegular, &kTimesNewRomanBold, &kTimesNewRomanItalic,
                                             &kTimesNewRomanBoldItalic};
    return makeEntry("TimesNewRoman", Options, kTimesRows, 32, tables[Options]);
}

FontEntry FontSymbol(int32_t Options)
{
    return makeEntry("Symbol", Options, kSymbolRows, 30, &kSymbol);
}

FontEntry FontArial(int32_t Options)
{
    checkOptions(Options);
    // The italic styles share the widths of the upright ones.
    const std::array<int, 224>* table = (Options == 1 || Options == 3) ? &kArialBold : &kArialRegular;
    return makeEntry("Arial", Options, kArialRows, 32, table);
}

FontEntry FontForFamily(const std::string& normalisedBaseFont, int32_t Options)
{
    if (normalisedBaseFont == "TIMESNEWROMAN") return FontTimesNewRoman(Options);
    if (normalisedBaseFont == "COURIERNEW") return FontCourierNew(Options);
    if (normalisedBaseFont == "SYMBOL") return FontSymbol(Options);
    // The comparisons are exact, so a name that still has spaces or lower-case letters also ends
    // up here.
    return FontArial(Options);
}

} // namespace qubpdf
