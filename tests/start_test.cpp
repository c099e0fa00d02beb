// The window right after its start-up: controls from the definition, the axes, the hidden
// control screen's first drawing.
#include <QMenuBar>

#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::Pixel;

// Adds nothing to the shared program fixture.
class StartTest : public testhilfe::ProgrammTest {};

TEST_F(StartTest, WindowHasItsCaptionInnerSizeAndMenu) {
    EXPECT_EQ(f().windowTitle(), "Quelmwarte");
    EXPECT_EQ(f().Flaeche->size(), QSize(983, 587));
    const auto aktionen = f().menuBar()->actions();
    // Three top-level entries, the first a plain action with no submenu of its own.
    ASSERT_EQ(aktionen.size(), 3);
    EXPECT_EQ(aktionen[0]->text(), "Programm beenden");
    EXPECT_EQ(aktionen[1]->text(), "Startintervall");
    EXPECT_EQ(aktionen[2]->text(), "Kontrollschirm ein/aus");
    EXPECT_TRUE(aktionen[0]->menu() == nullptr);
    EXPECT_FALSE(f().windowIcon().isNull());
}

TEST_F(StartTest, ControlsStandWhereTheDefinitionPutsThem) {
    struct Fall {
        const char* name;
        QWidget* w;
        QRect ort;  // pixels in the container
    };
    // Each place is relative to the control's own container: Picture3 to the main picture, txtsk
    // to the pane, Picture2(14) to Frame1, the others to the window's surface.
    const Fall faelle[] = {
        {"cmdFraktal", f().cmdFraktal, {8, 8, 105, 25}},
        {"picQuelm(0)", f().picQuelm[0], {8, 48, 720, 480}},
        {"picQuelm(1)", f().picQuelm[1], {736, 80, 232, 152}},
        {"txtHilfe", f().txtHilfe, {8, 552, 961, 25}},
        {"txtMaxX", f().txtMaxX, {608, 528, 121, 20}},
        {"Picture3 (in the main picture)", f().Picture3, {81, 241, 249, 225}},
        {"txtsk (in the pane)", f().txtsk, {1, 33, 17, 19}},
        {"Picture2(14) (in Frame1)", f().Picture2[14], {8, 176, 17, 17}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.w->geometry(), fall.ort);
    }
    // Each inner size is two pixels less than the geometry in both directions: 720 x 480 gives 718
    // x 478, 232 x 152 gives 230 x 150.
    EXPECT_EQ(f().picQuelm[0]->InnenBreite(), 718);
    EXPECT_EQ(f().picQuelm[0]->InnenHoehe(), 478);
    EXPECT_EQ(f().picQuelm[1]->InnenBreite(), 230);
    EXPECT_EQ(f().picQuelm[1]->InnenHoehe(), 150);
}

