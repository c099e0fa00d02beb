// How a picture's changes reach the screen: at once, collected until a drawing that doesn't yield
// ends, or at the display's pace while a drawing that yields runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/bildfeld.h"

namespace plat {

namespace {
std::optional<std::chrono::nanoseconds> festerTakt;
}

// The frame that all pictures share: the pictures with changes waiting for it, and a timer for the
// first yield after it is due.
struct Bildtakt {
    QElapsedTimer letzter;  // since changes last went to the screen
    QTimer* uhr = nullptr;
    std::vector<QPointer<Bildfeld>> wartend;

    static Bildtakt& Der() {
        static Bildtakt takt;
        if (!takt.uhr) {
            takt.uhr = new QTimer(qApp);
            takt.uhr->setSingleShot(true);
            takt.uhr->setTimerType(Qt::PreciseTimer);
            QObject::connect(takt.uhr, &QTimer::timeout, [] { Der().Weitergeben(); });
            QObject::connect(takt.uhr, &QObject::destroyed, [] { Der().uhr = nullptr; });
        }
        return takt;
    }

    // Hands every waiting change on; the toolkit paints them together in one go.
    void Weitergeben() {
        if (uhr) uhr->stop();
        letzter.start();
        std::vector<QPointer<Bildfeld>> bilder;
        bilder.swap(wartend);
        for (const QPointer<Bildfeld>& b : bilder)
            if (b) b->Weitergeben();
    }
};

void Bildfeld::AufInnenflaeche(QRect pixel) {
    if (sammeln_) {
        gesammelt_ |= pixel;
    } else if (takte_ > 0) {
        // A region, not its bounding box: the progress line jumping from the right edge back to the
        // left must not send the whole picture to the screen.
        getaktet_ += pixel;
        Vormerken();
    } else {
        update(pixel.translated(rand_, rand_));
    }
}

void Bildfeld::Vormerken() {
    Bildtakt& takt = Bildtakt::Der();
    if (std::find(takt.wartend.begin(), takt.wartend.end(), this) == takt.wartend.end())
        takt.wartend.emplace_back(this);
    if (!takt.uhr || takt.uhr->isActive()) return;
    // The first change after a frame reaches the screen in the next yield; later ones wait for the
    // next frame.
    const qint64 restNs = takt.letzter.isValid() ? BildtaktNs() - takt.letzter.nsecsElapsed() : 0;
    takt.uhr->start(std::chrono::milliseconds((std::max<qint64>(restNs, 0) + 999999) / 1000000));
}

void Bildfeld::Weitergeben() {
    if (getaktet_.isEmpty()) return;
    update(getaktet_.translated(rand_, rand_));
    getaktet_ = QRegion();
}

void Bildfeld::Sammeln(bool an) {
    sammeln_ = an;
    if (an || gesammelt_.isEmpty()) return;
    if (takte_ > 0) {
        getaktet_ += gesammelt_;  // at the pace of the drawing that is running
        Vormerken();
    } else {
        update(gesammelt_.translated(rand_, rand_));
    }
    gesammelt_ = QRect();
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

Bildfeld::Takt::Takt(std::initializer_list<Bildfeld*> bilder) {
    for (Bildfeld* b : bilder) {
        ++b->takte_;
        bilder_.emplace_back(b);
    }
}

Bildfeld::Takt::~Takt() {
    for (const QPointer<Bildfeld>& b : bilder_)
        if (b) --b->takte_;
    // What is waiting goes to the screen now, before anything else happens.
    Bildtakt::Der().Weitergeben();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace plat
