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

// 0xAARRGGBB (opaque) of a colour of the desktop scheme (top bit set), in our fixed scheme.
std::uint32_t SchemaArgb(Farbe f);
// 0xAARRGGBB (opaque) for a stored colour; scheme colours resolve to our fixed scheme.
inline std::uint32_t ZuArgb(Farbe f) {
    if (f & 0x80000000u) return SchemaArgb(f);
    const std::uint32_t r = f & 0xFFu, g = (f >> 8) & 0xFFu, b = (f >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
inline QColor ZuQColor(Farbe f) {
    return QColor::fromRgb(ZuArgb(f));
}
// Composes a stored colour from red, green and blue.
inline constexpr Farbe Rgb(int r, int g, int b) {
    return static_cast<Farbe>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace plat
