#pragma once
// The random sequence of the random pattern: uniformly distributed single-precision values in
// [0, 1). The sequence starts from the same state at every start of the program and is never
// seeded, so the first pattern after a start is the same on every run.
#include <cstdint>

namespace fraktal {

class Zufallsfolge {
  public:
    // The next value r of the sequence, 0 <= r < 1: a multiple of 2^-24, so exact in single
    // precision and 8 * r exact as well.
    float Naechste() {
        // xorshift64* over a fixed start state.
        zustand_ ^= zustand_ >> 12;
        zustand_ ^= zustand_ << 25;
        zustand_ ^= zustand_ >> 27;
        const std::uint64_t z = zustand_ * 0x2545F4914F6CDD1DULL;
        return static_cast<float>(z >> 40) * 0x1p-24f;
    }
    bool operator==(const Zufallsfolge&) const = default;

  private:
    std::uint64_t zustand_ = 0x9E3779B97F4A7C15ULL;
};

// The program's one sequence. It begins in the start state with the process and goes on from
// draw to draw for as long as the process runs, whichever window draws from it.
Zufallsfolge& Programmfolge();

// The palette slot (0 ... 8) of a draw r: 8 * r rounded to the nearest whole number, a half to
// the even neighbour.
int Farbslot(float r);

}  // namespace fraktal
