// Escape-time arithmetic of one cell, the colour rule, and the cell loop of a column.
#include "escape_time/fluchtzeit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "rechenpruefung.h"

namespace fraktal {
namespace {

// ---------------------------------------------------------------------------------------------------
// One cell

struct Zelle {
    const char* name;
    double cRe, cIm, z0Re, z0Im, iterationen, radius;
    bool entkommen;
    int schritt;
};

// Each case runs Fluchtzeit from z0 with sample point c, and step 0 already computes z1. A cell
// escapes only when the modulus is strictly greater than the radius. For a cell that does not
// escape, the expected step is the number of steps that ran: one past the last step, 0 when none
// ran. With count 0, step 0 runs and the step is 1; with a NaN count no step runs and it is 0.
TEST(Fluchtzeit, EscapeStepOfWorkedCells) {
    const Zelle faelle[] = {
        // z1 = (-3, 1.5) |z1| 3.35, z2 = (3.75, -7.5) |z2| 8.39, z3 = (-45.1875, -54.75) |z3| 70.99.
        {"corner of the start interval", -3, 1.5, 0, 0, 100, 30, true, 2},
        {"same corner, radius above |z3|", -3, 1.5, 0, 0, 100, 71, true, 3},
        {"same corner, radius just below |z3|", -3, 1.5, 0, 0, 100, 70.9, true, 2},
        {"first iterate beyond the radius", 31, 0, 0, 0, 100, 30, true, 0},
        {"first iterate beyond the radius on the imaginary axis", 0, -30.5, 0, 0, 100, 30, true, 0},
        {"start value beyond the radius squares further out", 0, 0, 6, 0, 100, 30, true, 0},
        // |z1| = 30 exactly: no escape at step 0; z2 = 930 escapes at step 1.
        {"modulus equal to the radius", 30, 0, 0, 0, 100, 30, true, 1},
        {"modulus equal to the radius, 3-4-5", 18, 24, 0, 0, 100, 30, true, 1},
        // |z1|^2 = 1.5625 + 2^-52 lies above 1.25^2, but its square root rounds to 1.25: no escape.
        {"modulus rounding to the radius", 1.25, 0x1p-26, 0, 0, 0, 1.25, false, 1},
        // Steps 0 .. floor(count) run; the corner escapes at step 2.
        {"count 2 lets step 2 run", -3, 1.5, 0, 0, 2, 30, true, 2},
        {"count 1.9 stops after step 1", -3, 1.5, 0, 0, 1.9, 30, false, 2},
        {"count 0 runs step 0 only", 30, 0, 0, 0, 0, 30, false, 1},
        {"count -0 runs step 0 as well", 30, 0, 0, 0, -0.0, 30, false, 1},
        {"count below 0 runs no step", 31, 0, 0, 0, -0.5, 30, false, 0},
        {"count NaN runs no step", 31, 0, 0, 0, kNaN, 30, false, 0},
        {"the counter stops at its range", -1, 0, 0, 0, 1e9, 30, false, kHoechsterSchritt + 1},
        {"an infinite count is clamped as well", 0, 0, 0, 0, kInf, 30, false, kHoechsterSchritt + 1},
        {"NaN radius never lets a cell escape", 100, 0, 0, 0, 50, kNaN, false, 51},
        {"NaN sample point never escapes", kNaN, 0, 0, 0, 50, 30, false, 51},
        {"infinite sample point escapes at once", -kInf, 0, 0, 0, 50, 30, true, 0},
        {"infinite radius: the orbit overflows to NaN", 100, 0, 0, 0, 50, kInf, false, 51},
    };
    for (const Zelle& f : faelle) {
        SCOPED_TRACE(f.name);
        const Ergebnis e = Fluchtzeit(f.cRe, f.cIm, f.z0Re, f.z0Im, f.iterationen, f.radius);
        EXPECT_EQ(e.entkommen, f.entkommen);
        EXPECT_EQ(e.schritt, f.schritt);
        // An escaped cell must report a distance of +0 to the bit, never -0, however many steps
        // moved the orbit before it escaped.
        if (e.entkommen) {
            EXPECT_EQ(Bits(e.abstand), Bits(0.0));
        }
    }
}

// The distance is the modulus of z(n+1) - z(n) at the last step that ran. The radius 30 is chosen
// so that none of these orbits escape. With no step run, the distance keeps its starting value of
// 0.
TEST(Fluchtzeit, DistanceOfTheLastTwoIterates) {
    struct Fall {
        const char* name;
        double cRe, cIm, iterationen, abstand;
    };
    const Fall faelle[] = {
        // Orbit 0, -1, 0, -1, ...: every step moves by exactly 1.
        {"c = -1 cycles between 0 and -1", -1, 0, 100, 1.0},
        {"c = 0 stays at 0", 0, 0, 100, 0.0},
        // Orbit 0, -2, 2, 2, ...: settles after two steps.
        {"c = -2 settles on 2", -2, 0, 100, 0.0},
        // Orbit 0, i, -1+i, -i, -1+i, -i, ...: z(101) - z(100) = (-1+i) - (-i).
        {"c = i jumps between -1+i and -i", 0, 1, 100, std::sqrt(5.0)},
        // With a single step the distance is |z(1) - z(0)| = |c|.
        {"one step moves by |c|", 0.75, -1, 0, 1.25},
        {"no step leaves the distance at 0", -1, 0, -1, 0.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case starts from z0 = 0. That is why, after one step, z(1) - z(0) = c: 0.75 - i
        // has modulus 1.25.
        const Ergebnis e = Fluchtzeit(f.cRe, f.cIm, 0, 0, f.iterationen, 30);
        EXPECT_FALSE(e.entkommen);
        EXPECT_EQ(Bits(e.abstand), Bits(f.abstand));
    }
}

TEST(Fluchtzeit, FollowsTheWrittenOrderOfOperations) {
    // The rule as written, step by step, over cells near the boundary of the set where the orbits are long
    // and every rounding counts: steps and distances must agree to the bit.
    for (double cRe = -0.7600; cRe < -0.7400; cRe += 0.00123) {
        for (double cIm = 0.0500; cIm < 0.1100; cIm += 0.0041) {
            // The start value (0.1, -0.05) and the radius 4 match the call to Fluchtzeit below.
            // The nonzero z0 also checks that the start value enters the first step.
            double zRe = 0.1, zIm = -0.05, abstand = 0;
            int n = 0;
            bool entkommen = false;
            // A count of 300 runs steps 0 to 300. A cell that never escapes leaves the loop with n
            // = 301, and Fluchtzeit must report that same value.
            for (; n <= 300; ++n) {
                const double zNeuRe = (zRe * zRe - zIm * zIm) + cRe;
                // The parentheses fix the order in which the products round, so the reference
                // rounds exactly as the rule does.
                const double zNeuIm = zIm * (zRe * 2) + cIm;
                // The escape test takes the square root and compares it with the radius. Comparing
                // the squared modulus with 16 instead could decide boundary cells differently, as
                // the 1.25 case above shows.
                if (4 < std::sqrt(zNeuRe * zNeuRe + zNeuIm * zNeuIm)) {
                    entkommen = true;
                    break;
                }
                // The distance is measured between the new and the old iterate, so it must be
                // taken before z is replaced.
                abstand = std::sqrt((zNeuRe - zRe) * (zNeuRe - zRe) + (zNeuIm - zIm) * (zNeuIm - zIm));
                zRe = zNeuRe;
                zIm = zNeuIm;
            }
            const Ergebnis e = Fluchtzeit(cRe, cIm, 0.1, -0.05, 300, 4);
            ASSERT_EQ(e.entkommen, entkommen) << cRe << " " << cIm;
            ASSERT_EQ(e.schritt, n) << cRe << " " << cIm;
            // Distances are compared only for cells that stay, because an escaped cell reports 0
            // rather than the reference's last distance.
            if (!entkommen) {
                ASSERT_EQ(Bits(e.abstand), Bits(abstand)) << cRe << " " << cIm;
            }
        }
    }
}

// c near 0 draws the orbit to a fixed point. After 100 steps, consecutive iterates lie closer than
// 1e-12.
TEST(Fluchtzeit, NearZeroSettlesWithTinyDistance) {
    const Ergebnis e = Fluchtzeit(0.001, -0.002, 0, 0, 100, 30);
    EXPECT_FALSE(e.entkommen);
    EXPECT_LT(e.abstand, 1e-12);
}

TEST(Fluchtzeit, DistanceThatIsNotANumberIsTheQuietNaN) {
    // A NaN start value, and an orbit that overflows to infinity and then to inf - inf.
    const Ergebnis nanStart = Fluchtzeit(0, 0, -kNaN, 0, 10, 30);
    // c = 100 drives the modulus to infinity. Infinity is not greater than an infinite radius, so
    // the orbit goes on, and inf - inf turns the iterates into NaN.
    const Ergebnis ueberlauf = Fluchtzeit(100, 0, 0, 0, 50, kInf);
    for (const Ergebnis& e : {nanStart, ueberlauf}) {
        EXPECT_FALSE(e.entkommen);
        EXPECT_EQ(Bits(e.abstand), Bits(kNaN));
    }
}

TEST(Fluchtzeit, LastStepOfTheCounter) {
    const struct {
        double iterationen;
        int letzter;
    } faelle[] = {{100, 100}, {100.99, 100}, {0, 0},           {-0.0, 0},      {-0.2, -1},     {-1e300, -1},
                  {kNaN, -1}, {-kInf, -1},   {32766.5, 32766}, {32767, 32767}, {32768, 32767}, {kInf, 32767}};
    for (const auto& f : faelle) EXPECT_EQ(LetzterSchritt(f.iterationen), f.letzter) << f.iterationen;
}

// ---------------------------------------------------------------------------------------------------
// The colour rule

TEST(ZellFarbe, EdgesOfBandsWhiteSettledAndCycle) {
    // Every colour distinct, so each case names exactly one outcome.
    constexpr Farbtafel kTafel = {{10, 11, 12, 13, 14, 15, 16, 17}, 20, 30, 40};
    // kW is the step from which an escape turns white. kT is the distance that separates a cycling
    // cell from a settled one.
    constexpr double kW = 80, kT = 0.05;
    const double knappUnterT = std::nextafter(kT, 0.0);
    const struct {
        const char* name;
        Ergebnis e;
        double weissAb;
        std::uint32_t farbe;
    } faelle[] = {
        {"escape at step 0: band 0", {true, 0, 0}, kW, 10},
        {"escape at step 7: band 7", {true, 7, 0}, kW, 17},
        {"escape at step 8: band 0 again", {true, 8, 0}, kW, 10},
        {"escape at W - 1: still a band", {true, 79, 0}, kW, 17},
        {"escape at W: white", {true, 80, 0}, kW, 40},
        {"escape beyond W: white", {true, 81, 0}, kW, 40},
        {"W between two steps: below is a band", {true, 79, 0}, 79.5, 17},
        {"W between two steps: above is white", {true, 80, 0}, 79.5, 40},
        {"W of 0: every escape white", {true, 0, 0}, 0, 40},
        {"distance exactly T: cycle", {false, 101, kT}, kW, 20},
        {"distance just below T: settled", {false, 101, knappUnterT}, kW, 30},
        {"distance 0: settled", {false, 101, 0}, kW, 30},
        {"distance far above T: cycle", {false, 101, 7}, kW, 20},
        {"distance not a number: cycle", {false, 101, kNaN}, kW, 20},
    };
    // An escape below weissAb takes band schritt mod 8: step 8 gives band 0, colour 10. From
    // weissAb on it is white, 40. A cell that stays is settled (30) only when its distance is
    // below T; a NaN fails that comparison and so counts as cycle (20).
    for (const auto& f : faelle) EXPECT_EQ(ZellFarbe(f.e, f.weissAb, kT, kTafel), f.farbe) << f.name;
}

// ---------------------------------------------------------------------------------------------------
// The cell loop of a column

// Checks what every counting loop must satisfy: starts at minY, each value is the previous plus the
// step, every emitted value passes the test, and the value it stopped at fails it.
void PruefeZaehlschleife(const Zellen& z, double minY, double maxY, double schritt) {
    ASSERT_FALSE(z.y.empty());
    EXPECT_EQ(Bits(z.y.front()), Bits(minY));
    for (std::size_t i = 1; i < z.y.size(); ++i) ASSERT_EQ(Bits(z.y[i]), Bits(z.y[i - 1] + schritt)) << i;
    // ende is the first value that failed the test. It is one more step past the last value
    // emitted.
    EXPECT_EQ(Bits(z.ende), Bits(z.y.back() + schritt));
    // The sign of the step picks the direction. A negative step counts down, so the bound is
    // approached from above and the comparisons flip.
    if (schritt >= 0) {
        EXPECT_LE(z.y.back(), maxY);
        EXPECT_GT(z.ende, maxY);
    } else {
        EXPECT_GE(z.y.back(), maxY);
        EXPECT_LT(z.ende, maxY);
    }
}

// With factor 2 both steps are 0.01. The columns run from -3 to 1.5 in 451 values. The cells stop
// at 300 rather than 301, because accumulated rounding pushes the 301st sum just past 1.5. Factor
// 10 gives 60 cells instead of 61 for the same reason.
TEST(ZellenDerSpalte, GridCountsOfTheStartInterval) {
    const struct {
        double faktor;
        std::size_t spalten, zellen;
    } faelle[] = {{1, 901, 601}, {2, 451, 300}, {3, 301, 201}, {5, 181, 121}, {10, 91, 60}};
    for (const auto& f : faelle) {
        SCOPED_TRACE("factor " + std::to_string(f.faktor));
        const double schrittX = ((1.5 - (-3.0)) * f.faktor) / 900;
        const double schrittY = ((1.5 - (-1.5)) * f.faktor) / 600;
        const Zellen spalten = ZellenDerSpalte(-3, 1.5, schrittX);
        const Zellen zellen = ZellenDerSpalte(-1.5, 1.5, schrittY);
        EXPECT_EQ(spalten.y.size(), f.spalten);
        EXPECT_EQ(zellen.y.size(), f.zellen);
        PruefeZaehlschleife(spalten, -3, 1.5, schrittX);
        PruefeZaehlschleife(zellen, -1.5, 1.5, schrittY);
    }
}

TEST(ZellenDerSpalte, FactorTwoStopsJustBelowTheUpperBound) {
    const Zellen z = ZellenDerSpalte(-1.5, 1.5, ((1.5 - (-1.5)) * 2) / 600);
    ASSERT_EQ(z.y.size(), 300u);
    EXPECT_LT(z.y.back(), 1.5);
    EXPECT_GT(z.ende, 1.5);  // the 301st sum comes to just above the bound
    EXPECT_LT(z.ende, 1.5 + 1e-12);
}

TEST(ZellenDerSpalte, ReversedBoundsCountDownAsTheMirrorImage) {
    // Negation is exact in every addition, so counting down from 1.5 is counting up from -1.5 mirrored.
    for (const double faktor : {1.0, 2.0, 3.0, 7.0}) {
        SCOPED_TRACE(faktor);
        const double schritt = ((1.5 - (-1.5)) * faktor) / 600;
        const Zellen auf = ZellenDerSpalte(-1.5, 1.5, schritt);
        // The step here is negative, (-3 * faktor) / 600, so the loop counts down from 1.5 towards
        // -1.5.
        const Zellen ab = ZellenDerSpalte(1.5, -1.5, ((-1.5 - 1.5) * faktor) / 600);
        ASSERT_EQ(ab.y.size(), auf.y.size());
        for (std::size_t i = 0; i < ab.y.size(); ++i) ASSERT_EQ(Bits(ab.y[i]), Bits(-auf.y[i])) << i;
        PruefeZaehlschleife(ab, 1.5, -1.5, -schritt);
    }
}

// When y + step rounds back to y, the first sum leaves y unchanged. For example, 1 plus (knapp -
// 1) / 600 rounds back to 1. The loop must stop after emitting one value instead of repeating it
// forever.
TEST(ZellenDerSpalte, StepThatDoesNotAdvanceEndsAfterOnePass) {
    const double knapp = 1.0000000000000002;  // the next double after 1
    const struct {
        const char* name;
        double minY, maxY, schritt;
        std::vector<double> y;
    } faelle[] = {
        {"step below the resolution", 1, knapp, ((knapp - 1) * 1) / 600, {1}},
        {"step 0 on equal bounds", 0.5, 0.5, 0, {0.5}},
        {"step 0 below the bound", 0, 1, 0, {0}},
        {"negative step below the resolution", knapp, 1, ((1 - knapp) * 3) / 600, {knapp}},
        {"NaN step, counting down", 1, 0, kNaN, {1}},
        {"infinite step reaches infinity once", 0, kInf, kInf, {0, kInf}},
        {"from -inf the infinite step gives NaN", -kInf, kInf, kInf, {-kInf}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Zellen z = ZellenDerSpalte(f.minY, f.maxY, f.schritt);
        ASSERT_EQ(z.y.size(), f.y.size());
        for (std::size_t i = 0; i < f.y.size(); ++i) EXPECT_EQ(Bits(z.y[i]), Bits(f.y[i]));
        const double ende = f.y.back() + f.schritt;
        // Either the bits match, or both values are NaN. NaN results are only required to be NaN,
        // not a particular bit pattern.
        EXPECT_TRUE(Bits(z.ende) == Bits(ende) || (std::isnan(z.ende) && std::isnan(ende)));
    }
}

// When the first value already fails the test, nothing is emitted and ende is minY itself.
TEST(ZellenDerSpalte, NothingPassesTheFirstTest) {
    const struct {
        const char* name;
        double minY, maxY, schritt;
    } faelle[] = {
        {"NaN lower bound", kNaN, 1, 0.01},
        {"NaN upper bound", 0, kNaN, 0.01},
        {"NaN step counting up is taken as counting down", 0, 1, kNaN},
        {"positive step, lower bound above the upper", 2, 1, 0.01},
        {"negative step, lower bound below the upper", 1, 2, -0.01},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Zellen z = ZellenDerSpalte(f.minY, f.maxY, f.schritt);
        EXPECT_TRUE(z.y.empty());
        EXPECT_EQ(Bits(z.ende), Bits(f.minY));
    }
}

TEST(ZellenDerSpalte, HugeSpanIsCutAtTheCellLimit) {
    // Steps of 1 from 0 are exact. So the last value kept is kHoechstZellen - 1, and ende is one
    // past it.
    const Zellen z = ZellenDerSpalte(0, 1e300, 1);
    ASSERT_EQ(z.y.size(), kHoechstZellen);
    EXPECT_EQ(z.y.back(), static_cast<double>(kHoechstZellen - 1));
    EXPECT_EQ(z.ende, static_cast<double>(kHoechstZellen));
}

}  // namespace
}  // namespace fraktal
