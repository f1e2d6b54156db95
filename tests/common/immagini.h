#pragma once
// Looking at what a window draws: the share of an image's pixels that read as a colour.
#include <QImage>

namespace fixture {
// The share (0 .. 1) of the pixels of `img` that are yellow, as the star of the lists is
// (transparent pixels count as not yellow).
double quotaGialla(const QImage &img);
// The share of the pixels that are blue, as the system's information sign is.
double quotaBlu(const QImage &img);
} // namespace fixture
