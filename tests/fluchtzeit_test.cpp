// Escape-time arithmetic of one cell, the cell loop of a column, and the column engine that must agree
// with the plain rule bit for bit.
#include "fractal_image/fluchtzeit.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "fractal_image/spaltenrechner.h"

namespace fraktal {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// ---------------------------------------------------------------------------------------------------
// One cell

struct Zelle {
    const char* name;
    double cRe, cIm, z0Re, z0Im, iterationen, radius;
    bool entkommen;
    int schritt;
};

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
        if (e.entkommen) {
            EXPECT_EQ(Bits(e.abstand), Bits(0.0));
        }
    }
}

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
            double zRe = 0.1, zIm = -0.05, abstand = 0;
            int n = 0;
            bool entkommen = false;
            for (; n <= 300; ++n) {
                const double zNeuRe = (zRe * zRe - zIm * zIm) + cRe;
                const double zNeuIm = zIm * (zRe * 2) + cIm;
                if (4 < std::sqrt(zNeuRe * zNeuRe + zNeuIm * zNeuIm)) {
                    entkommen = true;
                    break;
                }
                abstand = std::sqrt((zNeuRe - zRe) * (zNeuRe - zRe) + (zNeuIm - zIm) * (zNeuIm - zIm));
                zRe = zNeuRe;
                zIm = zNeuIm;
            }
            const Ergebnis e = Fluchtzeit(cRe, cIm, 0.1, -0.05, 300, 4);
            ASSERT_EQ(e.entkommen, entkommen) << cRe << " " << cIm;
            ASSERT_EQ(e.schritt, n) << cRe << " " << cIm;
            if (!entkommen) {
                ASSERT_EQ(Bits(e.abstand), Bits(abstand)) << cRe << " " << cIm;
            }
        }
    }
}

TEST(Fluchtzeit, NearZeroSettlesWithTinyDistance) {
    const Ergebnis e = Fluchtzeit(0.001, -0.002, 0, 0, 100, 30);
    EXPECT_FALSE(e.entkommen);
    EXPECT_LT(e.abstand, 1e-12);
}

TEST(Fluchtzeit, DistanceThatIsNotANumberIsTheQuietNaN) {
    // A NaN start value, and an orbit that overflows to infinity and then to inf - inf.
    const Ergebnis nanStart = Fluchtzeit(0, 0, -kNaN, 0, 10, 30);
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
    EXPECT_EQ(Bits(z.ende), Bits(z.y.back() + schritt));
    if (schritt >= 0) {
        EXPECT_LE(z.y.back(), maxY);
        EXPECT_GT(z.ende, maxY);
    } else {
        EXPECT_GE(z.y.back(), maxY);
        EXPECT_LT(z.ende, maxY);
    }
}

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
        const Zellen ab = ZellenDerSpalte(1.5, -1.5, ((-1.5 - 1.5) * faktor) / 600);
        ASSERT_EQ(ab.y.size(), auf.y.size());
        for (std::size_t i = 0; i < ab.y.size(); ++i) ASSERT_EQ(Bits(ab.y[i]), Bits(-auf.y[i])) << i;
        PruefeZaehlschleife(ab, 1.5, -1.5, -schritt);
    }
}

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
        EXPECT_TRUE(Bits(z.ende) == Bits(ende) || (std::isnan(z.ende) && std::isnan(ende)));
    }
}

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
    const Zellen z = ZellenDerSpalte(0, 1e300, 1);
    ASSERT_EQ(z.y.size(), kHoechstZellen);
    EXPECT_EQ(z.y.back(), static_cast<double>(kHoechstZellen - 1));
    EXPECT_EQ(z.ende, static_cast<double>(kHoechstZellen));
}

// ---------------------------------------------------------------------------------------------------
// The column engine

TEST(Spalte, EqualityIsBitwise) {
    const Spalte a{-0.5, -1.5, 1.5, 0.015, 0, 0, 100, 30};
    Spalte b = a;
    EXPECT_TRUE(a == b);
    b.radius = 30.000000000000004;
    EXPECT_FALSE(a == b);
    b = a;
    b.startX = -0.0;
    EXPECT_FALSE(a == b);
    b = a;
    b.iterationen = kNaN;
    Spalte c = b;
    EXPECT_TRUE(b == c);
    c.iterationen = -kNaN;
    EXPECT_FALSE(b == c);
}

