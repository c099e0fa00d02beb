// The picture surface of the forms layer, read by its pixels.
#include "platform/bildfeld.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

unsigned Px(const QImage& bild, int x, int y) {
    return bild.pixel(x, y) & 0xFFFFFFu;
}

class BildfeldTest : public ::testing::Test {
  protected:
    // A flat picture with an inner area of 100 x 50 pixels, black background.
    plat::Bildfeld b{nullptr, 102, 52, true, 0x000000, 0xFFFFFF};
};

TEST_F(BildfeldTest, UserScaleMapsLinearlyAlsoWithYUpAndReversedAxes) {
    struct Fall {
        double links, oben, rechts, unten, x, y;
        int px, py;
    };
    const Fall faelle[] = {
        {0, 0, 100, 50, 10, 20, 10, 20},        // pixels
        {-3, 1.5, 1.5, -1.5, 0, 0, 66, 25},     // y grows upwards
        {-3, 1.5, 1.5, -1.5, -3, 1.5, 0, 0},    // top-left corner
        {1.5, -1.5, -3, 1.5, 1.4, -1.4, 2, 1},  // both axes reversed
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message()
                     << fall.links << " " << fall.oben << " -> " << fall.x << "," << fall.y);
        b.Cls();
        b.Skala(fall.links, fall.oben, fall.rechts, fall.unten);
        ASSERT_TRUE(b.PSet(static_cast<float>(fall.x), static_cast<float>(fall.y)));
        EXPECT_EQ(Px(b.Ebene(), fall.px, fall.py), 0xFFFFFFu);
        EXPECT_EQ(qAlpha(b.Ebene().pixel((fall.px + 5) % 100, fall.py)), 0);
    }
}

TEST_F(BildfeldTest, BoxCoversThePixelsOfBothCorners) {
    b.Skala(0, 0, 100, 50);
    ASSERT_TRUE(b.Box(10, 20, 12, 23, 0x0000FF));  // red
    for (int y = 19; y <= 24; ++y)
        for (int x = 9; x <= 13; ++x) {
            const bool drin = x >= 10 && x <= 12 && y >= 20 && y <= 23;
            EXPECT_EQ(qAlpha(b.Ebene().pixel(x, y)) != 0, drin) << x << "," << y;
            if (drin) {
                EXPECT_EQ(Px(b.Ebene(), x, y), 0xFF0000u);
            }
        }
    // Corners given in the other order and a box far outside paint the same way / nothing.
    b.Cls();
    ASSERT_TRUE(b.Box(12, 23, 10, 20, 0x00FF00));
    EXPECT_EQ(Px(b.Ebene(), 10, 20), 0x00FF00u);
    EXPECT_EQ(Px(b.Ebene(), 12, 23), 0x00FF00u);
    EXPECT_TRUE(b.Box(1e30f, 1e30f, 2e30f, 2e30f, 0xFFFFFF));
    EXPECT_FALSE(b.Box(std::numeric_limits<float>::infinity(), 0, 1, 1, 0xFFFFFF));
}

TEST_F(BildfeldTest, ColumnPaintsAsABoxPerCellInEveryScale) {
    // Cells that overlap (later ones decide shared pixels), are smaller than a pixel, reach beyond the
    // picture, come in reverse, or can't be drawn (NaN).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> unten = {-1.5f, -1.2f, -1.19f, -1.185f, 0.3f, 0.2f, 1.4f, nan, 1.6f, -1.6f};
    const std::vector<float> oben = {-1.2f, -1.0f, -1.18f, -1.18f, 0.2f, 0.35f, 1.7f, 0.f, 1.8f, -1.55f};
    const plat::Farbe farben[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                  0xFFFF00, 0x808080, 0x123456, 0x654321, 0xABCDEF};
    plat::Zeilenplan plan(unten, oben);
    plat::Bildfeld einzeln{nullptr, 102, 52, true, 0x000000, 0xFFFFFF};
    plat::Bildfeld zweites{nullptr, 102, 52, true, 0x000000, 0xFFFFFF};
    struct Skala {
        double links, oben, rechts, unten;
    };
    // The same plan in changing scales and, between them, in a second picture of another scale.
    const Skala skalen[] = {
        {-3, 1.5, 1.5, -1.5}, {-3, 1.5, 1.5, -1.5}, {-3, -1.5, 1.5, 1.5}, {-3, 2, 1.5, -2}};
    zweites.Skala(-3, 1.0, 1.5, -1.0);
    for (const Skala& sk : skalen) {
        SCOPED_TRACE(testing::Message() << "scale " << sk.oben << " .. " << sk.unten);
        b.Cls();
        einzeln.Cls();
        b.Skala(sk.links, sk.oben, sk.rechts, sk.unten);
        einzeln.Skala(sk.links, sk.oben, sk.rechts, sk.unten);
        EXPECT_FALSE(b.Spalte(-1.0f, -0.9f, plan, farben));  // the NaN cell
        bool alle = true;
        for (std::size_t i = 0; i < unten.size(); ++i)
            alle &= einzeln.Box(-1.0f, unten[i], -0.9f, oben[i], farben[i]);
        EXPECT_FALSE(alle);
        EXPECT_EQ(b.Ebene(), einzeln.Ebene());
        EXPECT_FALSE(zweites.Spalte(0.0f, 0.2f, plan, farben));
    }
    // A column beyond the picture's width, and one at a place that is not finite.
    b.Cls();
    EXPECT_FALSE(b.Spalte(5.0f, 6.0f, plan, farben));
    EXPECT_FALSE(b.Spalte(nan, 0.0f, plan, farben));
    EXPECT_EQ(b.Ebene(), plat::Bildfeld(nullptr, 102, 52, true, 0, 0).Ebene());
}

