#include "fractal_image/spaltenrechner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fraktal {

bool Spalte::operator==(const Spalte& andere) const {
    static_assert(sizeof(Spalte) == 8 * sizeof(double), "Spalte holds exactly eight doubles");
    return std::memcmp(this, &andere, sizeof(Spalte)) == 0;
}

namespace {

using Kern = void (*)(const Spalte&, const double*, std::size_t, Ergebnis*);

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
                    aus[index[g][b]] = entkommen[g][b] ? Ergebnis{true, static_cast<int>(n[g][b]), 0.0}
                                                       : Ergebnis{false, letzter + 1,
                                                                  SchrittAbstand(zNeuRe[g][b], zNeuIm[g][b],
                                                                                 zRe[g][b], zIm[g][b])};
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

Kern KernFuer(Befehlssatz satz) {
#if defined(__x86_64__)
    return satz == Befehlssatz::Avx2 && HatAvx2() ? KernAvx2 : KernSse2;
#else
    (void)satz;
    return KernSkalar;
#endif
}

// A column announced ahead is one piece of work: the worker that takes it lays out its cells and computes
// them all. A column needed now is split into pieces of this many cells, shared by the pool and the caller.
constexpr std::size_t kStueck = 64;
// A worker computing a whole column looks for the end of the engine after each run of this many cells.
constexpr std::size_t kGanzStueck = 1024;

// One column's job. `ganz`, `stuecke` and `vergeben` are guarded by the engine's mutex; the cells and
// results are written only by whoever claimed a piece, and `erledigt` publishes them.
struct Auftrag {
    Spalte spalte;
    bool ganz = true;
    std::vector<double> y;
    std::vector<Ergebnis> ergebnis;
    std::size_t stuecke = 1;
    std::size_t vergeben = 0;
    std::atomic<std::size_t> erledigt = 0;
};

void LegeAus(Auftrag& auftrag) {
    auftrag.y = ZellenDerSpalte(auftrag.spalte.minY, auftrag.spalte.maxY, auftrag.spalte.schrittY).y;
    auftrag.ergebnis.resize(auftrag.y.size());
}

// Turns a laid-out job into pieces of kStueck cells (none for an empty column).
void Teile(Auftrag& auftrag) {
    auftrag.ganz = false;
    auftrag.stuecke = (auftrag.y.size() + kStueck - 1) / kStueck;
    auftrag.vergeben = 0;
}

void RechneStueck(Kern kern, Auftrag& auftrag, std::size_t stueck, const std::atomic<bool>& ende) {
    if (auftrag.ganz) {
        LegeAus(auftrag);
        for (std::size_t von = 0; von < auftrag.y.size() && !ende.load(); von += kGanzStueck) {
            const std::size_t bis = std::min(von + kGanzStueck, auftrag.y.size());
            kern(auftrag.spalte, auftrag.y.data() + von, bis - von, auftrag.ergebnis.data() + von);
        }
    } else {
        const std::size_t von = stueck * kStueck;
        const std::size_t bis = std::min(von + kStueck, auftrag.y.size());
        kern(auftrag.spalte, auftrag.y.data() + von, bis - von, auftrag.ergebnis.data() + von);
    }
    auftrag.erledigt.fetch_add(1, std::memory_order_release);
}

}  // namespace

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

// Waking a sleeping thread is a system call whose cost falls on the waker and whose delay until the thread
// runs can reach a good part of a millisecond. The build asks for a column and announces the next one every
// few dozen microseconds, so a few workers keep watching for new pieces for a while after running out
// instead of going to sleep at once; a worker that takes a piece while more are waiting and nobody watches
// wakes a sleeping one, so the pool grows to the work without the calling thread paying for it.
constexpr unsigned kWaechter = 2;
constexpr auto kWachzeit = std::chrono::milliseconds(3);

struct SpaltenRechner::Innen {
    const Kern kern = KernFuer(Befehlssatz::Avx2);
    std::mutex mutex;
    std::condition_variable arbeit;                 // sleeping workers wait here for unclaimed pieces
    std::deque<std::shared_ptr<Auftrag>> schlange;  // announced columns, the one needed first in front
    std::atomic<std::size_t> offen = 0;             // unclaimed pieces in schlange; written under the mutex
    std::atomic<bool> ende = false;                 // written under the mutex
    std::size_t schlafend = 0;                      // workers waiting on `arbeit`
    std::size_t wachend = 0;                        // workers watching `offen` without the mutex
    std::vector<std::thread> arbeiter;

    // Only the calling thread touches these.
    std::vector<Ergebnis> aktuell;
    std::optional<Spalte> aktuelleSpalte;

    static std::size_t Unvergeben(const Auftrag& auftrag) { return auftrag.stuecke - auftrag.vergeben; }

    // With the mutex held, for a worker: whether there are more unclaimed pieces than watchers to take
    // them, and a sleeping worker to wake for them.
    bool SollWecken() const { return offen > wachend && schlafend > 0; }
    // For the calling thread: only when all workers sleep; once one runs, the workers wake each other.
    bool SollAufwecken() const { return offen > 0 && schlafend == arbeiter.size(); }

