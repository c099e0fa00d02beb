#include "platform/farben.h"

namespace plat {

std::uint32_t ZuArgb(Farbe f) {
    if (f & 0x80000000u) {
        switch (f & 0xFFu) {
            case 5:  // window background
                return 0xFFFFFFFFu;
            case 8:  // window text
                return 0xFF000000u;
            case 15:  // button face
                return 0xFFF0F0F0u;
            case 18:  // button text
                return 0xFF000000u;
            default:
                return 0xFF808080u;
        }
    }
    const std::uint32_t r = f & 0xFFu, g = (f >> 8) & 0xFFu, b = (f >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace plat
