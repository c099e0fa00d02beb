/*
 * Lays a column's job out, computes single pieces with a kernel, and runs the claiming loop that
 * workers and the caller share.
 */
#include "escape_time/auftrag.h"

#include <algorithm>

namespace fraktal {

void Auftrag::LegeAus() {
    y = ZellenDerSpalte(spalte.minY, spalte.maxY, spalte.schrittY).y;
    ergebnis.resize(y.size());
    const std::size_t schritte =
        static_cast<std::size_t>(std::max(LetzterSchritt(spalte.iterationen), 0)) + 1;
    // For example, 100 iterations give 101 steps, 131072/101 = 1297, clamped to 1024 cells; 1000
    // iterations give 130 cells.
    stueckZellen = std::clamp<std::size_t>(kStueckSchritte / schritte, 64, 1024);
    // Ceiling division, so the last piece may be short; a column with no cells has no pieces.
    stuecke = (y.size() + stueckZellen - 1) / stueckZellen;
    fertig = std::make_unique<std::atomic<bool>[]>(stuecke);
    // The release store follows every field write, so a reader that sees kAusgelegt also sees the
    // fields.
    zustand.store(kAusgelegt, std::memory_order_release);
}

void Auftrag::Rechne(Kern kern, std::size_t stueck, Ergebnis* aus) const {
    const std::size_t von = stueck * stueckZellen;
    const std::size_t bis = std::min(von + stueckZellen, y.size());
    kern(spalte, y.data() + von, bis - von, aus + von);
}

void Auftrag::Arbeite(Kern kern, const std::atomic<bool>& ende, const std::function<void()>& nachDemNehmen) {
    // ende and geschlossen are tested before each claim, so a claimed piece is always finished. A
    // fetch_add past stuecke only ends the loop.
    for (std::size_t k; !ende.load() && !geschlossen.load() && (k = naechstes.fetch_add(1)) < stuecke;) {
        if (nachDemNehmen) nachDemNehmen();
        Rechne(kern, k, ergebnis.data());
        fertig[k].store(true, std::memory_order_release);
    }
}

}  // namespace fraktal
