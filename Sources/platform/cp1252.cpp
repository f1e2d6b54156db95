/*
 * Converts between QString and Windows-1252 bytes, with one table serving both directions. Every
 * byte maps to a character and back to itself, so bytes survive a round trip; text does so only if
 * the code page holds all its characters.
 */
#include "cp1252.h"

namespace {
// 0x80-0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char16_t kHighRow[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};
}

char16_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighRow[byte - 0x80];
    return char16_t(byte);
}

int unicodeToCp1252(char32_t ch)
{
    // The undefined bytes are found through the table: U+0081 gives 0x81.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    for (int i = 0; i < 32; ++i)
        if (kHighRow[i] == ch)
            return 0x80 + i;
    // Tells the caller that no byte exists; toCp1252 turns it into "?".
    return -1;
}

QByteArray toCp1252(const QString &text)
{
    // One byte per character at most: written in place, the size fixed at the end.
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *d = out.data();
    const QChar *s = text.constData();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            d[k++] = char(u);
            continue;
        }
        char32_t cp = u;
        // A surrogate pair is read as one character and so yields a single "?". A lone surrogate
        // is looked up by itself and gives "?" too.
        if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        const int b = unicodeToCp1252(cp);
        d[k++] = b < 0 ? '?' : char(b);
    }
    out.truncate(k);
    return out;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes.at(i))));
    return out;
}
