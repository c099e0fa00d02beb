// Escape-time arithmetic of the image build, free of any user-interface type.
//
// The build lays a grid over the view and, for the sample point c of each cell, iterates
// z -> z*z + c from the start value z0. These functions are the exact arithmetic of one cell and of
// the cell loop of one column; the fast column engine (spaltenrechner.h) must agree with them bit
// for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fraktal {

// Outcome of one cell.
//  - entkommen: the modulus of an iterate exceeded the escape radius.
//  - schritt: for an escaped cell the step at which it escaped (steps are counted from 0); for a cell
//    that did not escape the value the step counter holds after its loop, i.e. the number of steps run.
//  - abstand: for a cell that did not escape, |z(N+1) - z(N)| of its last step (0 when no step ran);
//    0 for an escaped cell. A distance that is not a number is always the one quiet NaN of
//    std::numeric_limits<double>, whatever NaN the arithmetic produced on the way.
struct Ergebnis {
    bool entkommen;
    int schritt;
    double abstand;
};

// The step counter of a cell is a 16-bit whole number: it never passes this value.
inline constexpr int kHoechsterSchritt = 32767;

// Index of the last step a cell runs for the given iteration count (the counter runs from 0 while
// it is not above the count), or -1 when no step runs (a count below 0, or NaN). Counts beyond the
// counter's range are clamped to kHoechsterSchritt.
int LetzterSchritt(double iterationen);

// Distance between two successive iterates, in exactly the build's order of operations; a NaN result
// is returned as the canonical quiet NaN.
double SchrittAbstand(double zNeuRe, double zNeuIm, double zRe, double zIm);

// The plain rule for one cell: start at z0 and run steps n = 0 .. LetzterSchritt(iterationen):
//   zNeuRe = (zRe*zRe - zIm*zIm) + cRe;  zNeuIm = zIm*(zRe*2) + cIm;
//   r = sqrt(zNeuRe*zNeuRe + zNeuIm*zNeuIm); radius < r -> escaped at step n;
//   otherwise abstand = |zNeu - z| and z = zNeu.
// The loop is bounded by the counter's range, so NaN or infinite inputs end promptly.
Ergebnis Fluchtzeit(double cRe, double cIm, double z0Re, double z0Im, double iterationen, double radius);

// The colours a cell can be painted in, as stored colour values: the eight escape bands (by step
// modulo 8), the cycle colour, black for settled points and white for late escapes.
struct Farbtafel {
    std::uint32_t band[8];
    std::uint32_t zykel;
    std::uint32_t schwarz;
    std::uint32_t weiss;
};

// The colour rule of a cell, with the white-from count W and the cycle threshold T:
//   escaped at step n:  n < W -> band[n mod 8], otherwise white;
//   not escaped:        T > abstand -> black (settled), otherwise the cycle colour (a NaN distance
//                       is not below any threshold, so it counts as a cycle).
inline std::uint32_t ZellFarbe(const Ergebnis& e, double weissAb, double zykelsucher,
                               const Farbtafel& tafel) {
    if (e.entkommen) return e.schritt < weissAb ? tafel.band[e.schritt % 8] : tafel.weiss;
    return zykelsucher > e.abstand ? tafel.schwarz : tafel.zykel;
}

// A column never has more cells than this. The build's grid stays far below it (about 900 cells at
// most); the cap only keeps a hand-made combination of a huge span and a tiny step from exhausting
// memory.
inline constexpr std::size_t kHoechstZellen = std::size_t{1} << 16;

// The sample points of one column and the value at which the counting loop stopped.
struct Zellen {
    std::vector<double> y;
    double ende;
};

// The cell loop of a column: the counter starts at minY and, while it is not beyond maxY (counter <= maxY
// for a step of 0 or more, counter >= maxY for a negative step), each pass emits the counter and then
// adds the step to it (repeated addition). A step that leaves the counter unchanged (0, below the
// counter's resolution) or makes it NaN ends the loop after that pass instead of running forever; so does
// reaching kHoechstZellen cells. `ende` is the counter after the last addition (minY if nothing was
// emitted).
Zellen ZellenDerSpalte(double minY, double maxY, double schrittY);

}  // namespace fraktal
