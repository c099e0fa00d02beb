/*
 * Holds the program's one sequence and rounds a draw to its palette slot.
 */
#include "escape_time/zufall.h"

#include <cmath>

namespace fraktal {

Zufallsfolge& Programmfolge() {
    static Zufallsfolge folge;
    return folge;
}

int Farbslot(float r) {
    const float x = 8.0f * r;  // exact for a multiple of 2^-24
    const float unten = std::floor(x);
    const float rest = x - unten;
    int k = static_cast<int>(unten);
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    if (rest > 0.5f || (rest == 0.5f && k % 2 != 0)) ++k;
    return k;
}

}  // namespace fraktal
