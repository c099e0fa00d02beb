#pragma once
// Window units: places and sizes of the window definition are in twips, 15 to the pixel.

namespace plat {

inline constexpr int kTwipsJePixel = 15;
inline constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsJePixel / 2) / kTwipsJePixel
                      : -((-twips + kTwipsJePixel / 2) / kTwipsJePixel);
}

}  // namespace plat
