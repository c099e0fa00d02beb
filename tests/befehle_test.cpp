// The small commands of the main window: "Programm beenden", "X" and the info box "i".
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::Klicken;
using testhilfe::Pixel;

// Fixture for the main-window command tests; its helpers give reference images that the tests
// compare the main picture against.
class BefehleTest : public testhilfe::ProgrammTest {
  protected:
    // What the main picture shows with the line and circle taken away.
    QImage HauptOhneAufleger() {
        // Line1 and Shape1 are hidden only while the image is taken and shown again afterwards, so
        // later checks still find both visible.
        f().Line1->SetVisible(false);
        f().Shape1->SetVisible(false);
        QImage bild = f().picQuelm[0]->Anzeige();
        f().Line1->SetVisible(true);
        f().Shape1->SetVisible(true);
        return bild;
    }
    // The start picture alone, as a main picture without any drawing shows it.
    static QImage NurStartbild() {
        // A separate 720 by 480 picture field with no parent and a black background; once the
        // start picture is loaded into it, its display is the reference for a main picture with
        // nothing drawn on it.
        plat::Bildfeld leer(nullptr, 720, 480, true, 0x000000, plat::kFensterText);
        leer.SetPicture(QImage(":/startbild.bmp"));
        return leer.Anzeige();
    }
    // True when every pixel of the layer has alpha 0; an image with no pixels also counts as
    // empty.
    static bool Leer(const QImage& ebene) {
        for (int y = 0; y < ebene.height(); ++y)
            for (int x = 0; x < ebene.width(); ++x)
                if (qAlpha(ebene.pixel(x, y)) != 0) return false;
        return true;
    }
};

// "Programm beenden" is fired directly, and the window must end up hidden with the program marked
// as ended.
TEST_F(BefehleTest, ProgrammBeendenEndsTheProgram) {
    f().show();
    f().cmdEnde->Ausloesen();
    EXPECT_TRUE(f().Beendet());
    EXPECT_FALSE(f().isVisible());
}

TEST_F(BefehleTest, ClosingTheWindowEndsTheProgramAlike) {
    f().show();
    // Closing the window must be accepted and have the same effect as the command.
    EXPECT_TRUE(f().close());
    EXPECT_TRUE(f().Beendet());
    EXPECT_FALSE(f().isVisible());
}

TEST_F(BefehleTest, XRightAfterStartRemovesTheAxesAndShowsTheStartPicture) {
    const QImage startbild = NurStartbild();
    const QImage vorher = HauptOhneAufleger();
    // Guards the later comparison: if the axes did not already change the picture, matching the
    // start picture after "X" would prove nothing.
    ASSERT_NE(vorher, startbild);  // the axes are drawn over it
    // Before "X", the main picture has colour 0x800000 at (100, 239).
    EXPECT_EQ(Pixel(*f().picQuelm[0], 100, 239), AlsRgb(0x800000));

    Klicken(f().Command7);
    // "X" empties the drawing layer but keeps the loaded picture underneath it.
    EXPECT_TRUE(Leer(f().picQuelm[0]->Ebene()));
    EXPECT_TRUE(f().picQuelm[0]->HasPicture());
    EXPECT_EQ(HauptOhneAufleger(), startbild);

    const QImage einmal = f().picQuelm[0]->Anzeige();
    // A snapshot of the display after the first "X" is compared with the display after a second
    // one.
    Klicken(f().Command7);  // a second "X" changes nothing
    EXPECT_EQ(f().picQuelm[0]->Anzeige(), einmal);
}

