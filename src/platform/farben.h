#pragma once
// Colours as the forms layer stores them: 24-bit 0xBBGGRR (red in the low byte), or a
// colour of the desktop scheme when the top bit is set (its index in the low bits).
#include <QColor>
#include <cstdint>

namespace plat {

using Farbe = std::uint32_t;

inline constexpr Farbe kFensterHintergrund = 0x80000005;  // window background of the scheme
inline constexpr Farbe kFensterText = 0x80000008;         // window text of the scheme
inline constexpr Farbe kKnopfFlaeche = 0x8000000F;        // button face of the scheme

// 0xAARRGGBB (opaque) for a stored colour; scheme colours resolve to our fixed scheme.
std::uint32_t ZuArgb(Farbe f);
inline QColor ZuQColor(Farbe f) {
    return QColor::fromRgb(ZuArgb(f));
}
// Composes a stored colour from red, green and blue.
inline constexpr Farbe Rgb(int r, int g, int b) {
    return static_cast<Farbe>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace plat
