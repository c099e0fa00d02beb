// One column's job in the column engine: its cells laid out into pieces of work that the workers and the
// calling thread claim one by one. Only the engine uses it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "escape_time/kerne.h"

namespace fraktal {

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

    // Lays out the cells and pieces; then publishes them by setting `zustand` to kAusgelegt.
    void LegeAus();
    // Only once laid out: computes piece `stueck` into aus (indexed like y).
    void Rechne(Kern kern, std::size_t stueck, Ergebnis* aus) const;
    // Only once laid out: claims and computes pieces as long as there are any and `ende` is not set.
    // `nachDemNehmen`, if set, runs right after a piece is claimed and before it is computed (tests
    // hold a worker there).
    void Arbeite(Kern kern, const std::atomic<bool>& ende, const std::function<void()>& nachDemNehmen = {});
};

}  // namespace fraktal
