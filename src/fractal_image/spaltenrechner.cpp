#include "fractal_image/spaltenrechner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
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

Kern KernFuer(Befehlssatz satz) {
#if defined(__x86_64__)
    return satz == Befehlssatz::Avx2 && HatAvx2() ? KernAvx2 : KernSse2;
#else
    (void)satz;
    return KernSkalar;
#endif
}

// A column is split into pieces of work of about this many steps at most (cells times steps per cell), so
// that a piece holds a worker for a fraction of a millisecond; short counts give whole columns.
constexpr std::size_t kStueckSchritte = 128 * 1024;

// One column's job. The first to take it, a worker or the caller, lays out its cells and pieces; pieces are
// then claimed by counting `naechstes` up, and whoever claims one writes its results and marks it in
// `fertig`, which publishes them.
struct Auftrag {
    enum Zustand : int { kNeu, kWirdAusgelegt, kAusgelegt };

    const Spalte spalte;
    // Written by whoever lays the job out, before `zustand` becomes kAusgelegt.
    std::vector<double> y;
    std::vector<Ergebnis> ergebnis;
    std::size_t stueckZellen = 0;
    std::size_t stuecke = 0;
    std::unique_ptr<std::atomic<bool>[]> fertig;
    std::atomic<int> zustand = kNeu;  // leaves kNeu under the engine's mutex
    std::atomic<std::size_t> naechstes = 0;
    std::atomic<bool> geschlossen = false;

    explicit Auftrag(const Spalte& s) : spalte(s) {}

    bool Ausgelegt() const { return zustand.load(std::memory_order_acquire) == kAusgelegt; }
    // Nothing left to take: closed, or laid out with every piece claimed.
    bool Erschoepft() const { return geschlossen.load() || (Ausgelegt() && naechstes.load() >= stuecke); }
    // Something to take now: laying it out, or a piece.
    bool Nehmbar() const { return !Erschoepft() && zustand.load() != kWirdAusgelegt; }
    // With the engine's mutex held: whether the caller is the one to lay it out.
    bool UebernimmAuslegen() {
        if (zustand.load() != kNeu) return false;
        zustand.store(kWirdAusgelegt);
        return true;
    }
    // Leaves the unclaimed pieces undone; pieces in hand are finished.
    void Schliesse() { geschlossen.store(true); }

    void LegeAus() {
        y = ZellenDerSpalte(spalte.minY, spalte.maxY, spalte.schrittY).y;
        ergebnis.resize(y.size());
        const std::size_t schritte =
            static_cast<std::size_t>(std::max(LetzterSchritt(spalte.iterationen), 0)) + 1;
        stueckZellen = std::clamp<std::size_t>(kStueckSchritte / schritte, 64, 1024);
        stuecke = (y.size() + stueckZellen - 1) / stueckZellen;
        fertig = std::make_unique<std::atomic<bool>[]>(stuecke);
        zustand.store(kAusgelegt, std::memory_order_release);
    }

    // Only once laid out.
    void Rechne(Kern kern, std::size_t stueck, Ergebnis* aus) const {
        const std::size_t von = stueck * stueckZellen;
        const std::size_t bis = std::min(von + stueckZellen, y.size());
        kern(spalte, y.data() + von, bis - von, aus + von);
    }
    // Only once laid out: claims and computes pieces as long as there are any.
    void Arbeite(Kern kern, const std::atomic<bool>& ende) {
        for (std::size_t k; !ende.load() && !geschlossen.load() && (k = naechstes.fetch_add(1)) < stuecke;) {
            Rechne(kern, k, ergebnis.data());
            fertig[k].store(true, std::memory_order_release);
        }
    }
};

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
// few dozen microseconds, so a few workers keep watching for new work for a while after running out
// instead of going to sleep at once. The calling thread wakes a worker only when all sleep; a worker that
// finds columns piling up wakes more, so the pool grows to the work without the calling thread paying.
constexpr unsigned kWaechter = 2;
constexpr auto kWachzeit = std::chrono::milliseconds(3);
// How long the caller waits for a piece a worker holds before computing it itself: a worker that the
// system has put aside for other programs must not hold up the build.
constexpr auto kGnadenfrist = std::chrono::microseconds(500);

