#include "escape_time/kerne.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fraktal {

bool Spalte::operator==(const Spalte& andere) const {
    static_assert(sizeof(Spalte) == 8 * sizeof(double), "Spalte holds exactly eight doubles");
    return std::memcmp(this, &andere, sizeof(Spalte)) == 0;
}

namespace {

#if defined(__x86_64__)

// Lane kernels. Each lane works on one cell; when a lane's cell is done (escaped, or its last step ran)
// the lane stores the result and takes the next cell of the piece, so lanes never wait for each other.
// Every lane runs exactly the plain rule's operations in its order, and the square root is correctly
// rounded in vector and scalar form, so the results are those of Fluchtzeit bit for bit. The distance
// of two iterates is only needed after a cell's last step and is computed there, by the same function
// as in the plain rule.
//
// The kernel is written once with vector types of the compiler and instantiated per instruction set. It
// runs kGruppen independent vectors side by side, so their dependency chains hide each other's latency.

using V2 = double __attribute__((vector_size(16)));
using V4 = double __attribute__((vector_size(32)));

struct Sse2Satz {
    using V = V2;
    using M = decltype(V{} < V{});
    static void Wurzel(V& x) { x = reinterpret_cast<V>(_mm_sqrt_pd(reinterpret_cast<__m128d>(x))); }
    static bool Irgendeins(const M& m) { return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) != 0; }
};

struct Avx2Satz {
    using V = V4;
    using M = decltype(V{} < V{});
    // Vectors are passed by reference: these are only ever inlined into the AVX2 entry point.
    __attribute__((target("avx2"))) static void Wurzel(V& x) {
        x = reinterpret_cast<V>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(x)));
    }
    __attribute__((target("avx2"))) static bool Irgendeins(const M& m) {
        return _mm256_movemask_pd(reinterpret_cast<__m256d>(m)) != 0;
    }
};

constexpr int kGruppen = 2;

// Compiled only as part of the flattened per-set entry points below, which give it its instruction set.
template <class Satz>
inline void KernZellen(const Spalte& s, const double* y, std::size_t anzahl, Ergebnis* aus) {
    using V = typename Satz::V;
    using M = typename Satz::M;
    constexpr int kBahnen = sizeof(V) / sizeof(double);

    const int letzter = LetzterSchritt(s.iterationen);
    if (letzter < 0) {
        std::fill(aus, aus + anzahl, Ergebnis{false, 0, 0.0});
        return;
    }
    if (anzahl == 0) return;

    V cRe{}, radius{}, ende{}, zwei{}, eins{};
    for (int b = 0; b < kBahnen; ++b) {
        cRe[b] = s.punktX;
        radius[b] = s.radius;
        ende[b] = letzter;
        zwei[b] = 2;
        eins[b] = 1;
    }
    V zRe[kGruppen], zIm[kGruppen], cIm[kGruppen], n[kGruppen];
    M aktiv[kGruppen];
    std::size_t index[kGruppen][kBahnen] = {};
    std::size_t naechste = 0;
    for (int g = 0; g < kGruppen; ++g) {
        zRe[g] = zIm[g] = cIm[g] = n[g] = V{};
        aktiv[g] = M{};
        for (int b = 0; b < kBahnen; ++b) {
            zRe[g][b] = s.startX;
            zIm[g][b] = s.startY;
            if (naechste < anzahl) {
                index[g][b] = naechste;
                cIm[g][b] = y[naechste++];
                aktiv[g][b] = -1;
            }
        }
    }

    for (;;) {
        V zNeuRe[kGruppen], zNeuIm[kGruppen];
        M entkommen[kGruppen], fertig[kGruppen];
        M irgendwo{};
#pragma GCC unroll 4
        for (int g = 0; g < kGruppen; ++g) {
            zNeuRe[g] = (zRe[g] * zRe[g] - zIm[g] * zIm[g]) + cRe;
            zNeuIm[g] = zIm[g] * (zRe[g] * zwei) + cIm[g];
            V r = zNeuRe[g] * zNeuRe[g] + zNeuIm[g] * zNeuIm[g];
            Satz::Wurzel(r);
            entkommen[g] = radius < r;
            fertig[g] = (entkommen[g] | (n[g] == ende)) & aktiv[g];
            irgendwo |= fertig[g];
        }
        if (Satz::Irgendeins(irgendwo)) [[unlikely]] {
            M nochAktiv{};
            for (int g = 0; g < kGruppen; ++g) {
                for (int b = 0; b < kBahnen; ++b) {
                    if (!fertig[g][b]) continue;
                    aus[index[g][b]] =
                        entkommen[g][b]
                            ? Ergebnis{true, static_cast<int>(n[g][b]), 0.0}
                            : Ergebnis{false, letzter + 1,
                                       SchrittAbstand(zNeuRe[g][b], zNeuIm[g][b], zRe[g][b], zIm[g][b])};
                    if (naechste < anzahl) {
                        index[g][b] = naechste;
                        cIm[g][b] = y[naechste++];
                        zNeuRe[g][b] = s.startX;  // becomes the lane's z below
                        zNeuIm[g][b] = s.startY;
                        n[g][b] = -1;  // becomes 0 below
                    } else {
                        aktiv[g][b] = 0;
                    }
                }
                nochAktiv |= aktiv[g];
            }
            if (!Satz::Irgendeins(nochAktiv)) return;
        }
#pragma GCC unroll 4
        for (int g = 0; g < kGruppen; ++g) {
            zRe[g] = zNeuRe[g];
            zIm[g] = zNeuIm[g];
            n[g] += eins;
        }
    }
}

__attribute__((flatten)) void KernSse2(const Spalte& s, const double* y, std::size_t anzahl, Ergebnis* aus) {
    KernZellen<Sse2Satz>(s, y, anzahl, aus);
}

__attribute__((target("avx2"), flatten)) void KernAvx2(const Spalte& s, const double* y, std::size_t anzahl,
                                                       Ergebnis* aus) {
    KernZellen<Avx2Satz>(s, y, anzahl, aus);
}

bool HatAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#else  // no lane kernels for this processor: the plain rule cell by cell

void KernSkalar(const Spalte& s, const double* y, std::size_t anzahl, Ergebnis* aus) {
    for (std::size_t i = 0; i < anzahl; ++i)
        aus[i] = Fluchtzeit(s.punktX, y[i], s.startX, s.startY, s.iterationen, s.radius);
}

#endif

}  // namespace

Kern KernFuer(Befehlssatz satz) {
#if defined(__x86_64__)
    return satz == Befehlssatz::Avx2 && HatAvx2() ? KernAvx2 : KernSse2;
#else
    (void)satz;
    return KernSkalar;
#endif
}

bool Verfuegbar(Befehlssatz satz) {
#if defined(__x86_64__)
    return satz == Befehlssatz::Sse2 || HatAvx2();
#else
    (void)satz;
    return false;
#endif
}

void RechneZellen(Befehlssatz satz, const Spalte& s, const double* y, std::size_t anzahl, Ergebnis* aus) {
    KernFuer(satz)(s, y, anzahl, aus);
}

}  // namespace fraktal
