// The real program on a real X server: Xvfb is started on a free display, the program binary
// runs on it with the xcb platform and is driven as a person would, by synthetic X input
// (xdotool). What the screen shows is compared pixel for pixel with the same state rendered
// offscreen by the program's own code in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QtTest/QTest>
#include <cmath>
#include <thread>

#include "../testhilfe.h"
#include "platform/steuerelemente.h"
#include "platform/zahltext.h"
#include "quelmwarte.h"
#include "xsitzung.h"

namespace {

using namespace std::chrono_literals;
using e2e::Dauer;
using Uhr = std::chrono::steady_clock;

constexpr int kSchirmBreite = 1280, kSchirmHoehe = 1024;
// Upper bound of every wait for the program; none is a measure of speed.
constexpr Dauer kFrist = 30s;

// The logs of the X server, the program and xdotool, and the pictures of a failed comparison,
// in a folder beside the test that each run starts afresh.
std::string Protokollordner() {
    static const std::string ordner = [] {
        QDir d(QDir::current().filePath("e2e-protokolle"));
        d.removeRecursively();
        d.mkpath(".");
        return d.path().toStdString();
    }();
    return ordner;
}

std::string Protokoll(const std::string& name) {
    return Protokollordner() + "/" + name;
}

// The last lines of a log, for a failure message.
std::string Schluss(const std::string& datei) {
    QFile f(QString::fromStdString(datei));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    QByteArray schluss;
    for (qsizetype i = std::max<qsizetype>(0, zeilen.size() - 20); i < zeilen.size(); ++i)
        schluss += zeilen[i] + '\n';
    return schluss.toStdString();
}

// The number of pixels in which two pictures of the same size differ, by their RGB values.
int Abweichungen(const QImage& a, const QImage& b, QPoint* erste = nullptr) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) {
                if (n++ == 0 && erste) *erste = {x, y};
            }
    return n;
}

// The column of the progress line in a picture of the main picture's inner area: the middle of
// its run of pixels in two rows clear of the axes and the circle, or -1 where it isn't seen.
int Fortschrittslinie(const QImage& innen) {
    const QRgb farbe = plat::ZuArgb(0x400000) & 0xFFFFFFu;  // the line's colour in the window definition
    int gefunden = -1;
    for (int y : {60, 420}) {
        int links = -1, rechts = -1;
        for (int x = 0; x < innen.width(); ++x)
            if ((innen.pixel(x, y) & 0xFFFFFFu) == farbe) {
                if (links < 0) links = x;
                rechts = x;
            }
        if (links < 0) return -1;
        const int mitte = (links + rechts) / 2;
        if (gefunden >= 0 && gefunden != mitte) return -1;
        gefunden = mitte;
    }
    return gefunden;
}

// The X server is shared by every test of this run.
struct Umfeld {
    std::unique_ptr<e2e::XServer> server;
    std::unique_ptr<e2e::XVerbindung> x;
    std::string fehler;
};
Umfeld* umfeld = nullptr;

class XvfbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        umfeld = new Umfeld;
        if (e2e::ImPfad("xdotool").empty()) {
            umfeld->fehler = "xdotool is not installed (scripts/setup.sh installs it)";
            return;
        }
        umfeld->server = std::make_unique<e2e::XServer>(Protokoll("xvfb.log"), kSchirmBreite, kSchirmHoehe,
                                                        umfeld->fehler);
        if (!umfeld->server->Bereit()) return;
        umfeld->x = std::make_unique<e2e::XVerbindung>(umfeld->server->Name());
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
        programm = std::make_unique<e2e::Prozess>(
            QUELM_PROGRAMM, std::vector<std::string>{},
            e2e::Umgebung({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                           "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"},
                          {"DISPLAY=" + umfeld->server->Name(), "QT_QPA_PLATFORM=xcb"}),
            protokoll);
        const auto ende = Uhr::now() + kFrist;
        std::vector<e2e::Fenster> liste;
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
        const int rc =
            e2e::Ausfuehren(befehl, e2e::Umgebung({"DISPLAY"}, {"DISPLAY=" + umfeld->server->Name()}),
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
    std::unique_ptr<e2e::Prozess> programm;
    e2e::Fenster fenster;
    std::string protokoll;
};

