#pragma once
// Shared test helpers: a fresh program per test, pixels, mouse input, handlers run inside yields.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "platform/steuerelemente.h"
#include "platform/zahltext.h"
#include "quelmwarte.h"

namespace testhilfe {

// 0xRRGGBB of a pixel of what a picture's inner area shows.
inline unsigned Pixel(const plat::Bildfeld& b, int x, int y) {
    return b.Anzeige().pixel(x, y) & 0xFFFFFFu;
}
// The same colour written as the forms layer stores it (0xBBGGRR).
inline unsigned AlsRgb(plat::Farbe f) {
    return plat::ZuArgb(f) & 0xFFFFFFu;
}

// Mouse events at a pixel of a picture's inner area.
inline QPoint Innen(const plat::Bildfeld& b, int x, int y) {
    return {x + b.Rand(), y + b.Rand()};
}
inline void Druecken(QWidget* w, QPoint p, Qt::MouseButton k = Qt::LeftButton) {
    QTest::mousePress(w, k, Qt::NoModifier, p);
}
inline void Loslassen(QWidget* w, QPoint p, Qt::MouseButton k = Qt::LeftButton) {
    QTest::mouseRelease(w, k, Qt::NoModifier, p);
}
inline void Bewegen(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left click (press and release) in the middle of a control.
inline void Klicken(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Runs `aktion(n)` inside the n-th yield (counted from 1) while it answers true it stays armed.
class YieldSkript {
  public:
    explicit YieldSkript(std::function<bool(int)> aktion) : aktion_(std::move(aktion)) {
        plat::SetzeYieldBeobachter([this] {
            if (!aktion_(++zaehler_)) plat::SetzeYieldBeobachter(nullptr);
        });
    }
    ~YieldSkript() { plat::SetzeYieldBeobachter(nullptr); }
    int Yields() const { return zaehler_; }

  private:
    std::function<bool(int)> aktion_;
    int zaehler_ = 0;
};

// A fresh program (window after its Load event) for every test.
class ProgrammTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A press left without its release by an earlier test must not count as a held button.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        q = std::make_unique<Quelmwarte>();
    }
    void TearDown() override {
        plat::SetzeYieldBeobachter(nullptr);
        const bool beendet = q->form.Beendet();
        q.reset();
        // What the main loop would delete on its next turn goes now, so nothing of this test
        // (a finished drag, say) lives on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (beendet) NeuerProgrammlauf();
    }
    // Ending the program asks the application to quit, which would make every later local event
    // loop (a modal box) return at once; one short run of the main loop clears that request.
    static void NeuerProgrammlauf() {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    Form1& f() { return q->form; }
    FraktalBild& bild() { return q->bild; }
    std::unique_ptr<Quelmwarte> q;
};

}  // namespace testhilfe