TEST_F(BildfeldTest, ClearKeepsBackgroundColourAndPicture) {
    QImage hinten(100, 50, QImage::Format_RGB32);
    hinten.fill(QColor(1, 2, 3));
    b.SetPicture(hinten);
    b.Skala(0, 0, 100, 50);
    b.Box(0, 0, 99, 49, 0xFFFFFF);
    EXPECT_EQ(Px(b.Anzeige(), 50, 25), 0xFFFFFFu);
    b.Cls();
    EXPECT_EQ(Px(b.Anzeige(), 50, 25), 0x010203u);
    b.RemovePicture();
    EXPECT_EQ(Px(b.Anzeige(), 50, 25), 0x000000u);
    b.SetBackColor(0x00FF00);
    EXPECT_EQ(Px(b.Anzeige(), 50, 25), 0x00FF00u);
    EXPECT_EQ(b.BackColor(), 0x00FF00u);
}

TEST_F(BildfeldTest, DrawingWhileHiddenPersists) {
    b.setVisible(false);
    b.Skala(0, 0, 100, 50);
    b.Line(0, 10, 99, 10, 0xFF0000);
    b.setVisible(true);
    EXPECT_EQ(Px(b.Anzeige(), 40, 10), 0x0000FFu);
    const QImage gezeigt = b.grab().toImage();
    EXPECT_EQ(gezeigt.pixel(41, 11) & 0xFFFFFFu, 0x0000FFu);  // inner pixel (40,10) behind the border
}

TEST_F(BildfeldTest, LineTakesTheDrawWidth) {
    b.Skala(0, 0, 100, 50);
    b.SetDrawWidth(4);
    b.Line(50, 5, 50, 45, 0xFFFFFF);
    int breite = 0;
    for (int x = 40; x < 60; ++x) breite += qAlpha(b.Ebene().pixel(x, 25)) != 0;
    EXPECT_EQ(breite, 4);
    b.Cls();
    b.SetDrawWidth(1);
    b.Line(50, 5, 50, 45, 0xFFFFFF);
    breite = 0;
    for (int x = 40; x < 60; ++x) breite += qAlpha(b.Ebene().pixel(x, 25)) != 0;
    EXPECT_EQ(breite, 1);
}

TEST_F(BildfeldTest, LinesFarOutsideAreClippedNotRefused) {
    b.Skala(0, 0, 100, 50);
    EXPECT_TRUE(b.Line(-3e38f, 25, 3e38f, 25, 0xFFFFFF));
    EXPECT_EQ(Px(b.Ebene(), 0, 25), 0xFFFFFFu);
    EXPECT_EQ(Px(b.Ebene(), 99, 25), 0xFFFFFFu);
    EXPECT_TRUE(b.Line(1e37f, 1e37f, 2e37f, 3e37f, 0xFFFFFF));
    EXPECT_FALSE(b.Line(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 0xFFFFFF));
}

TEST_F(BildfeldTest, LinesAndShapesKeepTheirPlaceOnTheScreenWhenTheScaleChanges) {
    b.Skala(0, 0, 100, 50);
    plat::Linie* l = b.NeueLinie(20, 0, 20, 50, 0x0000FF, 1);
    EXPECT_FLOAT_EQ(l->X1(), 20);
    b.Skala(-1, 1, 1, -1);
    EXPECT_FLOAT_EQ(l->X1(), -0.6f);  // same pixel, new units
    EXPECT_EQ(Px(b.Anzeige(), 20, 25), 0xFF0000u);
    l->SetX1(0);
    l->SetX2(0);
    EXPECT_DOUBLE_EQ(l->PixelX1(), 50);
    EXPECT_EQ(Px(b.Anzeige(), 50, 25), 0xFF0000u);
    EXPECT_EQ(qAlpha(b.Ebene().pixel(50, 25)), 0);  // drawn over, not into, the drawing
    l->SetX1(std::numeric_limits<float>::infinity());
    EXPECT_DOUBLE_EQ(l->PixelX1(), 50);  // a place that maps to no pixel leaves it
}

TEST_F(BildfeldTest, PrintStartsAtTheCurrentPositionInTheForeColour) {
    b.Skala(-3, 3, 3, -3);
    b.SetCurrent(-3, 3);
    ASSERT_TRUE(b.Print("*"));
    int gesetzt = 0, ausserhalb = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool an = qAlpha(b.Ebene().pixel(x, y)) != 0;
            if (an && x < 20 && y < 20) ++gesetzt;
            if (an && (x >= 20 || y >= 20)) ++ausserhalb;
        }
    EXPECT_GT(gesetzt, 0);
    EXPECT_EQ(ausserhalb, 0);
}

}  // namespace
