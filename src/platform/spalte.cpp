// Boxes and whole columns of boxes in a picture's drawn layer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/bildfeld.h"
#include "platform/pixel.h"

namespace plat {

using pixel::Endlich;
using pixel::PixelIndex;

namespace {

// The whole pixels from p1 to p2 (in either order) within 0 .. grenze - 1: none where von > bis.
// False where an end is not finite.
bool Spanne(double p1, double p2, int grenze, int& von, int& bis) {
    // A NaN or infinite end gives no span, and callers then return false.
    if (!Endlich(p1, p2)) return false;
    // PixelIndex clamps to ±1e7 and floors, so p1 = -3.2 and p2 = 5.7 become -4 and 5; with grenze
    // 4 the clipping below leaves 0 .. 3.
    von = PixelIndex(p1);
    bis = PixelIndex(p2);
    if (von > bis) std::swap(von, bis);
    // Clipping can leave von > bis for a span wholly outside the layer, and callers treat that as
    // nothing to draw.
    von = std::max(von, 0);
    bis = std::min(bis, grenze - 1);
    return true;
}

bool Gleich(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

Zeilenplan::Zeilenplan(std::vector<float> unten, std::vector<float> oben)
    : unten_(std::move(unten)), oben_(std::move(oben)) {
    // Each row needs both ends: missing upper ends become 0.0f and surplus ones are dropped.
    oben_.resize(unten_.size());
}

const Zeilenplan::Zeilen& Bildfeld::ZeilenIn(Zeilenplan& plan) const {
    const int hoehe = ebene_.height();
    for (std::size_t k = 0; k < plan.zeilen_.size(); ++k) {
        const Zeilenplan::Zeilen& z = plan.zeilen_[k];
        if (z.hoehe == hoehe && Gleich(z.oben, oben_) && Gleich(z.unten, unten_)) {
            plan.zuletzt_ = k;
            return z;
        }
    }
    // Not mapped in this scale yet: the slot used longer ago takes it.
    plan.zuletzt_ = (plan.zuletzt_ + 1) % plan.zeilen_.size();
    Zeilenplan::Zeilen& z = plan.zeilen_[plan.zuletzt_];
    const std::size_t n = plan.unten_.size();
    z.oben = oben_;
    z.unten = unten_;
    z.hoehe = hoehe;
    // erste = hoehe and letzte = -1 mean no covered pixel row until the loop narrows them.
    z.erste = hoehe;
    z.letzte = -1;
    z.zelle.assign(static_cast<std::size_t>(std::max(hoehe, 0)), -1);
    z.alle = true;
    for (std::size_t i = 0; i < n; ++i) {
        int c = 0, d = -1;
        // A row with a non-finite end is skipped and clears alle, though the other rows are still
        // mapped.
        if (!Spanne(NachPixelY(plan.unten_[i]), NachPixelY(plan.oben_[i]), hoehe, c, d)) {
            z.alle = false;
            continue;
        }
        if (c > d) continue;
        for (int y = c; y <= d; ++y) z.zelle[y] = static_cast<int>(i);
        z.erste = std::min(z.erste, c);
        z.letzte = std::max(z.letzte, d);
    }
    // Kept for the covered rows only.
    if (z.erste <= z.letzte)
        z.zelle = std::vector<int>(z.zelle.begin() + z.erste, z.zelle.begin() + z.letzte + 1);
    else
        z.zelle.clear();
    // After trimming, zelle[0] is pixel row erste: with hoehe 10, row 0 over pixels 2..4 and row 1
    // over 7..8 give erste 2, letzte 8 and zelle {0,0,0,-1,-1,-1,-1,1,1}.
    return z;
}

bool Bildfeld::Box(float x1, float y1, float x2, float y2, Farbe farbe) {
    int a = 0, b = -1, c = 0, d = -1;
    if (!Spanne(NachPixelX(x1), NachPixelX(x2), ebene_.width(), a, b)) return false;
    if (!Spanne(NachPixelY(y1), NachPixelY(y2), ebene_.height(), c, d)) return false;
    // An empty span after clipping draws nothing and still counts as drawn; only a non-finite end
    // returns false.
    if (a > b || c > d) return true;
    auto* bits = reinterpret_cast<std::uint32_t*>(ebene_.bits());
    const qsizetype schritt = ebene_.bytesPerLine() / 4;
    const std::uint32_t argb = ZuArgb(farbe);
    for (int y = c; y <= d; ++y) std::fill(bits + y * schritt + a, bits + y * schritt + b + 1, argb);
    AufInnenflaeche(QRect(QPoint(a, c), QPoint(b, d)));
    return true;
}

bool Bildfeld::Spalte(float x1, float x2, Zeilenplan& plan, const Farbe* farben) {
    int a = 0, b = -1;
    if (!Spanne(NachPixelX(x1), NachPixelX(x2), ebene_.width(), a, b)) return false;
    const Zeilenplan::Zeilen& z = ZeilenIn(plan);
    if (a > b || z.erste > z.letzte) return z.alle;
    auto* bits = reinterpret_cast<std::uint32_t*>(ebene_.bits());  // detaches once
    const qsizetype schritt = ebene_.bytesPerLine() / 4;
    const int breite = b - a + 1;
    std::uint32_t* zeile = bits + z.erste * schritt + a;
    for (const int i : z.zelle) {
        // A -1 cell is skipped but still advances one stride, so zeile stays on pixel row erste +
        // index; farben needs an entry for every plan row.
        if (i >= 0) std::fill_n(zeile, breite, ZuArgb(farben[i]));
        zeile += schritt;
    }
    AufInnenflaeche(QRect(QPoint(a, z.erste), QPoint(b, z.letzte)));
    return z.alle;
}

}  // namespace plat