struct Ansicht {
    const char* name;
    double minX, maxX, minY, maxY, faktor, startX, startY, iterationen, radius;

    // The build's columns: the counting loop of PunktX, each with the cells of the counting loop of PunktY.
    std::vector<Spalte> Spalten() const {
        const double schrittX = ((maxX - minX) * faktor) / 900;
        const double schrittY = ((maxY - minY) * faktor) / 600;
        std::vector<Spalte> spalten;
        for (const double x : ZellenDerSpalte(minX, maxX, schrittX).y)
            spalten.push_back({x, minY, maxY, schrittY, startX, startY, iterationen, radius});
        return spalten;
    }
};

const Ansicht kAnsichten[] = {
    {"start interval, factor 3", -3, 1.5, -1.5, 1.5, 3, 0, 0, 100, 30},
    {"reversed bounds", 1.5, -3, 1.5, -1.5, 5, 0, 0, 100, 30},
    {"narrow zoomed view", -0.743643, -0.743637, 0.131825, 0.131829, 5, 0, 0, 1000, 30},
    {"start value off zero, small radius", -2, 1, -1.2, 1.2, 6, 0.3, -0.2, 60, 2},
    {"NaN start value", -2, 1, -1, 1, 30, kNaN, 0, 40, 30},
    {"NaN radius", -2, 1, -1, 1, 30, 0, 0, 40, kNaN},
    {"infinite radius", -2, 1, -1, 1, 30, 0, 0, 40, kInf},
    {"NaN iteration count", -2, 1, -1, 1, 30, 0, 0, kNaN, 30},
    {"negative iteration count", -2, 1, -1, 1, 30, 0, 0, -3, 30},
    {"start values that overflow", -2, 1, -1, 1, 30, 1e200, -1e200, 20, 1e300},
    {"huge bounds overflow the orbit", -1e306, 1e306, -1e306, 1e306, 30, 0, 0, 20, kInf},
    {"bounds that overflow the steps", -1e308, 1e308, -1e308, 1e308, 30, 0, 0, 20, 30},
    {"infinite upper bound", -2, 1, -1, kInf, 30, 0, 0, 20, 30},
    {"NaN lower bound", -2, 1, kNaN, 1, 30, 0, 0, 20, 30},
    {"equal bounds", 0.25, 0.25, -0.5, -0.5, 3, 0, 0, 100, 30},
};

void PruefeWieFluchtzeit(const Spalte& s, const std::vector<Ergebnis>& ergebnis) {
    const std::vector<double> y = ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y;
    ASSERT_EQ(ergebnis.size(), y.size()) << "column at " << s.punktX;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const Ergebnis soll = Fluchtzeit(s.punktX, y[i], s.startX, s.startY, s.iterationen, s.radius);
        const Ergebnis& ist = ergebnis[i];
        ASSERT_TRUE(ist.entkommen == soll.entkommen && ist.schritt == soll.schritt &&
                    Bits(ist.abstand) == Bits(soll.abstand))
            << "cell (" << s.punktX << ", " << y[i] << "): got " << ist.entkommen << "/" << ist.schritt << "/"
            << ist.abstand << ", plain rule " << soll.entkommen << "/" << soll.schritt << "/" << soll.abstand;
    }
}

TEST(SpaltenRechner, EveryLaneKernelMatchesThePlainRule) {
    for (const Befehlssatz satz : {Befehlssatz::Sse2, Befehlssatz::Avx2}) {
        if (!Verfuegbar(satz)) continue;
        for (const Ansicht& a : kAnsichten) {
            SCOPED_TRACE(std::string(a.name) + (satz == Befehlssatz::Avx2 ? " (AVX2)" : " (SSE2)"));
            for (const Spalte& s : a.Spalten()) {
                const std::vector<double> y = ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y;
                std::vector<Ergebnis> aus(y.size(), Ergebnis{true, -7, -7.0});
                RechneZellen(satz, s, y.data(), y.size(), aus.data());
                PruefeWieFluchtzeit(s, aus);
            }
        }
    }
}