struct SpaltenRechner::Innen {
    const Kern kern = KernFuer(Befehlssatz::Avx2);
    std::mutex mutex;
    std::condition_variable arbeit;                 // sleeping workers wait here for new work
    std::deque<std::shared_ptr<Auftrag>> schlange;  // announced columns, the one needed first in front
    std::size_t erster = 0;                         // the jobs in schlange before this index are exhausted
    std::atomic<std::uint64_t> stand = 0;           // counts additions of work
    std::atomic<bool> ende = false;                 // written under the mutex
    std::size_t schlafend = 0;                      // workers waiting on `arbeit`
    std::size_t wachend = 0;                        // workers watching `stand` without the mutex
    std::vector<std::thread> arbeiter;

    // Only the calling thread touches these.
    std::vector<Ergebnis> aktuell;
    std::optional<Spalte> aktuelleSpalte;

    // With the mutex held: the first job with something to take, or none.
    std::shared_ptr<Auftrag> Offener() {
        while (erster < schlange.size() && schlange[erster]->Erschoepft()) ++erster;
        for (std::size_t i = erster; i < schlange.size(); ++i) {
            if (schlange[i]->Nehmbar()) return schlange[i];
        }
        return nullptr;
    }

    // With the mutex held, after adding work: whether the calling thread has to wake a worker. Only when
    // all sleep; once one runs, the workers wake each other.
    bool NeueArbeit() {
        ++stand;
        return schlafend == arbeiter.size();
    }

    // Lays a job out and lets the watchers know that its pieces are there. (Sleeping workers are not woken
    // for this: they are only woken for work added by the caller or by a worker finding too much of it.)
    void LegeAus(Auftrag& auftrag) {
        auftrag.LegeAus();
        if (auftrag.stuecke > 1) ++stand;
    }

    // Watches for new work without the mutex; false when the watch ran out.
    bool Wache(std::uint64_t gesehen) const {
        const auto bis = std::chrono::steady_clock::now() + kWachzeit;
        while (stand.load() == gesehen && !ende.load()) {
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() > bis) return false;
        }
        return true;
    }

    void Arbeite() {
        std::unique_lock<std::mutex> sperre(mutex);
        bool frisch = true;  // just worked or woke: may watch before sleeping
        for (;;) {
            if (ende) return;
            const std::shared_ptr<Auftrag> auftrag = Offener();
            if (!auftrag) {
                const std::uint64_t gesehen = stand;
                if (frisch && wachend < kWaechter) {
                    ++wachend;
                    sperre.unlock();
                    frisch = Wache(gesehen);
                    sperre.lock();
                    --wachend;
                } else {
                    ++schlafend;
                    arbeit.wait(sperre, [&] { return ende || stand != gesehen; });
                    --schlafend;
                    frisch = true;
                }
                continue;
            }
            // Columns piling up beyond this one and the watchers: the pool falls behind, so this worker
            // brings in up to two more.
            const bool mehr = schlange.size() - erster > 1 + wachend;
            const std::size_t wecken = mehr ? std::min<std::size_t>(schlafend, 2) : 0;
            const bool auslegen = auftrag->UebernimmAuslegen();
            sperre.unlock();
            for (std::size_t i = 0; i < wecken; ++i) arbeit.notify_one();
            if (auslegen) LegeAus(*auftrag);
            auftrag->Arbeite(kern, ende);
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

SpaltenRechner::~SpaltenRechner() {
    Beende();
}

const std::vector<Ergebnis>& SpaltenRechner::Rechne(const Spalte& s) {
    Innen& in = *innen_;
    if (in.aktuelleSpalte && *in.aktuelleSpalte == s) return in.aktuell;

    std::shared_ptr<Auftrag> auftrag;
    bool auslegen = false;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        const auto treffer = std::find_if(in.schlange.begin(), in.schlange.end(),
                                          [&s](const auto& a) { return a->spalte == s; });
        if (treffer != in.schlange.end()) {
            // The columns announced before this one were skipped.
            for (auto it = in.schlange.begin(); it != treffer; ++it) (*it)->Schliesse();
            in.schlange.erase(in.schlange.begin(), treffer);
            in.erster = 0;
            auftrag = in.schlange.front();
            auslegen = auftrag->UebernimmAuslegen();
        }
    }
    if (!auftrag) {
        auftrag = std::make_shared<Auftrag>(s);
        auslegen = auftrag->UebernimmAuslegen();
        bool wecken = false;
        {
            std::lock_guard<std::mutex> sperre(in.mutex);
            in.schlange.push_front(auftrag);
            in.erster = 0;
            wecken = in.NeueArbeit();
        }
        if (wecken) in.arbeit.notify_one();
    }

    // Lay the column out, or wait for the worker doing so; take part in its open pieces; then collect the
    // results. A worker that holds up the column beyond the grace period (the system may have put it aside
    // for other programs) is not waited for: what it holds is computed here as well, into the result
    // directly, and its own copy is left to it.
    const auto frist = std::chrono::steady_clock::now() + kGnadenfrist;
    const auto warte = [&](const auto& bedingung) {
        while (!bedingung() && std::chrono::steady_clock::now() < frist) std::this_thread::yield();
        return bedingung();
    };
    if (auslegen) in.LegeAus(*auftrag);
    if (warte([&] { return auftrag->Ausgelegt(); })) {
        auftrag->Arbeite(in.kern, in.ende);
        in.aktuell.resize(auftrag->y.size());
        for (std::size_t k = 0; k < auftrag->stuecke; ++k) {
            if (warte([&] { return auftrag->fertig[k].load(std::memory_order_acquire); })) {
                const std::size_t von = k * auftrag->stueckZellen;
                const std::size_t bis = std::min(von + auftrag->stueckZellen, auftrag->y.size());
                std::copy(auftrag->ergebnis.begin() + von, auftrag->ergebnis.begin() + bis,
                          in.aktuell.begin() + von);
            } else {
                auftrag->Rechne(in.kern, k, in.aktuell.data());
            }
        }
    } else {
        const std::vector<double> y = ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y;
        in.aktuell.resize(y.size());
        in.kern(s, y.data(), y.size(), in.aktuell.data());
    }
    auftrag->Schliesse();
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        in.schlange.pop_front();  // the column in hand stands in front
        in.erster = 0;
    }
    in.aktuelleSpalte = s;
    return in.aktuell;
}

