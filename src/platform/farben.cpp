#include "platform/farben.h"

namespace plat {

std::uint32_t SchemaArgb(Farbe f) {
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

}  // namespace plat