TEST(SpaltenRechner, EveryLaneKernelKeepsTheEdgesOfTheRule) {
    // Columns whose cells meet the rule's edges: a modulus exactly equal to the radius (c = (18, +-24) and
    // c = (30, 0) have |z1| = 30), the last step at the count, and escapes on the last step.
    const Spalte spalten[] = {
        {18, -24, 24, 24, 0, 0, 5, 30},              // cells -24, 0, 24
        {30, -0.5, 0.5, 0.5, 0, 0, 0, 30},           // one step only: (30, 0) stays, its neighbours escape
        {30, -0.5, 0.5, 0.25, 0, 0, 1, 30},          // (30, 0) escapes on its last step
        {-3, -1.5, 1.5, 0.75, 0, 0, 2, 30},          // (-3, 1.5) escapes at step 2, the last one
        {-1, -0.1, 0.1, 0.1, 0, 0, 7.5, 30},         // c = -1 jumps by exactly 1
        {1.25, 0x1p-26, 0x1p-26, 1, 0, 0, 0, 1.25},  // |z1| rounds to the radius
    };
    for (const Befehlssatz satz : {Befehlssatz::Sse2, Befehlssatz::Avx2}) {
        if (!Verfuegbar(satz)) continue;
        for (const Spalte& s : spalten) {
            const std::vector<double> y = ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y;
            std::vector<Ergebnis> aus(y.size(), Ergebnis{true, -7, -7.0});
            RechneZellen(satz, s, y.data(), y.size(), aus.data());
            PruefeWieFluchtzeit(s, aus);
        }
    }
}

TEST(SpaltenRechner, KernelHandlesPiecesSmallerThanItsLanes) {
    // The pieces of a column rarely fill all lanes: check every count from 0 to a few lane groups.
    const Spalte s{-0.75, -1.2, 1.2, 0.004, 0, 0, 200, 30};
    const std::vector<double> y = ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y;
    for (const Befehlssatz satz : {Befehlssatz::Sse2, Befehlssatz::Avx2}) {
        if (!Verfuegbar(satz)) continue;
        for (std::size_t anzahl = 0; anzahl <= 19; ++anzahl) {
            std::vector<Ergebnis> aus(anzahl + 1, Ergebnis{true, -7, -7.0});
            RechneZellen(satz, s, y.data() + 250, anzahl, aus.data());
            for (std::size_t i = 0; i < anzahl; ++i) {
                const Ergebnis soll = Fluchtzeit(s.punktX, y[250 + i], 0, 0, 200, 30);
                EXPECT_EQ(aus[i].entkommen, soll.entkommen);
                EXPECT_EQ(aus[i].schritt, soll.schritt);
                EXPECT_EQ(Bits(aus[i].abstand), Bits(soll.abstand));
            }
            EXPECT_EQ(aus[anzahl].schritt, -7) << "wrote past the piece of " << anzahl;
        }
    }
}

TEST(SpaltenRechner, ColumnsWithoutAnnouncementMatchThePlainRule) {
    SpaltenRechner rechner(4);
    for (const Ansicht& a : kAnsichten) {
        SCOPED_TRACE(a.name);
        for (const Spalte& s : a.Spalten()) PruefeWieFluchtzeit(s, rechner.Rechne(s));
    }
}

TEST(SpaltenRechner, ColumnsAnnouncedAsTheBuildDoesMatchThePlainRule) {
    SpaltenRechner rechner(4);
    for (const Ansicht& a : kAnsichten) {
        SCOPED_TRACE(a.name);
        const std::vector<Spalte> spalten = a.Spalten();
        for (std::size_t k = 0; k < spalten.size(); ++k) {
            PruefeWieFluchtzeit(spalten[k], rechner.Rechne(spalten[k]));
            const std::size_t bis = std::min(spalten.size(), k + 1 + 40);
            rechner.Vorausrechnen(std::vector<Spalte>(spalten.begin() + k + 1, spalten.begin() + bis));
        }
    }
}

