// The random sequence of the random pattern and the palette slot of a draw.
#include "escape_time/zufall.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace fraktal {
namespace {

// The slot is 8r rounded to the nearest integer, with halves going to the even slot. For example,
// r = 3/16 gives 8r = 1.5, which goes to slot 2, and 5/16 gives 2.5, which also goes to 2.
TEST(Farbslot, HalvesGoToTheEvenSlot) {
    struct Fall {
        float r;
        int slot;
    };
    // These are the neighbouring floats just below and just above a half-way point, which show on
    // which side each tie falls.
    const auto unter = [](float r) { return std::nextafter(r, 0.0f); };
    const auto ueber = [](float r) { return std::nextafter(r, 1.0f); };
    const Fall faelle[] = {
        {0.0f, 0},        {unter(1 / 16.f), 0},  {1 / 16.f, 0},  {ueber(1 / 16.f), 1},
        {2 / 16.f, 1},    {unter(3 / 16.f), 1},  {3 / 16.f, 2},  {ueber(3 / 16.f), 2},
        {4 / 16.f, 2},    {unter(5 / 16.f), 2},  {5 / 16.f, 2},  {ueber(5 / 16.f), 3},
        {6 / 16.f, 3},    {unter(7 / 16.f), 3},  {7 / 16.f, 4},  {ueber(7 / 16.f), 4},
        {8 / 16.f, 4},    {unter(9 / 16.f), 4},  {9 / 16.f, 4},  {ueber(9 / 16.f), 5},
        {10 / 16.f, 5},   {unter(11 / 16.f), 5}, {11 / 16.f, 6}, {ueber(11 / 16.f), 6},
        {12 / 16.f, 6},   {unter(13 / 16.f), 6}, {13 / 16.f, 6}, {ueber(13 / 16.f), 7},
        {14 / 16.f, 7},   {unter(15 / 16.f), 7}, {15 / 16.f, 8}, {ueber(15 / 16.f), 8},
        {unter(1.0f), 8},
    };
    for (const auto& fall : faelle) EXPECT_EQ(Farbslot(fall.r), fall.slot) << "r = " << fall.r;
}

TEST(Zufallsfolge, UniformValuesInTheUnitIntervalAndSlotShares) {
    Zufallsfolge folge;
    constexpr int kZuege = 1'600'000;
    long anzahl[9] = {};
    double summe = 0;
    for (int i = 0; i < kZuege; ++i) {
        const float r = folge.Naechste();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // r * 2^24 is a whole number, so every draw is a multiple of 2^-24. Then 8r is exact, and
        // no rounding can move a draw across a slot edge.
        ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f));  // exact single, 8r exact too
        summe += r;
        ++anzahl[Farbslot(r)];
    }
    EXPECT_NEAR(summe / kZuege, 0.5, 0.002);
    for (int k = 0; k < 9; ++k) {
        // Under rounding to nearest, slots 0 and 8 each cover half a width, 1/16 of the interval.
        // Each inner slot covers 1/8.
        const double anteil = (k == 0 || k == 8) ? 1.0 / 16 : 1.0 / 8;
        EXPECT_NEAR(static_cast<double>(anzahl[k]) / kZuege, anteil, 0.002) << "slot " << k;
    }
}

TEST(Zufallsfolge, FreshSequencesAreEqualAndCopiesGoOnAlike) {
    Zufallsfolge a, b;
    // Two fresh sequences give the same draws, so the starting state is fixed. A copy carries the
    // current state with it.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Naechste(), b.Naechste());
    Zufallsfolge c = a;
    float erster = a.Naechste();
    EXPECT_EQ(c.Naechste(), erster);
    // Not a constant sequence: consecutive draws differ.
    EXPECT_NE(a.Naechste(), erster);
}

}  // namespace
}  // namespace fraktal