    // Watches for pieces without the mutex; false when the watch ran out.
    bool Wache() const {
        const auto bis = std::chrono::steady_clock::now() + kWachzeit;
        while (offen.load() == 0 && !ende.load()) {
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() > bis) return false;
        }
        return true;
    }

    void Arbeite() {
        std::unique_lock<std::mutex> sperre(mutex);
        bool frisch = true;  // just finished a piece or woke: may watch before sleeping
        for (;;) {
            if (ende) return;
            if (offen == 0) {
                if (frisch && wachend < kWaechter) {
                    ++wachend;
                    sperre.unlock();
                    const bool gefunden = Wache();
                    sperre.lock();
                    --wachend;
                    frisch = gefunden;
                } else {
                    ++schlafend;
                    arbeit.wait(sperre, [this] { return ende || offen > 0; });
                    --schlafend;
                    frisch = true;
                }
                continue;
            }
            const auto auftrag = *std::find_if(schlange.begin(), schlange.end(),
                                               [](const auto& a) { return Unvergeben(*a) > 0; });
            const std::size_t stueck = auftrag->vergeben++;
            --offen;
            const bool wecken = SollWecken();
            sperre.unlock();
            if (wecken) arbeit.notify_one();
            RechneStueck(kern, *auftrag, stueck, ende);
            sperre.lock();
            frisch = true;
        }
    }
};

SpaltenRechner::SpaltenRechner(unsigned threads) : innen_(std::make_unique<Innen>()) {
    unsigned anzahl = threads != 0 ? threads : std::thread::hardware_concurrency();
    anzahl = std::clamp(anzahl, 1u, 256u);
    innen_->arbeiter.reserve(anzahl);
    try {
        for (unsigned i = 0; i < anzahl; ++i) innen_->arbeiter.emplace_back([this] { innen_->Arbeite(); });
    } catch (...) {
        Beende();
        throw;
    }
}

void SpaltenRechner::Beende() {
    {
        std::lock_guard<std::mutex> sperre(innen_->mutex);
        innen_->ende = true;
    }
    innen_->arbeit.notify_all();
    for (auto& t : innen_->arbeiter) t.join();
}

SpaltenRechner::~SpaltenRechner() { Beende(); }

const std::vector<Ergebnis>& SpaltenRechner::Rechne(const Spalte& s) {
    Innen& in = *innen_;
    if (in.aktuelleSpalte && *in.aktuelleSpalte == s) return in.aktuell;

    std::unique_lock<std::mutex> sperre(in.mutex);
    std::shared_ptr<Auftrag> auftrag;
    const auto treffer =
        std::find_if(in.schlange.begin(), in.schlange.end(), [&s](const auto& a) { return a->spalte == s; });
    if (treffer != in.schlange.end()) {
        // The columns announced before this one were skipped.
        for (auto it = in.schlange.begin(); it != treffer; ++it) in.offen -= Innen::Unvergeben(**it);
        in.schlange.erase(in.schlange.begin(), treffer);
        auftrag = in.schlange.front();
    }
    if (!auftrag || (auftrag->ganz && auftrag->vergeben == 0)) {
        // Not started: lay the column out here and split it over the pool. A job taken from the list is
        // claimed first, so that no worker starts it meanwhile.
        if (auftrag) {
            auftrag->vergeben = 1;
            --in.offen;
        } else {
            auftrag = std::make_shared<Auftrag>();
            auftrag->spalte = s;
        }
        sperre.unlock();
        LegeAus(*auftrag);
        sperre.lock();
        Teile(*auftrag);
        if (in.schlange.empty() || in.schlange.front() != auftrag) in.schlange.push_front(auftrag);
        in.offen += auftrag->stuecke;
        if (in.SollAufwecken()) in.arbeit.notify_one();
    }

    // Help with the column's unclaimed pieces, then wait for those the workers hold: at most one piece each.
    while (auftrag->vergeben < auftrag->stuecke) {
        const std::size_t stueck = auftrag->vergeben++;
        --in.offen;
        sperre.unlock();
        RechneStueck(in.kern, *auftrag, stueck, in.ende);
        sperre.lock();
    }
    const std::size_t stuecke = auftrag->stuecke;
    sperre.unlock();
    while (auftrag->erledigt.load(std::memory_order_acquire) < stuecke) std::this_thread::yield();
    sperre.lock();
    in.schlange.erase(std::find(in.schlange.begin(), in.schlange.end(), auftrag));
    sperre.unlock();

    in.aktuell = std::move(auftrag->ergebnis);
    in.aktuelleSpalte = s;
    return in.aktuell;
}

void SpaltenRechner::Vorausrechnen(std::vector<Spalte> naechste) {
    Innen& in = *innen_;
    if (naechste.size() > kHoechstVoraus) naechste.resize(kHoechstVoraus);

    // Only this thread changes the list, so a copy taken now stays the current list.
    std::vector<std::shared_ptr<Auftrag>> bisher;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        bisher.assign(in.schlange.begin(), in.schlange.end());
    }

    // Announcements usually slide on by one column, so the search for a match starts after the last one.
    std::deque<std::shared_ptr<Auftrag>> neu;
    std::vector<bool> uebernommen(bisher.size(), false);
    std::size_t hinweis = 0;
    for (const Spalte& s : naechste) {
        std::shared_ptr<Auftrag> auftrag;
        for (std::size_t k = 0; k < bisher.size() && !auftrag; ++k) {
            const std::size_t j = (hinweis + k) % bisher.size();
            if (!uebernommen[j] && bisher[j]->spalte == s) {
                auftrag = bisher[j];
                uebernommen[j] = true;
                hinweis = j + 1;
            }
        }
        if (!auftrag) {
            auftrag = std::make_shared<Auftrag>();
            auftrag->spalte = s;
        }
        neu.push_back(std::move(auftrag));
    }

    bool wecken = false;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        in.schlange.swap(neu);
        in.offen = 0;
        for (const auto& a : in.schlange) in.offen += Innen::Unvergeben(*a);
        wecken = in.SollAufwecken();
    }
    if (wecken) in.arbeit.notify_one();
}

}  // namespace fraktal