TEST(SpaltenRechner, WrongAnnouncementsDoNotLeakIntoResults) {
    const Ansicht& a = kAnsichten[0];
    const std::vector<Spalte> spalten = a.Spalten();
    SpaltenRechner rechner(3);

    // Announced with another radius, another start value and another count: same sample points, other
    // results; then asked with the real inputs.
    for (const auto aendere : {+[](Spalte& s) { s.radius = 2; }, +[](Spalte& s) { s.startX = 0.25; },
                               +[](Spalte& s) { s.iterationen = 7; }, +[](Spalte& s) { s.minY += 0.001; }}) {
        std::vector<Spalte> falsch = spalten;
        for (Spalte& s : falsch) aendere(s);
        rechner.Vorausrechnen(falsch);
        for (std::size_t k = 0; k < spalten.size(); k += 17)
            PruefeWieFluchtzeit(spalten[k], rechner.Rechne(spalten[k]));
    }

    // Announced in one order, asked in another: skipping ahead drops what lay before, going back computes
    // anew.
    rechner.Vorausrechnen(std::vector<Spalte>(spalten.begin(), spalten.begin() + 60));
    for (const std::size_t k : {30u, 5u, 31u, 59u, 0u, 200u, 32u})
        PruefeWieFluchtzeit(spalten[k], rechner.Rechne(spalten[k]));

    // The same column twice in a row, and a column announced twice.
    PruefeWieFluchtzeit(spalten[7], rechner.Rechne(spalten[7]));
    PruefeWieFluchtzeit(spalten[7], rechner.Rechne(spalten[7]));
    rechner.Vorausrechnen({spalten[8], spalten[8], spalten[9]});
    for (const std::size_t k : {8u, 8u, 9u, 8u}) PruefeWieFluchtzeit(spalten[k], rechner.Rechne(spalten[k]));

    // Announced, then the announcement taken back.
    rechner.Vorausrechnen(std::vector<Spalte>(spalten.begin() + 100, spalten.end()));
    rechner.Vorausrechnen({});
    PruefeWieFluchtzeit(spalten[100], rechner.Rechne(spalten[100]));
}

TEST(SpaltenRechner, ResultOfAnEmptyColumnIsEmpty) {
    SpaltenRechner rechner(2);
    EXPECT_TRUE(rechner.Rechne({0, kNaN, 1, 0.01, 0, 0, 100, 30}).empty());
    EXPECT_TRUE(rechner.Rechne({0, 1, -1, 0.01, 0, 0, 100, 30}).empty());
}

TEST(SpaltenRechner, SingleWorkerAndDefaultPoolMatchThePlainRule) {
    const std::vector<Spalte> spalten = kAnsichten[3].Spalten();
    SpaltenRechner einer(1);
    SpaltenRechner alle;
    einer.Vorausrechnen(spalten);
    alle.Vorausrechnen(spalten);
    for (const Spalte& s : spalten) {
        PruefeWieFluchtzeit(s, einer.Rechne(s));
        PruefeWieFluchtzeit(s, alle.Rechne(s));
    }
}

TEST(SpaltenRechner, ColumnPartlyHeldByABusyWorker) {
    // Interior cells with the counter's full range: every piece keeps its worker busy for a while, so the
    // caller finds pieces still held by the single worker and either waits for them or computes them itself.
    const Spalte s{-0.1, -0.3, 0.3, 0.002, 0, 0, 1e9, 30};
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        SpaltenRechner rechner(1);
        rechner.Vorausrechnen({s});
        std::this_thread::sleep_for(std::chrono::microseconds(700 * durchgang));
        PruefeWieFluchtzeit(s, rechner.Rechne(s));
    }
}

TEST(SpaltenRechner, DestroyedWithWorkInFlight) {
    // Columns through the set's interior with the counter's full range: each piece takes a while.
    std::vector<Spalte> schwer;
    for (int k = 0; k < 64; ++k) schwer.push_back({-0.2 + k * 1e-4, -0.3, 0.3, 0.004, 0, 0, 1e9, 30});
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        SpaltenRechner rechner(4);
        rechner.Vorausrechnen(schwer);
        if (durchgang == 1) PruefeWieFluchtzeit(schwer[5], rechner.Rechne(schwer[5]));
        if (durchgang == 2) rechner.Vorausrechnen(std::vector<Spalte>(schwer.rbegin(), schwer.rend()));
    }
}

}  // namespace
}  // namespace fraktal
