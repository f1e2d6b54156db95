/*
 * Counts the opaque enough pixels of an image that pass a colour test and returns their share of
 * the whole area; each colour supplies only its channel thresholds to one common scan.
 */
#include "immagini.h"
#include <functional>

namespace fixture {
namespace {
double quota(const QImage &img, const std::function<bool(const QColor &)> &come)
{
    if (img.isNull()) return 0;
    const QImage rgb = img.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (c.alpha() > 128 && come(c)) ++n;
        }
    // Transparent pixels stay in the divisor: 50 yellow pixels out of 100 give 0.5, even when the
    // rest are transparent.
    return double(n) / (qint64(rgb.width()) * rgb.height());
}
} // namespace

double quotaGialla(const QImage &img)
{
    return quota(img, [](const QColor &c) { return c.red() > 200 && c.green() > 160 && c.blue() < 100; });
}

double quotaBlu(const QImage &img)
{
    return quota(img, [](const QColor &c) { return c.blue() > 150 && c.blue() > c.red() + 60; });
}
} // namespace fixture