TEST_F(StartTest, DesignTextsLocksAndAlignment) {
    struct Fall {
        plat::Textfeld* t;
        const char* text;
        bool gesperrt;
    };
    const Fall faelle[] = {
        {f().txtMinX, "-3", false},     {f().txtMaxX, "1.5", false},
        {f().txtMinY, "-1.5", false},   {f().txtMaxY, "1.5", false},
        {f().txtZoom, "1", false},      {f().Text4, "1", false},
        {f().txtAufloesung, "3", true}, {f().txtIterationen, "100", true},
        {f().txtDivergenz, "30", true}, {f().txtZykelsucher, "0.05", true},
        {f().txtWeissab, "80", true},   {f().txtStartx, "0", false},
        {f().txtMaus, "Text1", false},  {f().txtHilfe, "Text1", false},
        {f().txtC[0], "", false},       {f().txtC[1], "", false},
        {f().txtC[2], "0", false},      {f().txtC[3], "0", false},
        {f().Text2, "", false},         {f().Text3, "", false},
        {f().txtsk, "1", false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(fall.t->Text(), QString::fromUtf8(fall.text));
        EXPECT_EQ(fall.t->Locked(), fall.gesperrt);
    }
    EXPECT_TRUE(f().txtMaxX->alignment() & Qt::AlignRight);
    EXPECT_TRUE(f().txtZoom->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(f().cmdFraktal->text(), "Bild aufbauen");
    EXPECT_EQ(f().chkZoom->text(), " Zoomfenster aktivieren");
    // This label holds a non-ASCII ß, so the expected text is built with fromUtf8.
    EXPECT_EQ(f().Label7->text(), QString::fromUtf8("weiß ab n Iterationen"));
    EXPECT_EQ(f().Label5->text(), "Start  x / y");
    EXPECT_TRUE(f().txtMaxY->font().bold());
    EXPECT_DOUBLE_EQ(f().txtMaxY->font().pointSizeF(), 11.25);
    EXPECT_EQ(f().txtMaxY->font().family(), "Times New Roman");
}

TEST_F(StartTest, PaletteAndColouredButtons) {
    EXPECT_EQ(f().Picture1[5]->BackColor(), 0x0080FFu);
    EXPECT_EQ(f().Picture1[8]->BackColor(), 0xC00000u);
    EXPECT_EQ(f().Picture2[7]->BackColor(), 0x00FFFFu);
    EXPECT_EQ(f().Picture2[14]->BackColor(), 0x800000u);
    EXPECT_TRUE(f().Option1[0]->Value());
    for (int k = 1; k < 9; ++k) EXPECT_FALSE(f().Option1[k]->Value());
    // Button colours are read from the Button role of each widget's palette, the text box's yellow
    // from the Base role.
    EXPECT_EQ(f().cmdFraktal->palette().color(QPalette::Button), QColor(192, 192, 255));
    EXPECT_EQ(f().Command2->palette().color(QPalette::Button), QColor(255, 255, 192));
    EXPECT_EQ(f().Command1->palette().color(QPalette::Button), QColor(240, 240, 240));
    EXPECT_EQ(f().txtsk->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST_F(StartTest, MainPictureShowsStartPictureWithTheAxesLineAndCircle) {
    const plat::Bildfeld& haupt = *f().picQuelm[0];
    EXPECT_TRUE(haupt.HasPicture());
    // Anzeige is what the picture shows, the start picture with the drawing over it; the control
    // screen test reads the drawing alone through Ebene.
    const QImage bild = haupt.Anzeige();
    // Design colours pass through AlsRgb before they meet a pixel, whose alpha byte is masked off.
    const unsigned blau = AlsRgb(0x800000);
    // The axes: the real one half the height down, the imaginary one two thirds across.
    EXPECT_EQ(bild.pixel(100, 239) & 0xFFFFFF, blau);
    EXPECT_EQ(bild.pixel(700, 239) & 0xFFFFFF, blau);
    // The start scale runs from -3 to 1.5, so x = 0 lies two thirds across: 718 * 2 / 3 is about
    // 478.7, column 478.
    EXPECT_EQ(bild.pixel(478, 20) & 0xFFFFFF, blau);
    EXPECT_EQ(bild.pixel(478, 470) & 0xFFFFFF, blau);
    // Half of the inner height 478 is row 239; the row above differs, so the real axis is one
    // pixel thick.
    EXPECT_NE(bild.pixel(100, 238) & 0xFFFFFF, blau);
    // The progress line, 4 pixels wide near the left edge.
    for (int x = 6; x <= 9; ++x) EXPECT_EQ(bild.pixel(x, 100) & 0xFFFFFF, AlsRgb(0x400000)) << x;
    EXPECT_NE(bild.pixel(10, 100) & 0xFFFFFF, AlsRgb(0x400000));
    // The circle: a yellow ring over pixels 543..561 x 135..153, transparent inside.
    EXPECT_EQ(bild.pixel(543, 144) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(bild.pixel(561, 144) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(bild.pixel(552, 135) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(bild.pixel(552, 153) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(bild.pixel(552, 144), QImage(":/startbild.bmp").pixel(552, 144));  // transparent inside
    EXPECT_FALSE(f().shpAusschnitt->Visible());
    // isVisible is also false while the window is unshown; isVisibleTo the window shows the pane
    // itself is hidden.
    EXPECT_FALSE(f().Picture3->isVisible());
    EXPECT_FALSE(f().Picture3->isVisibleTo(&f()));
}

TEST_F(StartTest, OverviewStartsWhiteWithItsLinesOutOfSight) {
    const QImage bild = f().picQuelm[1]->Anzeige();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            ASSERT_EQ(bild.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    // Both lines start beyond the inner 230 x 150, so none is seen.
    EXPECT_GT(f().lineXlinks->PixelX1(), 230);
    EXPECT_GT(f().lineYoben->PixelY1(), 150);
    // 4680 twips are 312 pixels at 15 a pixel: -3 + 312 * 4.5 / 230, about 3.10, or 82 pixels
    // beyond 1.5.
    EXPECT_FLOAT_EQ(f().lineXlinks->X1(), 1.5f + 4.5f * (312 - 230) / 230);  // 4680 twips in the start scale
}

TEST_F(StartTest, HiddenControlScreenAlreadyHoldsItsFirstDrawing) {
    const plat::Bildfeld& schirm = *f().Picture3;
    const QImage ebene = schirm.Ebene();  // 247 x 223
    // The layer has the pane's inner size, two pixels less than its 249 x 225 geometry.
    ASSERT_EQ(ebene.size(), QSize(247, 223));
    auto gezeichnet = [&](int x, int y) { return qAlpha(ebene.pixel(x, y)) != 0; };
    // The origin falls in the middle: 247 / 2 = 123.5 and 223 / 2 = 111.5, floored to 123 and 111.
    const int mx = static_cast<int>(std::floor(schirm.NachPixelX(0))),
              my = static_cast<int>(std::floor(schirm.NachPixelY(0)));
    EXPECT_EQ(mx, 123);
    EXPECT_EQ(my, 111);
    // Every tenth pixel along the origin's row and column is drawn: both axes cross the whole
    // layer.
    for (int x = 0; x < 247; x += 10) EXPECT_TRUE(gezeichnet(x, my)) << x;
    for (int y = 0; y < 223; y += 10) EXPECT_TRUE(gezeichnet(mx, y)) << y;
    EXPECT_EQ(ebene.pixel(mx, my) & 0xFFFFFF, 0x000000u);
    // The mark is sought in the top-left 20 x 20 corner, leaving out the axes' row and column and
    // the first three columns.
    int mark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 3; x < 20; ++x) mark += gezeichnet(x, y) && y != my && x != mx;
    EXPECT_GT(mark, 0) << "the mark \" *\" in the top-left corner";
    EXPECT_DOUBLE_EQ(schirm.SkalaLinks(), -3);
    EXPECT_DOUBLE_EQ(schirm.SkalaOben(), 3);
    // The bound equals the pane's top scale 3, and start-up leaves no abort armed.
    EXPECT_EQ(q->bild.var.Kontrollgrenze, 3);
    EXPECT_EQ(q->bild.var.Abbruch, 0);
}

TEST_F(StartTest, AchsenkreuzTwiceEqualsOnceAndGivesBothPicturesTheStartScale) {
    const QImage einmal = f().picQuelm[0]->Anzeige();
    // A green box and another overview scale both vanish: the call redraws the main picture and
    // resets both scales.
    f().picQuelm[0]->Box(-1, 1, 0, 0, 0x00FF00);
    f().picQuelm[1]->Skala(0, 0, 1, 1);
    q->bild.Achsenkreuz();
    q->bild.Achsenkreuz();
    EXPECT_EQ(f().picQuelm[0]->Anzeige(), einmal);
    for (auto* b : f().picQuelm) {
        EXPECT_DOUBLE_EQ(b->SkalaLinks(), -3);
        EXPECT_DOUBLE_EQ(b->SkalaOben(), 1.5);
        EXPECT_DOUBLE_EQ(b->SkalaRechts(), 1.5);
        EXPECT_DOUBLE_EQ(b->SkalaUnten(), -1.5);
    }
}

}  // namespace
