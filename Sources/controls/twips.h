#pragma once
// Screen measures: the windows' layouts and the controls' stored sizes are in twips
// (1/1440 inch). At 96 dpi, 15 twips make one pixel.

namespace twips {

constexpr int twipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / twipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * twipsPerPixel; }

} // namespace twips
