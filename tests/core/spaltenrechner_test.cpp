// The column engine: its lane kernels and its pool of workers must agree with the plain rule bit for bit,
// whatever the order of announcements and however the workers fall behind.
#include "escape_time/spaltenrechner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "rechenpruefung.h"

namespace fraktal {
namespace {

// The results of a column are those of Fluchtzeit, bit for bit.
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

// A worker that holds a piece beyond the grace period does not hold up the caller: the caller computes
// that piece itself, and the results are still those of the plain rule. The worker is held at the point
// where it has claimed the piece, so the caller can only finish by that path.
TEST(SpaltenRechner, PieceHeldByAStalledWorkerIsComputedByTheCaller) {
    std::atomic<int> genommen = 0;
    std::atomic<bool> frei = false, losgelassen = false;
    SpaltenRechner rechner(1, [&] {
        if (genommen.fetch_add(1) == 0) {
            // Only the first piece is held; a safety net ends the hold if the caller never comes back.
            const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!frei.load() && std::chrono::steady_clock::now() < bis)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            losgelassen = true;
        }
    });
    // 1000 steps per cell make pieces of 130 cells: the column has five of them.
    const Spalte s{-0.75, -1.5, 1.5, 0.005, 0, 0, 1000, 30};
    rechner.Vorausrechnen({s});
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (genommen.load() == 0 && std::chrono::steady_clock::now() < bis) std::this_thread::yield();
    ASSERT_EQ(genommen.load(), 1) << "the worker never took a piece";

    PruefeWieFluchtzeit(s, rechner.Rechne(s));
    EXPECT_FALSE(losgelassen.load()) << "the caller waited for the held piece";
    EXPECT_EQ(genommen.load(), 1) << "the held worker went on with other pieces";
    frei = true;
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
