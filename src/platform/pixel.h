#pragma once
// Pixels of a picture's inner area: how the forms layer turns places in pixels (doubles) into whole
// pixels. Shared by the picture box and the line and shape controls in it.
#include <algorithm>
#include <cmath>

namespace plat::pixel {

// Pixel coordinates far outside any picture are pulled in to this bound before they become
// whole numbers; clipping happens before that, so nothing visible changes.
inline constexpr double kPixelGrenze = 1.0e7;

inline int PixelIndex(double p) {
    return static_cast<int>(std::floor(std::clamp(p, -kPixelGrenze, kPixelGrenze)));
}

inline bool Endlich(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

// The pixel that shows a place: places are shown in whole twips (15 to the pixel), so a place
// given in single precision a hair before a pixel edge stands on that edge.
inline int OrtPixel(double p) {
    return PixelIndex(std::round(p * 15) / 15);
}

}  // namespace plat::pixel