TEST_F(XvfbTest, WindowOpensBuildsZoomsAndEndsFromTheMenu) {
    ASSERT_NO_FATAL_FAILURE(Starten());

    // The window: its caption, its inner area below the menu bar, centred on the screen.
    EXPECT_EQ(fenster.titel, QStringLiteral("Quelmwarte"));
    EXPECT_EQ(fenster.wmName, QStringLiteral("Quelmwarte"));
    const int menue = r().Flaeche->mapTo(&r(), QPoint()).y();
    EXPECT_EQ(fenster.rahmen.width(), 983);
    EXPECT_EQ(fenster.rahmen.height() - menue, 587);
    EXPECT_LE(std::abs(fenster.rahmen.x() + fenster.rahmen.width() / 2.0 - kSchirmBreite / 2.0), 1.0);
    EXPECT_LE(std::abs(fenster.rahmen.y() + fenster.rahmen.height() / 2.0 - kSchirmHoehe / 2.0), 1.0);

    // Start-up: the start picture with the axes, the progress line and the circle; the overview.
    const plat::Bildfeld* haupt = r().picQuelm[0];
    const plat::Bildfeld* ueber = r().picQuelm[1];
    WarteAufBildfeld(haupt, "start-haupt");
    WarteAufBildfeld(ueber, "start-ueberblick");

    // "Bild aufbauen" paints the start interval into both pictures.
    Klicken(AufSchirm(r().cmdFraktal, r().cmdFraktal->rect().center()));
    Parken();
    ref->bild.Bildaufbau();
    WarteAufBildfeld(haupt, "bau-haupt");
    WarteAufBildfeld(ueber, "bau-ueberblick");

    // Ticking the zoom window shows the rectangle, which then follows the mouse.
    const QPoint haken(10, r().chkZoom->height() / 2);
    Klicken(AufSchirm(r().chkZoom, haken));
    QTest::mouseClick(r().chkZoom, Qt::LeftButton, Qt::NoModifier, haken);
    ASSERT_EQ(r().chkZoom->Value(), 1);
    const int px = 335, py = 143;  // inner pixel of the click: about (-0.9, 0.6)
    const QPoint klick = testhilfe::Innen(*haupt, px, py);
    Zeigen(AufSchirm(haupt, klick));
    testhilfe::Bewegen(r().picQuelm[0], klick);
    WarteAufBildfeld(haupt, "zoomfenster-haupt");

    // The left click makes the region under the rectangle the view: its top-left corner at the
    // click, a third of the width and height. The expected state is set on the reference from
    // the click position; the live window can only match it if its bound boxes hold that view.
    Klicken(AufSchirm(haupt, klick));
    Parken();
    const float x = static_cast<float>(-3.0 + px * 4.5 / haupt->InnenBreite());
    const float y = static_cast<float>(1.5 - py * 3.0 / haupt->InnenHoehe());
    auto sechs = [](double v) { return std::floor(v * 1000000) / 1000000; };
    const double minX = sechs(x), maxX = sechs(x + 4.5 / 3), maxY = sechs(y), minY = sechs(y - 3.0 / 3);
    auto text = [](double v) { return QString::fromStdString(plat::ZahlText(v)); };
    r().txtMinX->SetText(text(minX));
    r().txtMaxX->SetText(text(maxX));
    r().txtMaxY->SetText(text(maxY));
    r().txtMinY->SetText(text(minY));
    r().txtZoom->SetText(text(3));
    r().picQuelm[0]->Cls();
    r().picQuelm[0]->Skala(minX, maxY, maxX, minY);
    r().lineXlinks->SetX1(static_cast<float>(minX));
    r().lineXlinks->SetX2(static_cast<float>(minX));
    r().lineXrechts->SetX1(static_cast<float>(maxX));
    r().lineXrechts->SetX2(static_cast<float>(maxX));
    r().lineYunten->SetY1(static_cast<float>(minY));
    r().lineYunten->SetY2(static_cast<float>(minY));
    r().lineYoben->SetY1(static_cast<float>(maxY));
    r().lineYoben->SetY2(static_cast<float>(maxY));
    r().chkZoom->SetValue(0);
    ASSERT_FALSE(r().shpAusschnitt->Visible());
    ref->bild.Bildaufbau();
    ASSERT_EQ(r().Text4->Text(), QStringLiteral(" 9"));
    WarteAufBildfeld(haupt, "zoom-haupt");
    WarteAufBildfeld(ueber, "zoom-ueberblick");
    const std::pair<const QWidget*, const char*> kaesten[] = {
        {r().txtMinX, "zoom-txtMinX"}, {r().txtMaxX, "zoom-txtMaxX"}, {r().txtMinY, "zoom-txtMinY"},
        {r().txtMaxY, "zoom-txtMaxY"}, {r().txtZoom, "zoom-txtZoom"}, {r().Text4, "zoom-Text4"},
        {r().chkZoom, "zoom-chkZoom"}};
    for (const auto& [w, was] : kaesten) WarteAufSteuerelement(w, was);

    // "Programm beenden" ends the process with status 0.
    QMenuBar* leiste = r().menuBar();
    Klicken(AufSchirm(leiste, leiste->actionGeometry(r().cmdEnde->Aktion()).center()));
    EXPECT_EQ(WarteAufEnde(), 0) << "the program's log " << protokoll << " ends:\n" << Schluss(protokoll);
}

