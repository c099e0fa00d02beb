// Fast column engine of the image build: computes the escape-time results of whole columns with the lane
// kernels (kerne.h) on a pool of worker threads, ahead of the build, bit-identical to Fluchtzeit cell for
// cell. Free of any user-interface type; the workers touch nothing but their own buffers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "escape_time/kerne.h"

namespace fraktal {

// How many columns the build announces ahead of the one it paints: enough to keep every worker busy
// while the build paints and yields.
inline constexpr std::size_t kVorausSpalten = 96;

// Computes columns on a pool of worker threads, ahead of the build.
//
// Rechne and Vorausrechnen are meant for one calling thread (the build's); the pool does the rest.
class SpaltenRechner {
  public:
    // Number of worker threads; 0 takes the number of hardware threads. `nachDemNehmen`, if set, runs on a
    // worker right after it claimed a piece of a column and before it computes it (tests hold a worker
    // there to make it fall behind).
    explicit SpaltenRechner(unsigned threads = 0, std::function<void()> nachDemNehmen = {});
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
    void Vorausrechnen(const std::vector<Spalte>& naechste);

    static constexpr std::size_t kHoechstVoraus = 256;

  private:
    void Beende();

    struct Innen;
    std::unique_ptr<Innen> innen_;
};

}  // namespace fraktal
