// Lane kernels of the column engine: compute the escape-time results of a run of cells of one column with
// SIMD lanes, bit-identical to Fluchtzeit cell for cell. Free of any user-interface type.
#pragma once

#include <cstddef>

#include "escape_time/fluchtzeit.h"

namespace fraktal {

// One column's job: everything its escape-time results depend on. The cells are
// ZellenDerSpalte(minY, maxY, schrittY), the sample points (punktX, y), the start value (startX, startY).
struct Spalte {
    double punktX, minY, maxY, schrittY, startX, startY, iterationen, radius;
    // Bitwise equality of all fields (so a NaN equals a NaN of the same bits, and 0 differs from -0).
    bool operator==(const Spalte& andere) const;
};

// Instruction sets of the lane kernels. Avx2 is used where the processor has it, Sse2 elsewhere.
enum class Befehlssatz { Sse2, Avx2 };

bool Verfuegbar(Befehlssatz satz);

// Computes the cells y[0 .. anzahl) of the column s with the lane kernel of the given (available)
// instruction set into aus[0 .. anzahl), on the calling thread. The engine uses this for its pieces of
// work; it is open so that each kernel can be checked against the plain rule.
void RechneZellen(Befehlssatz satz, const Spalte& s, const double* y, std::size_t anzahl, Ergebnis* aus);

// A kernel: computes the cells y[0 .. anzahl) of a column into aus[0 .. anzahl) on the calling thread.
using Kern = void (*)(const Spalte&, const double* y, std::size_t anzahl, Ergebnis* aus);

// The kernel of the given instruction set, or of the best one this processor has below it (SSE2 where
// AVX2 is asked for but missing; the plain rule cell by cell on processors without lane kernels).
Kern KernFuer(Befehlssatz satz);

}  // namespace fraktal
