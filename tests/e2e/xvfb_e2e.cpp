// The real program on a real X server: the window opens, builds, zooms and ends.
#include <QMenuBar>
#include <cmath>

#include "../testhilfe.h"
#include "platform/zahltext.h"
#include "xvfb_test.h"

namespace {

using namespace e2e;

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
