#pragma once
// The fixture of the end-to-end run: Xvfb is started on a free display, the program binary runs on
// it with the xcb platform and is driven as a person would, by synthetic X input (xdotool). What
// the screen shows is compared pixel for pixel with the same state rendered offscreen by the
// program's own code in this process (the reference).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <thread>

#include "platform/steuerelemente.h"
#include "quelmwarte.h"
#include "xsitzung.h"

namespace e2e {

using namespace std::chrono_literals;
using Uhr = std::chrono::steady_clock;

inline constexpr int kSchirmBreite = 1280, kSchirmHoehe = 1024;
// Upper bound of every wait for the program; none is a measure of speed.
inline constexpr Dauer kFrist = 30s;

// A file in the folder of the logs of the X server, the program and xdotool, and of the pictures
// of a failed comparison; the folder lies beside the test, and each run starts it afresh.
std::string Protokoll(const std::string& name);
// The last lines of a log, for a failure message.
std::string Schluss(const std::string& datei);
// The number of pixels in which two pictures of the same size differ, by their RGB values.
int Abweichungen(const QImage& a, const QImage& b, QPoint* erste = nullptr);
// The column of the progress line in a picture of the main picture's inner area: the middle of
// its run of pixels in two rows clear of the axes and the circle, or -1 where it isn't seen.
int Fortschrittslinie(const QImage& innen);

// The X server is shared by every test of this run.
struct Umfeld {
    std::unique_ptr<XServer> server;
    std::unique_ptr<XVerbindung> x;
    std::string fehler;
};
extern Umfeld* umfeld;

class XvfbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        umfeld = new Umfeld;
        if (ImPfad("xdotool").empty()) {
            umfeld->fehler = "xdotool is not installed (scripts/setup.sh installs it)";
            return;
        }
        umfeld->server =
            std::make_unique<XServer>(Protokoll("xvfb.log"), kSchirmBreite, kSchirmHoehe, umfeld->fehler);
        if (!umfeld->server->Bereit()) return;
        umfeld->x = std::make_unique<XVerbindung>(umfeld->server->Name());
        if (!umfeld->x->Offen()) umfeld->fehler = "no connection to Xvfb on " + umfeld->server->Name();
    }
    static void TearDownTestSuite() {
        delete umfeld;
        umfeld = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(umfeld->fehler.empty()) << umfeld->fehler;
        // The same program offscreen, shown so that its layout is that of the live window.
        ref = std::make_unique<Quelmwarte>();
        ref->form.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        programm.reset();
        ref.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Form1& r() { return ref->form; }

    // Starts the program and waits for its window.
    void Starten() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        protokoll = Protokoll(name + ".log");
        programm = std::make_unique<Prozess>(
            QUELM_PROGRAMM, std::vector<std::string>{},
            Umgebung({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                      "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"},
                     {"DISPLAY=" + umfeld->server->Name(), "QT_QPA_PLATFORM=xcb"}),
            protokoll);
        const auto ende = Uhr::now() + kFrist;
        std::vector<Fenster> liste;
        while (Uhr::now() < ende && programm->Laeuft()) {
            liste = umfeld->x->FensterVon(programm->Pid());
            if (!liste.empty()) break;
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(liste.size(), 1u) << "the program shows no window (see " << protokoll << ")";
        fenster = liste[0];
    }

    // A point of a control of the reference (widget coordinates) on the screen.
    QPoint AufSchirm(const QWidget* w, QPoint p) const {
        return fenster.rahmen.topLeft() + w->mapTo(&ref->form, p);
    }
    // The inner area of a picture box, in window coordinates.
    QRect Innen(const plat::Bildfeld* b) const {
        return {b->mapTo(&ref->form, QPoint(b->Rand(), b->Rand())), QSize(b->InnenBreite(), b->InnenHoehe())};
    }
    QImage Foto(QRect imFenster) {
        return umfeld->x->Bildschirmfoto(imFenster.translated(fenster.rahmen.topLeft()));
    }

    void Xdotool(const std::vector<std::string>& argumente) {
        std::vector<std::string> befehl{"xdotool"};
        befehl.insert(befehl.end(), argumente.begin(), argumente.end());
        const int rc = Ausfuehren(befehl, Umgebung({"DISPLAY"}, {"DISPLAY=" + umfeld->server->Name()}),
                                  Protokoll("xdotool.log"), 10s);
        ASSERT_EQ(rc, 0) << "xdotool failed: " << befehl[1];
    }
    // Moves the pointer and waits until the server has it there.
    void Zeigen(QPoint p) {
        Xdotool({"mousemove", std::to_string(p.x()), std::to_string(p.y())});
        const auto ende = Uhr::now() + kFrist;
        while (umfeld->x->Zeiger() != p && Uhr::now() < ende) std::this_thread::sleep_for(5ms);
        ASSERT_EQ(umfeld->x->Zeiger(), p);
    }
    // Moves there and clicks, in one client, so the click comes after the move.
    void Klicken(QPoint p, int knopf = 1) {
        Xdotool({"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", std::to_string(knopf)});
    }
    // The pointer goes off the window, straight, so no control sees it pass.
    void Parken() { Zeigen({0, 0}); }

    // Sets the finest grid and the most iterations by clicks on the scroll bars' arrows: a build
    // then runs long enough to be caught under way also on a busy machine.
    void LangerBau() {
        const auto pfeil = [this](QWidget* balken, bool rechts, int mal) {
            const QRect r = balken->rect();
            const QPoint p = AufSchirm(balken, QPoint(rechts ? r.right() - 2 : r.left() + 2, r.center().y()));
            Xdotool({"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "--repeat",
                     std::to_string(mal), "--delay", "3", "1"});
        };
        pfeil(r().hscIterationen, true, 95);
        pfeil(r().hscAufloesung, false, 4);
        Parken();
    }

    // Waits until the window shows `soll` in `bereich`; a picture that never comes is reported
    // with its differences, and both pictures are kept beside the logs.
    void WarteAufBild(QRect bereich, const QImage& soll, const std::string& was) {
        // After a first picture that never came, the others get a short wait, so a broken program
        // fails the test quickly.
        const auto ende = Uhr::now() + (HasFailure() ? Dauer(3s) : kFrist);
        QImage ist;
        int n = 0;
        QPoint erste;
        do {
            if (!programm->Laeuft()) break;
            ist = Foto(bereich);
            n = Abweichungen(ist, soll, &erste);
            if (n == 0) return;
            std::this_thread::sleep_for(50ms);
        } while (Uhr::now() < ende);
        const std::string stamm = Protokoll(was);
        ist.save(QString::fromStdString(stamm + "-ist.png"));
        soll.save(QString::fromStdString(stamm + "-soll.png"));
        ADD_FAILURE() << was << ": " << n << " pixels differ, the first at (" << erste.x() << ", "
                      << erste.y() << "); pictures in " << stamm << "-{ist,soll}.png";
    }
    void WarteAufBildfeld(const plat::Bildfeld* b, const std::string& was) {
        WarteAufBild(Innen(b), b->Anzeige(), was);
    }
    // The region of a control as the reference window paints it.
    QImage Gemalt(const QWidget* w) {
        return ref->form.grab(QRect(w->mapTo(&ref->form, QPoint()), w->size())).toImage();
    }
    void WarteAufSteuerelement(const QWidget* w, const std::string& was) {
        WarteAufBild(QRect(w->mapTo(&ref->form, QPoint()), w->size()), Gemalt(w), was);
    }

    // Waits for the end of the program and answers its exit code (-1: ended otherwise or not).
    int WarteAufEnde() {
        const auto st = programm->Warten(kFrist);
        if (!st) return -1;
        return WIFEXITED(*st) ? WEXITSTATUS(*st) : -1;
    }

    // The screen of a stopped program once the server has carried out what it sent before it
    // stopped: two pictures in a row alike.
    QImage StillesBild(QRect bereich) {
        QImage bild = Foto(bereich);
        for (int i = 0; i < 100; ++i) {
            QImage noch = Foto(bereich);
            if (noch == bild) break;
            bild = std::move(noch);
        }
        return bild;
    }

    // Starts a build with "Bild aufbauen" and stops the program while the screen shows it under
    // way: the start picture gone and the progress line in the first three quarters of the
    // picture. The program runs in slices of about a millisecond between two looks at the screen,
    // and the screen lags it by a column or two, so the build is then still running however fast
    // it is. Answers true with the program stopped.
    bool BauAnhalten() {
        const plat::Bildfeld* haupt = r().picQuelm[0];
        const QImage start = haupt->Anzeige();
        const QPoint knopf = AufSchirm(r().cmdFraktal, r().cmdFraktal->rect().center());
        const int vorn = haupt->InnenBreite() * 3 / 4;
        // The click waits in the program's queue until its first slice.
        if (!programm->Anhalten(5s)) return false;
        Klicken(knopf);
        int letzteLinie = -1, unveraendert = 0;
        const auto ende = Uhr::now() + kFrist;
        while (Uhr::now() < ende) {
            programm->Fortsetzen();
            std::this_thread::sleep_for(1ms);
            if (!programm->Anhalten(5s)) return false;
            const QImage bild = StillesBild(Innen(haupt));
            const int linie = Fortschrittslinie(bild);
            const bool startWeg = Abweichungen(bild, start) > 1000;
            if (startWeg && linie >= 0 && linie < vorn) return true;
            // A build that ended before it was caught (its line stands still at the right) is
            // simply started again.
            unveraendert = linie == letzteLinie ? unveraendert + 1 : 0;
            letzteLinie = linie;
            if (startWeg && linie >= vorn && unveraendert >= 50) {
                Klicken(knopf);
                unveraendert = 0;
            }
        }
        return false;
    }

    std::unique_ptr<Quelmwarte> ref;
    std::unique_ptr<Prozess> programm;
    Fenster fenster;
    std::string protokoll;
};

}  // namespace e2e