void SpaltenRechner::Vorausrechnen(std::vector<Spalte> naechste) {
    Innen& in = *innen_;
    if (naechste.size() > kHoechstVoraus) naechste.resize(kHoechstVoraus);

    // Usually the announcement goes on where the list stands after the column just taken: then only the
    // new columns are laid out and appended.
    std::size_t bisher = 0;
    bool fortsetzung = false;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        bisher = in.schlange.size();
        fortsetzung = bisher <= naechste.size();
        for (std::size_t i = 0; i < bisher && fortsetzung; ++i)
            fortsetzung = in.schlange[i]->spalte == naechste[i];
    }
    if (fortsetzung) {
        if (bisher == naechste.size()) return;
        std::vector<std::shared_ptr<Auftrag>> neu;
        for (std::size_t i = bisher; i < naechste.size(); ++i)
            neu.push_back(std::make_shared<Auftrag>(naechste[i]));
        bool wecken = false;
        {
            std::lock_guard<std::mutex> sperre(in.mutex);
            in.schlange.insert(in.schlange.end(), neu.begin(), neu.end());
            wecken = in.NeueArbeit();
        }
        if (wecken) in.arbeit.notify_one();
        return;
    }

    // Otherwise the list is rebuilt: announced columns that appear again keep their job, the others are
    // dropped. Only this thread changes the list, so the copy taken here stays the current list.
    std::vector<std::shared_ptr<Auftrag>> alt;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        alt.assign(in.schlange.begin(), in.schlange.end());
    }
    std::deque<std::shared_ptr<Auftrag>> neu;
    std::vector<bool> uebernommen(alt.size(), false);
    std::size_t hinweis = 0;  // the search for a match starts after the last one
    for (const Spalte& s : naechste) {
        std::shared_ptr<Auftrag> auftrag;
        for (std::size_t k = 0; k < alt.size() && !auftrag; ++k) {
            const std::size_t j = (hinweis + k) % alt.size();
            if (!uebernommen[j] && alt[j]->spalte == s) {
                auftrag = alt[j];
                uebernommen[j] = true;
                hinweis = j + 1;
            }
        }
        neu.push_back(auftrag ? std::move(auftrag) : std::make_shared<Auftrag>(s));
    }
    for (std::size_t j = 0; j < alt.size(); ++j) {
        if (!uebernommen[j]) alt[j]->Schliesse();
    }
    bool wecken = false;
    {
        std::lock_guard<std::mutex> sperre(in.mutex);
        in.schlange.swap(neu);
        in.erster = 0;
        wecken = !in.schlange.empty() && in.NeueArbeit();
    }
    if (wecken) in.arbeit.notify_one();
}

}  // namespace fraktal
