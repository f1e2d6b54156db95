/*
 * Turns numbers, text, bytes and times into the forms the PDF writer needs. The helpers share no
 * state and can be called in any order; the two ASCII85Encode overloads meet in the string
 * version, and the UTF-8 and date functions lean on small local helpers. Number formatting works
 * on decimal digits held as text, so the rounding is decided on the digits themselves and not on a
 * binary fraction.
 */
#include "pdfFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qubpdf {

// Infinities and NaN are written as "0", and a negative `decimals` counts as 0. For 2.0005 with 3
// places the digits are 2000500; "2000" is kept and "500" is an exact tie, so the even last digit
// stays and the result is "2".
std::string NumToStr(double v, int decimals)
{
    if (!std::isfinite(v)) return "0";
    if (decimals < 0) decimals = 0;
    if (v == 0) return "0";

    // Seven significant digits, correctly rounded: "d.dddddde±x".
    char buf[64];
    // Precision 6 counts the digits after the point, which with the one before it makes seven.
    // Unlike printf, to_chars ignores the locale.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
    std::string sci(buf, res.ptr);
    bool negative = false;
    std::size_t i = 0;
    if (sci[i] == '-') { negative = true; ++i; }
    std::string digits;
    for (; i < sci.size() && sci[i] != 'e'; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exponent = std::atoi(sci.c_str() + i + 1);

    // Integer and fraction digits of the decimal value.
    std::string intPart, fracPart;
    // Zero or negative for values below 1: 0.05 has exponent -2, so pointPos is -1 and one zero
    // goes in front of the digits.
    int pointPos = exponent + 1;  // digits before the decimal point
    if (pointPos <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
        fracPart = digits.substr(static_cast<std::size_t>(pointPos));
    }

    // Round to `decimals` places, halves to the even neighbour.
    if (static_cast<int>(fracPart.size()) > decimals) {
        std::string kept = intPart + fracPart.substr(0, static_cast<std::size_t>(decimals));
        std::string rest = fracPart.substr(static_cast<std::size_t>(decimals));
        bool up;
        if (rest[0] > '5') up = true;
        else if (rest[0] < '5') up = false;
        else {
            // Exactly half only if nothing but zeros follows the 5; any other digit rounds up
            // whatever the last kept digit is.
            bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
            up = beyond || ((kept.back() - '0') % 2 == 1);
        }
        if (up) {
            int k = static_cast<int>(kept.size()) - 1;
            // Carries through trailing nines. 9.9996 with 3 places keeps "9999", which becomes
            // "0000" and then "10000" with the new leading 1.
            while (k >= 0 && kept[k] == '9') { kept[k] = '0'; --k; }
            if (k < 0) kept.insert(kept.begin(), '1');
            else ++kept[k];
        }
        // Counted from the right, because the carry may have lengthened the integer part: "10000"
        // splits into "10" and "000".
        std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
        intPart = kept.substr(0, intLen);
        fracPart = kept.substr(intLen);
    }
    while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);

    std::string out;
    // Drops the minus when rounding leaves nothing, so -0.0004 is written as "0" and not "-0".
    if (negative && !(intPart == "0" && fracPart.empty())) out = "-";
    out += intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out;
}

std::string EscapeString(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Parentheses are escaped whether balanced or not, so nesting in the text cannot end the
        // PDF string early.
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

std::string ASCII85Encode(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 5 / 4 + 8);
    const std::size_t n = bytes.size();
    for (std::size_t pos = 0; pos < n; pos += 4) {
        // A short last group is padded with zero bytes, and k bytes yield k + 1 characters: the
        // single byte "A" becomes 0x41000000 and is written as "5l".
        std::size_t k = std::min<std::size_t>(4, n - pos);
        uint32_t value = 0;
        for (std::size_t j = 0; j < 4; ++j)
            value = (value << 8) | (j < k ? static_cast<uint8_t>(bytes[pos + j]) : 0u);
        // Only a full group at the very end is shortened; zero groups before it come out as
        // "!!!!!".
        if (k == 4 && value == 0 && pos + 4 == n) {
            out += 'z';
            continue;
        }
        char d[5];
        // The remainders arrive lowest digit first, so the array is filled from the back.
        for (int j = 4; j >= 0; --j) {
            d[j] = static_cast<char>(value % 85 + 33);
            value /= 85;
        }
        out.append(d, k + 1);
    }
    out += "~>";
    return out;
}

std::string ASCII85Encode(const std::vector<uint8_t>& bytes)
{
    return ASCII85Encode(std::string(bytes.begin(), bytes.end()));
}

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 = no character).
constexpr uint16_t kHigh1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

char fromCodePoint(uint32_t cp)
{
    // These ranges have the same values in Unicode and Windows-1252. Code points 0x80 to 0x9F
    // match no table entry and become "?".
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] != 0 && kHigh1252[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string ToWin1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        int len = 0;
        uint32_t cp = 0;
        if (b < 0x80) { out += static_cast<char>(b); ++i; continue; }
        if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
        // fails the length test, so the loop below never reads past the end.
        bool valid = len > 0 && i + static_cast<std::size_t>(len) <= n;
        for (int j = 1; valid && j < len; ++j) {
            const uint8_t c = static_cast<uint8_t>(utf8[i + j]);
            if ((c & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (valid) {
            // Smallest code point allowed for each sequence length. It rejects overlong forms: C1
            // 81 would decode to 0x41, which is below 0x80.
            static constexpr uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) valid = false;
        }
        if (!valid) {
            out += static_cast<char>(b);  // already a Windows-1252 byte
            // Only one byte is skipped, so the bytes after it are examined afresh and a valid
            // character there is not lost.
            ++i;
            continue;
        }
        out += fromCodePoint(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counts years from March, so January and February belong to the previous year and a leap day
    // falls at the year's end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1970-01-01 the era is 4 and doe is 135080, so
    // 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long secondsOf(const std::tm& t)
{
    return daysFromCivil(t.tm_year + 1900LL, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday))
               * 86400LL
           + t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
}

} // namespace

std::string PdfDate(std::time_t t)
{
    std::tm local{}, utc{};
#ifdef _WIN32
    localtime_s(&local, &t);
    gmtime_s(&utc, &t);
#else
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
#endif
    // Both clock readings are counted as if they were UTC, so their difference is the zone offset,
    // daylight saving included, even when the two fall on different dates.
    long long offset = secondsOf(local) - secondsOf(utc);  // seconds east of UTC
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    // Rounded to the nearest minute: 19800 seconds give 330, written as 05'30'.
    const long long minutes = (offset + 30) / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d%c%02lld'%02lld'", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, minutes / 60,
                  minutes % 60);
    return buf;
}

std::string FileStamp(const std::tm& local, int digit)
{
    char digits[32];
    // Day 5 at 09:07:03 with digit 4 gives "50907034", which is 308C79A in hexadecimal. Month and
    // year do not enter, so stamps can repeat.
    std::snprintf(digits, sizeof digits, "%d%02d%02d%02d%d", local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  digit);
    const unsigned long long value = std::strtoull(digits, nullptr, 10);
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llX", value);
    return hex;
}

} // namespace qubpdf
