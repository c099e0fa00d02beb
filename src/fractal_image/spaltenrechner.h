// Fast column engine of the image build: computes the escape-time results of whole columns with SIMD
// lanes and a pool of worker threads, ahead of the build, bit-identical to Fluchtzeit cell for cell.
// Free of any user-interface type; the workers touch nothing but their own buffers.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "fractal_image/fluchtzeit.h"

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

// Computes columns on a pool of worker threads, ahead of the build.
//
// Rechne and Vorausrechnen are meant for one calling thread (the build's); the pool does the rest.
class SpaltenRechner {
  public:
    // Number of worker threads; 0 takes the number of hardware threads.
    explicit SpaltenRechner(unsigned threads = 0);
    // Stops the workers after the piece each of them is working on and joins them.
    ~SpaltenRechner();
    SpaltenRechner(const SpaltenRechner&) = delete;
    SpaltenRechner& operator=(const SpaltenRechner&) = delete;

    // Results of one column; index i belongs to ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y[i]. A column
    // announced with exactly equal inputs is taken from its job (the calling thread helps with what is
    // left of it), and the columns announced before it are dropped as skipped; any other column is
    // computed now, split over the pool and the calling thread. A piece that a worker holds up for more
    // than half a millisecond is computed on the calling thread as well, so a worker that the system puts
    // aside does not hold up the caller. The reference stays valid until the next call of Rechne.
    const std::vector<Ergebnis>& Rechne(const Spalte& s);

    // Announces the columns likely to be asked next, in this order, and has them computed in the
    // background. The list replaces the previous one: announced columns that appear again keep the work
    // already done, the others are dropped. An empty list drops all work ahead. At most
    // kHoechstVoraus columns are taken.
    void Vorausrechnen(std::vector<Spalte> naechste);

    static constexpr std::size_t kHoechstVoraus = 256;

  private:
    void Beende();

    struct Innen;
    std::unique_ptr<Innen> innen_;
};

}  // namespace fraktal
