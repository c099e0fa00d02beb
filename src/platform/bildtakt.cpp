// How a picture's changes reach the screen: at once, collected until a drawing that doesn't yield
// ends, or at the display's pace while a drawing that yields runs.
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/bildfeld.h"

namespace plat {

void Bildfeld::AufInnenflaeche(QRect pixel) {
    if (!sammeln_ && takte_ == 0) {
        update(pixel.translated(rand_, rand_));
        return;
    }
    gesammelt_ |= pixel;
    if (sammeln_ || nachreichen_->isActive()) return;
    // The first change after a frame reaches the screen in the next yield; later ones wait for the
    // next frame.
    const qint64 restNs = abgegeben_.isValid() ? BildtaktNs() - abgegeben_.nsecsElapsed() : 0;
    nachreichen_->start(std::chrono::milliseconds((std::max<qint64>(restNs, 0) + 999999) / 1000000));
}

void Bildfeld::Sammeln(bool an) {
    sammeln_ = an;
    if (an || gesammelt_.isEmpty()) return;
    if (takte_ > 0) {
        AufInnenflaeche(QRect());  // at the pace of the drawing that is running
        return;
    }
    update(gesammelt_.translated(rand_, rand_));
    gesammelt_ = QRect();
}

void Bildfeld::Abgeben() {
    nachreichen_->stop();
    abgegeben_.start();
    if (gesammelt_.isEmpty()) return;
    const QRect bereich = gesammelt_.translated(rand_, rand_);
    gesammelt_ = QRect();
    repaint(bereich);
}

namespace {
std::optional<std::chrono::nanoseconds> festerTakt;
}

void Bildfeld::SetzeBildtakt(std::optional<std::chrono::nanoseconds> takt) {
    festerTakt = takt;
}

qint64 Bildfeld::BildtaktNs() const {
    if (festerTakt) return festerTakt->count();
    const QScreen* s = screen();
    const qreal hz = s ? s->refreshRate() : 0;
    // A rate that a display doesn't report, or reports beyond reason, counts as 60 frames a second.
    return static_cast<qint64>(1e9 / (hz >= 24 && hz <= 480 ? hz : 60));
}

Bildfeld::Takt::Takt(Bildfeld& bild) : bild_(&bild) {
    ++bild.takte_;
}

Bildfeld::Takt::~Takt() {
    if (!bild_) return;
    --bild_->takte_;
    bild_->Abgeben();
}

}  // namespace plat
