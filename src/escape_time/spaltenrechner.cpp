#include "escape_time/spaltenrechner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "escape_time/auftrag.h"

namespace fraktal {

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
    std::function<void()> nachDemNehmen;  // set before the workers start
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
            auftrag->Arbeite(kern, ende, nachDemNehmen);
            sperre.lock();
            frisch = true;
        }
    }
};

SpaltenRechner::SpaltenRechner(unsigned threads, std::function<void()> nachDemNehmen)
    : innen_(std::make_unique<Innen>()) {
    innen_->nachDemNehmen = std::move(nachDemNehmen);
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

void SpaltenRechner::Vorausrechnen(const std::vector<Spalte>& liste) {
    Innen& in = *innen_;
    const std::span<const Spalte> naechste(liste.data(), std::min(liste.size(), kHoechstVoraus));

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