// Every state set below differs from its start value, so the test can show that "X" leaves each of
// them as it was.
TEST_F(BefehleTest, XLeavesScaleControlsOverviewTextsAndVariablesAsTheyAre) {
    plat::Bildfeld& haupt = *f().picQuelm[0];
    f().Picture3->setVisible(true);
    f().shpAusschnitt->SetVisible(true);
    f().shpAusschnitt->SetLeft(-1);
    f().Shape1->SetTop(0.5);
    haupt.Skala(-2, 1, 1, -1);
    bild().var.PunktX = 7;
    bild().var.Abbruch = 1;
    // All snapshots are taken before the click, so each check after it compares against the state
    // just before "X".
    const QImage ueber = f().picQuelm[1]->Anzeige(), schirm = f().Picture3->Ebene();
    const double linie = f().Line1->PixelX1(), kreis = f().Shape1->PixelOben(),
                 rahmen = f().shpAusschnitt->PixelLinks();
    const QPoint schirmOrt = f().Picture3->pos();

    Klicken(f().Command7);

    EXPECT_EQ(haupt.SkalaLinks(), -2);
    EXPECT_EQ(haupt.SkalaOben(), 1);
    EXPECT_EQ(haupt.SkalaRechts(), 1);
    EXPECT_EQ(haupt.SkalaUnten(), -1);
    EXPECT_EQ(f().Line1->PixelX1(), linie);
    EXPECT_EQ(f().Shape1->PixelOben(), kreis);
    EXPECT_EQ(f().shpAusschnitt->PixelLinks(), rahmen);
    EXPECT_TRUE(f().Shape1->Visible());
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    EXPECT_EQ(f().Picture3->pos(), schirmOrt);
    EXPECT_TRUE(f().Picture3->isVisibleTo(&haupt));
    EXPECT_EQ(f().Picture3->Ebene(), schirm);
    EXPECT_EQ(f().picQuelm[1]->Anzeige(), ueber);
    EXPECT_EQ(bild().var.PunktX, 7);
    EXPECT_EQ(bild().var.Abbruch, 1);
    // These two text fields are checked against fixed strings, not snapshots, because the test
    // never changes them.
    EXPECT_EQ(f().txtMinX->Text(), "-3");
    EXPECT_EQ(f().txtZoom->Text(), "1");
}

TEST_F(BefehleTest, XAfterARandomPatternShowsTheStartPictureAgain) {
    // Command1 must draw something onto the layer; otherwise the later comparison with the start
    // picture would pass trivially.
    Klicken(f().Command1);
    ASSERT_FALSE(Leer(f().picQuelm[0]->Ebene()));
    Klicken(f().Command7);
    EXPECT_EQ(HauptOhneAufleger(), NurStartbild());
}

TEST_F(BefehleTest, XAfterABuildShowsTheBlackBackground) {
    f().txtAufloesung->SetText("10");
    Klicken(f().cmdFraktal);
    ASSERT_FALSE(Leer(f().picQuelm[0]->Ebene()));
    const QImage ueber = f().picQuelm[1]->Anzeige();
    Klicken(f().Command7);
    const QImage bild = HauptOhneAufleger();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) ASSERT_EQ(bild.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
    EXPECT_EQ(f().picQuelm[1]->Anzeige(), ueber);
}

