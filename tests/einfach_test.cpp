// Passing doubles as single-precision drawing coordinates.
#include "platform/einfach.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Expected values follow plain double-to-float rounding: magnitudes at or past the midpoint above
// FLT_MAX become infinity of matching sign.
TEST(Einfach, RoundsAsTheConversionDoesAndSaturatesBeyondTheRange) {
    const double halbeStufe = 0x1p103;  // half the last step of FLT_MAX
    const float inf = std::numeric_limits<float>::infinity();
    struct Fall {
        double v;
        float soll;
    };
    // FLT_MAX's last step is 2^104, so the midpoint to 2^128 lies 2^103 above it; 2^80 less rounds
    // down, while the exact midpoint ties to the even neighbour, 2^128, since FLT_MAX's
    // significand is odd.
    const Fall faelle[] = {
        {0.1, 0.1f},
        {-2.5, -2.5f},
        {FLT_MAX, FLT_MAX},
        {static_cast<double>(FLT_MAX) + halbeStufe - 0x1p80, FLT_MAX},  // still rounds down to FLT_MAX
        {-(static_cast<double>(FLT_MAX) + halbeStufe - 0x1p80), -FLT_MAX},
        {static_cast<double>(FLT_MAX) + halbeStufe, inf},  // the midpoint rounds to even: beyond
        {-(static_cast<double>(FLT_MAX) + halbeStufe), -inf},
        {1e39, inf},
        {-1e300, -inf},
        {std::numeric_limits<double>::infinity(), inf},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.v);
        EXPECT_EQ(plat::Einfach(fall.v), fall.soll);
    }
    // NaN never compares equal, so it stays out of the table.
    EXPECT_TRUE(std::isnan(plat::Einfach(std::nan(""))));
}

TEST(EinfachEndlich, PullsMagnitudesBeyondTheRangeInToItsEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        float soll;
    } faelle[] = {{0.1, 0.1f},     {-2.5, -2.5f},      {FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX},
                  {1e39, FLT_MAX}, {-1e300, -FLT_MAX}, {inf, FLT_MAX},     {-inf, -FLT_MAX}};
    // Here infinities and out-of-range magnitudes come back as plus or minus FLT_MAX instead of
    // infinity.
    for (const auto& fall : faelle) EXPECT_EQ(plat::EinfachEndlich(fall.v), fall.soll) << fall.v;
    EXPECT_TRUE(std::isnan(plat::EinfachEndlich(std::nan(""))));
}

}  // namespace