// The keyboard on the scroll bars: a click on the box before a bar in the focus order, the tab key
// (or shift+tab from the box after it) gives the bar the focus, the right arrow moves it one step up,
// and its box shows the new value.
TEST_F(XvfbTest, TabReachesEveryScrollBarAndTheArrowKeyMovesIt) {
    ASSERT_NO_FATAL_FAILURE(Starten());
    WarteAufBildfeld(r().picQuelm[0], "tasten-start");
    struct Fall {
        QWidget* klick;
        const char* tasten;
        plat::Rollbalken* balken;
        const QWidget* feld;
        const char* name;
    };
    const Fall faelle[] = {
        {r().txtWeissab, "shift+Tab", r().hscWeissab, r().txtWeissab, "tasten-hscWeissab"},
        {r().txtWeissab, "Tab", r().hscDivergenz, r().txtDivergenz, "tasten-hscDivergenz"},
        {r().txtDivergenz, "Tab", r().hscZykelsucher, r().txtZykelsucher, "tasten-hscZykelsucher"},
        {r().txtZykelsucher, "Tab", r().hscIterationen, r().txtIterationen, "tasten-hscIterationen"},
        {r().txtAufloesung, "Tab", r().hscAufloesung, r().txtAufloesung, "tasten-hscAufloesung"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Klicken(AufSchirm(fall.klick, fall.klick->rect().center()));
        Xdotool({"key", "--delay", "20", fall.tasten, "Right"});
        fall.balken->SetValue(fall.balken->Value() + 1);
        WarteAufSteuerelement(fall.feld, fall.name);
    }
    QMenuBar* leiste = r().menuBar();
    Klicken(AufSchirm(leiste, leiste->actionGeometry(r().cmdEnde->Aktion()).center()));
    EXPECT_EQ(WarteAufEnde(), 0) << "the program's log " << protokoll << " ends:\n" << Schluss(protokoll);
}

// Ending the program while a build runs: from the menu, and by the window manager's close
// request; and the close request of an idle window.
TEST_F(XvfbTest, EndingDuringABuildAndByCloseRequestGivesStatusZero) {
    enum class Weg { Menue, Schliessen };
    struct Fall {
        Weg weg;
        bool imBau;
        const char* name;
    };
    const Fall faelle[] = {{Weg::Menue, true, "menu during build"},
                           {Weg::Schliessen, true, "close request during build"},
                           {Weg::Schliessen, false, "close request when idle"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NO_FATAL_FAILURE(Starten());
        WarteAufBildfeld(r().picQuelm[0], "ende-start");
        if (fall.imBau) {
            LangerBau();
            ASSERT_TRUE(BauAnhalten()) << "no build was caught under way (see " << protokoll << ")";
        }
        // During a build the input reaches the program's queue while it stands still; it takes
        // it up in the next yield of the running build.
        if (fall.weg == Weg::Menue) {
            QMenuBar* leiste = r().menuBar();
            Klicken(AufSchirm(leiste, leiste->actionGeometry(r().cmdEnde->Aktion()).center()));
        } else {
            ASSERT_TRUE(umfeld->x->SchliessenAnfordern(fenster.id));
        }
        programm->Fortsetzen();
        EXPECT_EQ(WarteAufEnde(), 0) << "the program's log " << protokoll << " ends:\n" << Schluss(protokoll);
        programm.reset();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // This process renders the references offscreen; only the program under test meets the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    plat::AnwendungEinrichten();
    return RUN_ALL_TESTS();
}