TEST_F(BefehleTest, XDuringABuildClearsWhatWasPaintedAndTheBuildGoesOn) {
    double linieVorher = -1, linieNachher = -2;
    // The script is called at each yield of the build with its running count n; returning true
    // lets the build continue. At yield 150 it presses "X" and records Line1 before and after.
    testhilfe::YieldSkript skript([&](int n) {
        if (n == 150) {
            linieVorher = f().Line1->PixelX1();
            Klicken(f().Command7);
            linieNachher = f().Line1->PixelX1();
        }
        return true;
    });
    Klicken(f().cmdFraktal);
    // All 301 yields still happen, so "X" does not stop the build.
    EXPECT_EQ(skript.Yields(), 301);  // not stopped
    EXPECT_EQ(linieNachher, linieVorher);
    // Columns 0 ... 148 were cleared: the background colour shows left of column 149, which
    // begins at pixel 149 * 718 / 300 = 356.6.
    const QImage bild = HauptOhneAufleger();
    for (int y : {5, 120, 239, 400, 470}) {
        for (int x : {0, 100, 200, 300, 354}) EXPECT_EQ(bild.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
        // Right of column 149, the cells painted after "X" must be opaque on the layer; 358 lies
        // just past pixel 356.6.
        for (int x : {358, 500, 717})
            EXPECT_EQ(qAlpha(f().picQuelm[0]->Ebene().pixel(x, y)), 255) << x << "," << y;
    }
    // The overview keeps every cell the build painted into it.
    const QImage& ueber = f().picQuelm[1]->Ebene();
    for (int y = 0; y < ueber.height(); ++y)
        for (int x = 0; x < ueber.width(); ++x) ASSERT_EQ(qAlpha(ueber.pixel(x, y)), 255) << x << "," << y;
}

// Checks the info box once it is open and closes it by its OK button.
struct InfoboxPruefer {
    // Set only when a modal message box was actually found and inspected.
    bool gesehen = false;
    QString titel, text;
    QMessageBox::StandardButtons knoepfe;
    bool okIstVorgabe = false;
    QMessageBox::Icon symbol = QMessageBox::Warning;
    bool modal = false;
    // Optional hook that runs while the box is still open, before it is closed.
    std::function<void()> waehrendOffen;

    // Must be called before the click that opens the box. The zero-delay timer fires inside the
    // box's own event loop, because that click does not return until the box is closed.
    void Einplanen() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If no modal message box is active, nothing is recorded and gesehen stays false.
            if (!box) return;
            gesehen = true;
            titel = box->windowTitle();
            text = box->text();
            knoepfe = box->standardButtons();
            // The null check keeps a box with neither a default nor an Ok button from counting as
            // "Ok is default".
            okIstVorgabe =
                box->defaultButton() != nullptr && box->defaultButton() == box->button(QMessageBox::Ok);
            symbol = box->icon();
            modal = box->isModal();
            if (waehrendOffen) waehrendOffen();
            // The box is always closed, by Ok or else by reject, so the blocked click can return.
            if (auto* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
    }
};

TEST_F(BefehleTest, InfoBoxIsAModalMessageWithTitleOneLineAndOkOnly) {
    f().show();
    InfoboxPruefer pruefer;
    pruefer.Einplanen();
    Klicken(f().Command8);  // returns only after the box was closed
    ASSERT_TRUE(pruefer.gesehen);
    EXPECT_EQ(pruefer.titel, "Programmiert von");
    EXPECT_FALSE(pruefer.text.trimmed().isEmpty());
    EXPECT_FALSE(pruefer.text.contains('\n'));
    EXPECT_EQ(pruefer.knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(pruefer.okIstVorgabe);
    EXPECT_EQ(pruefer.symbol, QMessageBox::NoIcon);
    EXPECT_TRUE(pruefer.modal);
    // After the box closes, no modal widget may remain open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Closing the info box must not end the program.
    EXPECT_FALSE(f().Beendet());
}

TEST_F(BefehleTest, InfoBoxHoldsARunningBuildUntilItIsClosed) {
    f().show();
    InfoboxPruefer pruefer;
    int yieldsOffen = -1;
    double punktOffen = 0, punktVorher = 0;
    QImage ebeneVorher, ebeneOffen;
    testhilfe::YieldSkript skript([&](int n) {
        // At yield 3 the box is opened from inside the build's own yield, so its event loop runs
        // nested inside that yield.
        if (n == 3) {
            punktVorher = bild().var.PunktX;
            ebeneVorher = f().picQuelm[0]->Ebene();
            pruefer.waehrendOffen = [&] {
                // Taken while the box is open; if the build went on in the nested loop, this count
                // would be above 3.
                yieldsOffen = skript.Yields();
                punktOffen = bild().var.PunktX;
                ebeneOffen = f().picQuelm[0]->Ebene();
            };
            pruefer.Einplanen();
            Klicken(f().Command8);
        }
        return true;
    });
    Klicken(f().cmdFraktal);
    ASSERT_TRUE(pruefer.gesehen);
    // While the box was open, the build stood in its third yield and painted nothing.
    EXPECT_EQ(yieldsOffen, 3);
    EXPECT_EQ(punktOffen, punktVorher);
    EXPECT_TRUE(ebeneOffen == ebeneVorher);
    // Then it went on to its end.
    EXPECT_EQ(skript.Yields(), 301);
    // Only after the box closes does the build run to its end and move PunktX past 1.5.
    EXPECT_GT(bild().var.PunktX, 1.5);
}

TEST_F(BefehleTest, ProgrammBeendenDuringABuildStopsItAtTheYield) {
    f().show();
    double linie = 0;
    testhilfe::YieldSkript skript([&](int n) {
        // From yield 3 on, every call triggers the end command, so the build should stop at the
        // first of them.
        if (n < 3) return true;
        linie = f().Line1->PixelX1();
        f().cmdEnde->Ausloesen();
        return true;
    });
    Klicken(f().cmdFraktal);
    EXPECT_TRUE(f().Beendet());
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(skript.Yields(), 3);  // the build did not go on
    EXPECT_EQ(f().Line1->PixelX1(), linie);
    EXPECT_EQ(bild().LaufendeBuilds(), 0);
    // Two columns were painted, the third never: column 2 begins at pixel 2 * 718 / 300 = 4.8.
    const QImage& ebene = f().picQuelm[0]->Ebene();
    // Pixel 3 lies in column 1, which begins at 1 * 718 / 300 = 2.4, so it was painted; pixel 6
    // lies in column 2, so it must still be transparent.
    EXPECT_EQ(qAlpha(ebene.pixel(3, 300)), 255);
    EXPECT_EQ(qAlpha(ebene.pixel(6, 300)), 0);
}

}  // namespace
