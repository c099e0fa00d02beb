// The control screen: showing and hiding, dragging and dropping, the scale factor and its
// limits, the mouse read-out, and the orbit trace with its guard.
#include <QImage>
#include <QWindow>
#include <cmath>
#include <initializer_list>
#include <ostream>

#include "testhilfe.h"

namespace {

using testhilfe::Innen;

// The pane's inner area and the pixels its axes take at the scale of the start.
constexpr int kBreite = 247, kHoehe = 223;
constexpr int kMitteX = 123, kMitteY = 111;

const unsigned kVorne = testhilfe::AlsRgb(plat::kFensterText);
const unsigned kHinten = testhilfe::AlsRgb(plat::kFensterHintergrund);
constexpr unsigned kRot = 0xFF0000, kBlau = 0x0000FF;

constexpr const char* kHilfe =
    "Kontrollbildschirm: Iteration für den gewählten Punkt (gelber Kreis) in der komplexen Ebene darstellen";

unsigned Rgb(const QImage& bild, int x, int y) {
    return bild.pixel(x, y) & 0xFFFFFFu;
}

int ZaehleIn(const QImage& bild, unsigned farbe, QRect bereich) {
    bereich = bereich.intersected(bild.rect());
    int n = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x) n += Rgb(bild, x, y) == farbe;
    return n;
}

int Zaehle(const QImage& bild, unsigned farbe) {
    return ZaehleIn(bild, farbe, bild.rect());
}

// Pixels of a colour in a region, leaving out the row and the column of the axes.
int ZaehleAbseits(const QImage& bild, unsigned farbe, QRect bereich) {
    bereich = bereich.intersected(bild.rect());
    int n = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            n += x != kMitteX && y != kMitteY && Rgb(bild, x, y) == farbe;
    return n;
}

// Nothing drawn in a picture's drawn layer.
bool Leer(const QImage& ebene) {
    for (int y = 0; y < ebene.height(); ++y)
        for (int x = 0; x < ebene.width(); ++x)
            if (ebene.pixel(x, y) != 0) return false;
    return true;
}

class SchirmTest : public testhilfe::ProgrammTest {
  protected:
    void SetUp() override {
        ProgrammTest::SetUp();
        // A press that an earlier test left without its release would still count as held
        // in the mouse events made through the window.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
    }
    plat::Bildfeld& P3() { return *f().Picture3; }
    // Puts the window on the screen: a drop needs the pictures shown.
    void Zeigen() {
        f().show();
        plat::DoEvents();
    }
    // A press on the pane's own surface, outside its controls, at a pixel of its inner area.
    void Druecken(Qt::MouseButton knopf, int x, int y) {
        QTest::mousePress(&P3(), knopf, Qt::NoModifier, Innen(P3(), x, y));
    }
    // Writes c and runs the orbit step n times.
    void Orbit(std::initializer_list<const char*> c, int n) {
        f().txtC[0]->SetText(c.begin()[0]);
        f().txtC[1]->SetText(c.begin()[1]);
        for (int i = 0; i < n; ++i) f().Command3->click();
    }
    std::pair<QString, QString> Z() { return {f().txtC[2]->Text(), f().txtC[3]->Text()}; }
};

// ---- First drawing, menu ------------------------------------------------------------------

TEST_F(SchirmTest, FirstDrawingShowsWhenTheMenuFirstShowsThePane) {
    ASSERT_TRUE(P3().isHidden());
    f().cmdKontroll->Ausloesen();
    EXPECT_FALSE(P3().isHidden());

    ASSERT_EQ(P3().InnenBreite(), kBreite);
    ASSERT_EQ(P3().InnenHoehe(), kHoehe);
    EXPECT_EQ(P3().SkalaLinks(), -3);
    EXPECT_EQ(P3().SkalaOben(), 3);
    EXPECT_EQ(P3().SkalaRechts(), 3);
    EXPECT_EQ(P3().SkalaUnten(), -3);

    const QImage bild = P3().Anzeige();
    // The axes run from edge to edge and cross in the middle; the origin point lies on them.
    for (int x : {0, 40, 122, 124, 200, kBreite - 1}) EXPECT_EQ(Rgb(bild, x, kMitteY), kVorne) << x;
    for (int y : {0, 50, 110, 112, 180, kHoehe - 1}) EXPECT_EQ(Rgb(bild, kMitteX, y), kVorne) << y;
    EXPECT_EQ(Rgb(bild, kMitteX, kMitteY), kVorne);
    // Off the axes only the mark " *" in the top-left corner is drawn.
    EXPECT_GT(ZaehleAbseits(bild, kVorne, QRect(0, 0, 30, 25)), 3);
    EXPECT_EQ(ZaehleAbseits(bild, kVorne, QRect(30, 0, kBreite - 30, kHoehe)), 0);
    EXPECT_EQ(ZaehleAbseits(bild, kVorne, QRect(0, 25, kBreite, kHoehe - 25)), 0);
    EXPECT_EQ(Rgb(bild, 60, 60), kHinten);

    // It is the drawing that "x" makes at k = 1.
    const QImage ebene = P3().Ebene().copy();
    f().Command5->click();
    EXPECT_EQ(P3().Ebene(), ebene);
}

TEST_F(SchirmTest, MenuTogglesVisibilityKeepingPlaceAndDrawing) {
    const QPoint ort = P3().pos();
    const QImage ebene = P3().Ebene().copy();
    for (bool verborgen : {false, true, false, true}) {
        f().cmdKontroll->Ausloesen();
        EXPECT_EQ(P3().isHidden(), verborgen);
        EXPECT_EQ(P3().pos(), ort);
        EXPECT_EQ(P3().Ebene(), ebene);
    }
    // On the screen too: the window shown, the pane follows the entry.
    Zeigen();
    f().cmdKontroll->Ausloesen();
    EXPECT_TRUE(P3().isVisible());
    f().cmdKontroll->Ausloesen();
    EXPECT_FALSE(P3().isVisible());
}

// ---- Drag and drop ------------------------------------------------------------------------

class SchirmZiehen : public SchirmTest, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(SchirmZiehen, PressHidesThePaneAndADropOnTheMainPicturePlacesItsCorner) {
    const Qt::MouseButton knopf = GetParam();
    Zeigen();
    f().cmdKontroll->Ausloesen();
    plat::Bildfeld& haupt = *f().picQuelm[0];

    Druecken(knopf, 120, 100);
    EXPECT_TRUE(P3().isHidden());

    QTest::mouseRelease(&haupt, knopf, Qt::NoModifier, Innen(haupt, 300, 200));
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, 300, 200));
    EXPECT_FLOAT_EQ(haupt.KindLeft(&P3()), static_cast<float>(-3 + 300 * 4.5 / 718));
    EXPECT_FLOAT_EQ(haupt.KindTop(&P3()), static_cast<float>(1.5 - 200 * 3.0 / 478));

    // A second drag from the new place: the drawing went along.
    const QImage ebene = P3().Ebene().copy();
    Druecken(knopf, 150, 60);
    QTest::mouseRelease(&haupt, knopf, Qt::NoModifier, Innen(haupt, 0, 0));
    EXPECT_EQ(P3().pos(), Innen(haupt, 0, 0));
    EXPECT_EQ(P3().Ebene(), ebene);
}

TEST_P(SchirmZiehen, PressAndReleaseWithoutMovingDropsWhereTheButtonWasReleased) {
    const Qt::MouseButton knopf = GetParam();
    Zeigen();
    f().cmdKontroll->Ausloesen();
    plat::Bildfeld& haupt = *f().picQuelm[0];
    const QPoint punkt = Innen(P3(), 120, 100);
    const QPoint global = P3().mapToGlobal(punkt);
    // The design place: 1200 x 3600 twips in the main picture's inner area.
    ASSERT_EQ(P3().pos(), Innen(haupt, 80, 240));

    QTest::mousePress(&P3(), knopf, Qt::NoModifier, punkt);
    QTest::mouseRelease(&P3(), knopf, Qt::NoModifier, punkt);
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), haupt.mapFromGlobal(global));
    EXPECT_EQ(P3().pos(), Innen(haupt, 80 + 120 + 1, 240 + 100 + 1));
}

INSTANTIATE_TEST_SUITE_P(Knoepfe, SchirmZiehen, ::testing::Values(Qt::LeftButton, Qt::RightButton),
                         [](const auto& info) { return info.param == Qt::LeftButton ? "Links" : "Rechts"; });

// A window that goes while its pane is being dragged takes the drag with it: the pane of a window made
// afterwards is dragged and dropped as usual, grip and all.
TEST_F(SchirmTest, DragOfAWindowThatWentLeavesNothingBehind) {
    Zeigen();
    f().cmdKontroll->Ausloesen();
    Druecken(Qt::LeftButton, 120, 100);
    ASSERT_TRUE(P3().isHidden());
    q.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    q = std::make_unique<Quelmwarte>();
    Zeigen();
    f().cmdKontroll->Ausloesen();
    plat::Bildfeld& haupt = *f().picQuelm[0];
    Druecken(Qt::LeftButton, 30, 40);
    EXPECT_TRUE(P3().isHidden());
    QTest::mouseRelease(&haupt, Qt::LeftButton, Qt::NoModifier, Innen(haupt, 300, 200));
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, 300, 200));
}

// Counts the mouse moves that reach a widget.
class Bewegungen : public QObject {
  public:
    explicit Bewegungen(QWidget* w) { w->installEventFilter(this); }
    int anzahl = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        anzahl += e->type() == QEvent::MouseMove;
        return false;
    }
};

TEST_F(SchirmTest, DragThroughTheWindowAsTheUserMakesIt) {
    Zeigen();
    f().cmdKontroll->Ausloesen();
    plat::Bildfeld& haupt = *f().picQuelm[0];
    QWindow* fenster = f().windowHandle();
    ASSERT_NE(fenster, nullptr);
    const auto imFenster = [&](QWidget& w, QPoint p) { return f().mapFromGlobal(w.mapToGlobal(p)); };

    QTest::mousePress(fenster, Qt::LeftButton, Qt::NoModifier, imFenster(P3(), Innen(P3(), 120, 100)));
    EXPECT_TRUE(P3().isHidden());
    // While the pane is dragged it gets no mouse events: the read-out stays.
    f().Text2->SetText("x");
    Bewegungen ueberHaupt(&haupt);
    QTest::mouseMove(fenster, imFenster(haupt, Innen(haupt, 200, 150)));
    QTest::mouseMove(fenster, imFenster(haupt, Innen(haupt, 250, 180)));
    EXPECT_EQ(f().Text2->Text(), "x");
    QTest::mouseRelease(fenster, Qt::LeftButton, Qt::NoModifier, imFenster(haupt, Innen(haupt, 250, 180)));
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, 250, 180));

    // Afterwards the moves reach the picture under the pointer again.
    ueberHaupt.anzahl = 0;
    QTest::mouseMove(fenster, imFenster(haupt, Innen(haupt, 100, 60)));
    QTest::mouseMove(fenster, imFenster(haupt, Innen(haupt, 110, 60)));
    EXPECT_EQ(ueberHaupt.anzahl, 2);
}

TEST_F(SchirmTest, DropOnTheOverviewTakesItsPointInTheMainPicturesScale) {
    Zeigen();
    f().cmdKontroll->Ausloesen();
    plat::Bildfeld& haupt = *f().picQuelm[0];
    plat::Bildfeld& ueber = *f().picQuelm[1];

    // Overview pixel (23, 75) is the point (-2.55, 0) of the start interval; in the main picture
    // at the start interval that is pixel 71.8 across and 239 down.
    Druecken(Qt::LeftButton, 120, 100);
    QTest::mouseRelease(&ueber, Qt::LeftButton, Qt::NoModifier, Innen(ueber, 23, 75));
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, 71, 239));

    // After a zoom into (-1 .. 0.5, -0.5 .. 0.5) the same point lies 741.9 pixels left of the
    // main picture: the pane is placed out of sight.
    haupt.Skala(-1, 0.5, 0.5, -0.5);
    Druecken(Qt::LeftButton, 120, 100);
    QTest::mouseRelease(&ueber, Qt::LeftButton, Qt::NoModifier, Innen(ueber, 23, 75));
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, -742, 239));
    // The menu entry then only toggles its Visible state.
    f().cmdKontroll->Ausloesen();
    EXPECT_TRUE(P3().isHidden());
    f().cmdKontroll->Ausloesen();
    EXPECT_FALSE(P3().isHidden());
    EXPECT_EQ(P3().pos(), Innen(haupt, -742, 239));
}

TEST_F(SchirmTest, ReleaseOutsideBothPicturesLeavesThePaneHiddenAtItsOldPlace) {
    Zeigen();
    f().cmdKontroll->Ausloesen();
    const QPoint ort = P3().pos();
    // A button outside both pictures, and a palette swatch, a picture without a drop handler.
    for (QWidget* ziel : {static_cast<QWidget*>(f().cmdFraktal), static_cast<QWidget*>(f().Picture2[0])}) {
        Druecken(Qt::LeftButton, 120, 100);
        QTest::mouseRelease(ziel, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_TRUE(P3().isHidden());
        EXPECT_EQ(P3().pos(), ort);
        f().cmdKontroll->Ausloesen();
        EXPECT_FALSE(P3().isHidden());
        EXPECT_EQ(P3().pos(), ort);
    }
}

// ---- Scale factor -------------------------------------------------------------------------

TEST_F(SchirmTest, PlusFromOneWritesTwoAndRedrawsWithTheMarkOutside) {
    Orbit({"-1", "0"}, 1);  // a trace along the real axis
    ASSERT_GT(Zaehle(P3().Anzeige(), kBlau), 0);

    f().cmdskplus->click();
    EXPECT_EQ(f().txtsk->Text(), " 2");
    EXPECT_EQ(P3().SkalaLinks(), -1.5);
    EXPECT_EQ(P3().SkalaOben(), 1.5);
    EXPECT_EQ(P3().SkalaRechts(), 1.5);
    EXPECT_EQ(P3().SkalaUnten(), -1.5);
    const QImage bild = P3().Anzeige();
    EXPECT_EQ(Zaehle(bild, kBlau), 0);
    EXPECT_EQ(Rgb(bild, 0, kMitteY), kVorne);
    EXPECT_EQ(Rgb(bild, kBreite - 1, kMitteY), kVorne);
    EXPECT_EQ(Rgb(bild, kMitteX, 0), kVorne);
    EXPECT_EQ(Rgb(bild, kMitteX, kHoehe - 1), kVorne);
    EXPECT_EQ(ZaehleAbseits(bild, kVorne, bild.rect()), 0);

    // The next step draws at the new scale: -1 now lies at a sixth of the width.
    f().txtC[2]->SetText("0");
    f().Command3->click();
    const QImage danach = P3().Anzeige();
    EXPECT_EQ(Rgb(danach, 50, kMitteY), kBlau);
    EXPECT_EQ(Rgb(danach, 38, kMitteY), kVorne);

    f().cmdskplus->click();
    EXPECT_EQ(f().txtsk->Text(), " 3");
}

struct MinusFall {
    const char* vorher;
    const char* nachher;
    double halbeBreite;  // of the pane after the click
    bool neuGezeichnet;
};

// Test names show the case, not the bytes of its parameter.
void PrintTo(const MinusFall& f, std::ostream* os) {
    *os << "k '" << f.vorher << "' to '" << f.nachher << "'";
}

class SchirmMinus : public SchirmTest, public ::testing::WithParamInterface<MinusFall> {};

TEST_P(SchirmMinus, MinusLowersOnlyAboveOne) {
    const MinusFall& fall = GetParam();
    f().txtsk->SetText(fall.vorher);
    Orbit({"-1", "0"}, 1);
    ASSERT_GT(Zaehle(P3().Anzeige(), kBlau), 0);

    f().Command6->click();
    EXPECT_EQ(f().txtsk->Text(), fall.nachher);
    EXPECT_EQ(P3().SkalaRechts(), fall.halbeBreite);
    EXPECT_EQ(P3().SkalaOben(), fall.halbeBreite);
    EXPECT_EQ(Zaehle(P3().Anzeige(), kBlau) == 0, fall.neuGezeichnet);
}

INSTANTIATE_TEST_SUITE_P(Faelle, SchirmMinus,
                         ::testing::Values(MinusFall{"1", "1", 3, false}, MinusFall{"1.5", " .5", 6, true},
                                           MinusFall{"0.5", "0.5", 6, false}, MinusFall{"3", " 2", 1.5, true},
                                           MinusFall{"-2", "-2", -1.5, false}));

TEST_F(SchirmTest, TypingIntoTheFactorClearsAndRedrawsOnEveryKeystroke) {
    f().txtsk->SetText("2");
    Orbit({"-1", "0"}, 1);
    ASSERT_GT(Zaehle(P3().Anzeige(), kBlau), 0);

    f().txtsk->setFocus();
    f().txtsk->end(false);
    // Backspace empties the text: k reads 0, the pane is cleared and keeps its scale.
    QTest::keyClick(f().txtsk, Qt::Key_Backspace);
    EXPECT_EQ(f().txtsk->Text(), "");
    EXPECT_TRUE(Leer(P3().Ebene()));
    EXPECT_EQ(P3().SkalaRechts(), 1.5);

    QTest::keyClicks(f().txtsk, "0.5");
    EXPECT_EQ(f().txtsk->Text(), "0.5");
    EXPECT_EQ(P3().SkalaRechts(), 6);
    // k = 0.5: the axes cover the middle half of each direction, the mark moved inwards.
    const QImage bild = P3().Anzeige();
    EXPECT_EQ(Rgb(bild, 70, kMitteY), kVorne);
    EXPECT_EQ(Rgb(bild, 50, kMitteY), kHinten);
    EXPECT_EQ(Rgb(bild, kMitteX, 60), kVorne);
    EXPECT_EQ(Rgb(bild, kMitteX, 50), kHinten);
    EXPECT_GT(ZaehleAbseits(bild, kVorne, QRect(61, 55, 30, 25)), 3);
    EXPECT_EQ(ZaehleAbseits(bild, kVorne, QRect(0, 0, 60, kHoehe)), 0);
}

TEST_F(SchirmTest, NegativeFactorReversesBothAxes) {
    f().txtsk->SetText("-1");
    EXPECT_EQ(P3().SkalaLinks(), 3);
    EXPECT_EQ(P3().SkalaOben(), -3);
    EXPECT_EQ(P3().SkalaRechts(), -3);
    EXPECT_EQ(P3().SkalaUnten(), 3);
    // The mark now stands at the bottom-right corner, outside the pane.
    const QImage bild = P3().Anzeige();
    EXPECT_EQ(Rgb(bild, 0, kMitteY), kVorne);
    EXPECT_EQ(ZaehleAbseits(bild, kVorne, bild.rect()), 0);

    // -1 + 0.5i lies right of and below the middle.
    Orbit({"-1", "0.5"}, 1);
    const QImage spur = P3().Anzeige();
    EXPECT_GT(ZaehleIn(spur, kBlau, QRect(kMitteX + 2, kMitteY + 2, kBreite, kHoehe)), 20);
    EXPECT_EQ(ZaehleIn(spur, kBlau, QRect(0, 0, kMitteX - 1, kHoehe)), 0);
    EXPECT_EQ(ZaehleIn(spur, kBlau, QRect(0, 0, kBreite, kMitteY - 1)), 0);

    // The read-out follows the reversed scale.
    testhilfe::Bewegen(&P3(), Innen(P3(), 0, 0));
    EXPECT_EQ(f().Text2->Text(), " 3");
    EXPECT_EQ(f().Text3->Text(), "-3");
}

// Factors that leave no usable scale: the pane is cleared and keeps the scale it had.
class SchirmGrenze : public SchirmTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SchirmGrenze, UnusableFactorClearsAndKeepsThePreviousScale) {
    f().txtsk->SetText("2");
    Orbit({"-1", "0"}, 1);
    f().txtsk->SetText(GetParam());
    EXPECT_TRUE(Leer(P3().Ebene()));
    EXPECT_EQ(P3().SkalaLinks(), -1.5);
    EXPECT_EQ(P3().SkalaOben(), 1.5);
    EXPECT_EQ(P3().SkalaRechts(), 1.5);
    EXPECT_EQ(P3().SkalaUnten(), -1.5);

    // The pane goes on working at that scale.
    Orbit({"-1", "0"}, 1);
    EXPECT_EQ(Rgb(P3().Anzeige(), 50, kMitteY), kBlau);
    f().Command5->click();
    EXPECT_TRUE(Leer(P3().Ebene()));
    testhilfe::Bewegen(&P3(), Innen(P3(), 0, 0));
    EXPECT_EQ(f().Text2->Text(), "-1.5");
}

INSTANTIATE_TEST_SUITE_P(Faktoren, SchirmGrenze,
                         ::testing::Values("", "0", "-0", "abc", "1e400", "-1e400", "3e38", "-3e38", "8e-39",
                                           "-8e-39", "1e-300", "1e300"));

TEST_F(SchirmTest, PlusFromMinusOneWritesZeroAndKeepsTheScale) {
    f().txtsk->SetText("-1");
    f().cmdskplus->click();
    EXPECT_EQ(f().txtsk->Text(), " 0");
    EXPECT_TRUE(Leer(P3().Ebene()));
    EXPECT_EQ(P3().SkalaLinks(), 3);
    f().cmdskplus->click();
    EXPECT_EQ(f().txtsk->Text(), " 1");
    EXPECT_EQ(P3().SkalaLinks(), -3);
    EXPECT_FALSE(Leer(P3().Ebene()));
}

// Factors at the far ends that still give a scale: drawn, however far the lines reach.
TEST_F(SchirmTest, ExtremeUsableFactorsDraw) {
    struct Fall {
        const char* k;
        double halbeBreite;
    };
    for (const Fall& fall : {Fall{"2e38", 1.5e-38}, Fall{"1e-38", 3e38}, Fall{"-2e38", -1.5e-38}}) {
        f().txtsk->SetText(fall.k);
        EXPECT_EQ(P3().SkalaRechts(), fall.halbeBreite) << fall.k;
        const QImage bild = P3().Anzeige();
        if (std::fabs(fall.halbeBreite) < 1) {
            // The axes run through the middle far past the edges; the mark is far away.
            EXPECT_EQ(Rgb(bild, 0, kMitteY), kVorne) << fall.k;
            EXPECT_EQ(Rgb(bild, kMitteX, kHoehe - 1), kVorne) << fall.k;
            EXPECT_EQ(ZaehleAbseits(bild, kVorne, bild.rect()), 0) << fall.k;
        } else {
            // Axes, point and mark shrink to the middle.
            EXPECT_EQ(Rgb(bild, kMitteX, kMitteY), kVorne) << fall.k;
            EXPECT_EQ(Rgb(bild, 0, kMitteY), kHinten) << fall.k;
        }
        Orbit({"1e37", "-1e37"}, 2);
        EXPECT_EQ(f().txtC[2]->Text(), " 1E+37") << fall.k;
    }
}

// ---- Mouse read-out -----------------------------------------------------------------------

TEST_F(SchirmTest, ReadOutRoundsDownToOneDecimal) {
    struct Fall {
        float wert;
        const char* text;
    };
    // 0.7f lies just below 0.7.
    for (const Fall& fall :
         {Fall{1.25f, " 1.2"}, Fall{-1.25f, "-1.3"}, Fall{-0.05f, "-.1"}, Fall{0.05f, " 0"}, Fall{0.0f, " 0"},
          Fall{-0.0f, " 0"}, Fall{2.99f, " 2.9"}, Fall{-3.0f, "-3"}, Fall{0.7f, " .6"},
          Fall{123456.7f, " 123456.7"}, Fall{-1e-30f, "-.1"}}) {
        q->schirm.Picture3_MouseMove(1, 0, fall.wert, fall.wert);
        EXPECT_EQ(f().Text2->Text(), fall.text) << fall.wert;
        EXPECT_EQ(f().Text3->Text(), fall.text) << fall.wert;
    }
    q->schirm.Picture3_MouseMove(0, 1, 1.25f, -1.25f);
    EXPECT_EQ(f().Text2->Text(), " 1.2");
    EXPECT_EQ(f().Text3->Text(), "-1.3");
}

TEST_F(SchirmTest, MouseMoveOverThePaneWritesHelpAndPosition) {
    struct Fall {
        int px, py;
        const char* x;
        const char* y;
    };
    // Pixel 123 starts at -3 + 123 * 6/247 = -0.012, pixel 111 at 3 - 111 * 6/223 = 0.013.
    for (const Fall& fall : {Fall{0, 0, "-3", " 3"}, Fall{kMitteX, kMitteY, "-.1", " 0"},
                             Fall{kBreite - 1, kHoehe - 1, " 2.9", "-3"}, Fall{72, 100, "-1.3", " .3"}}) {
        f().txtHilfe->SetText("");
        testhilfe::Bewegen(&P3(), Innen(P3(), fall.px, fall.py));
        EXPECT_EQ(f().txtHilfe->Text(), QString::fromUtf8(kHilfe));
        EXPECT_EQ(f().Text2->Text(), fall.x) << fall.px;
        EXPECT_EQ(f().Text3->Text(), fall.y) << fall.py;
    }
}

// ---- Orbit trace --------------------------------------------------------------------------

TEST_F(SchirmTest, StartStateStepStaysAtTheOrigin) {
    f().Command3->click();
    EXPECT_EQ(Z(), std::make_pair(QString(" 0"), QString(" 0")));
    EXPECT_EQ(q->schirm.SpurRe, 0);
    EXPECT_EQ(q->schirm.SpurIm, 0);
    EXPECT_EQ(P3().DrawWidth(), 1);
    // Whatever the two lines of zero length leave stays at the origin.
    const QImage bild = P3().Anzeige();
    const QRect ursprung(kMitteX - 2, kMitteY - 2, 5, 5);
    EXPECT_EQ(ZaehleIn(bild, kBlau, ursprung), Zaehle(bild, kBlau));
    EXPECT_EQ(ZaehleIn(bild, kRot, ursprung), Zaehle(bild, kRot));
}

TEST_F(SchirmTest, MinusOneCyclesWithPeriodTwoAlongTheRealAxis) {
    const std::pair<QString, QString> minusEins{"-1", " 0"}, null{" 0", " 0"};
    for (int schritt = 1; schritt <= 6; ++schritt) {
        Orbit({"-1", "0"}, 1);
        EXPECT_EQ(Z(), schritt % 2 ? minusEins : null) << schritt;
    }
    // -1 lies at pixel 82; the two-pixel blue line covers rows 110 and 111 between 0 and -1,
    // and with them the red lines from the origin.
    const QImage bild = P3().Anzeige();
    for (int x : {86, 100, 120}) {
        EXPECT_EQ(Rgb(bild, x, kMitteY), kBlau) << x;
        EXPECT_EQ(Rgb(bild, x, kMitteY - 1), kBlau) << x;
        EXPECT_EQ(Rgb(bild, x, kMitteY + 1), kHinten) << x;
    }
    EXPECT_EQ(Rgb(bild, 70, kMitteY), kVorne);
    EXPECT_EQ(Rgb(bild, 140, kMitteY), kVorne);
    EXPECT_EQ(ZaehleIn(bild, kBlau, QRect(80, kMitteY - 2, 47, 5)), Zaehle(bild, kBlau));
}

TEST_F(SchirmTest, RedLinesRunFromTheOriginBlueLinesFromPointToPoint) {
    // c = i: 0 -> i -> -1 + i -> -i -> -1 + i ...
    const std::pair<QString, QString> erwartet[] = {{" 0", " 1"}, {"-1", " 1"}, {" 0", "-1"}, {"-1", " 1"}};
    for (int schritt = 0; schritt < 3; ++schritt) {
        Orbit({"0", "1"}, 1);
        EXPECT_EQ(Z(), erwartet[schritt]) << schritt;
    }
    const QImage drei = P3().Anzeige();
    // Step 2: red from the origin to -1 + i (pixel 82, 74), blue along y = 1 from 0 to -1.
    EXPECT_GT(ZaehleIn(drei, kRot, QRect(84, 76, 38, 34)), 25);
    EXPECT_EQ(Rgb(drei, 100, 74), kBlau);
    // Step 3: red from the origin down to -i (pixel row 148), over the imaginary axis.
    for (int y : {120, 135, 145}) EXPECT_EQ(Rgb(drei, kMitteX, y), kRot) << y;
    // Nothing right of the imaginary axis.
    EXPECT_EQ(ZaehleIn(drei, kRot, QRect(kMitteX + 2, 0, kBreite, kHoehe)), 0);
    EXPECT_EQ(ZaehleIn(drei, kBlau, QRect(kMitteX + 2, 0, kBreite, kHoehe)), 0);

    Orbit({"0", "1"}, 1);
    EXPECT_EQ(Z(), erwartet[3]);
}

TEST_F(SchirmTest, OnePlusZeroDivergesUntilTheSingleRangeEndsTheSteps) {
    const char* const werte[] = {
        " 1", " 2", " 5", " 26", " 677", " 458330", " 210066388901", " 4.41278877459062E+22"};
    for (const char* wert : werte) {
        Orbit({"1", "0"}, 1);
        EXPECT_EQ(Z(), std::make_pair(QString(wert), QString(" 0"))) << wert;
    }
    // The lines leave the pane to the right and are cut at its edge; the last red ones lie over
    // the upper row of the blue ones. Nothing left of the origin.
    const QImage bild = P3().Anzeige();
    EXPECT_EQ(Rgb(bild, kBreite - 1, kMitteY), kRot);
    EXPECT_EQ(Rgb(bild, kBreite - 1, kMitteY - 1), kBlau);
    EXPECT_EQ(Rgb(bild, 200, kMitteY - 1), kBlau);
    EXPECT_EQ(ZaehleIn(bild, kBlau, QRect(0, 0, kMitteX - 1, kHoehe)), 0);
    EXPECT_EQ(ZaehleIn(bild, kBlau, QRect(0, kMitteY + 1, kBreite, kHoehe)), 0);

    // The ninth point, about 1.95e45, lies beyond the single range: the step ends without
    // drawing or writing, the new point kept and the width set to 1; so does every further click.
    const QImage ebene = P3().Ebene().copy();
    for (int klick = 0; klick < 3; ++klick) {
        P3().SetDrawWidth(3);
        q->schirm.SpurRe = q->schirm.SpurIm = 5;
        f().Command3->click();
        EXPECT_EQ(Z(), std::make_pair(QString(werte[7]), QString(" 0")));
        EXPECT_DOUBLE_EQ(q->schirm.SpurRe, 1.9472704769152985e45);
        EXPECT_EQ(q->schirm.SpurIm, 0);
        EXPECT_EQ(P3().DrawWidth(), 1);
        EXPECT_EQ(P3().Ebene(), ebene);
    }

    // "0/0" starts anew, leaving the trace.
    f().Command4->click();
    EXPECT_EQ(Z(), std::make_pair(QString("0"), QString("0")));
    EXPECT_EQ(P3().Ebene(), ebene);
    EXPECT_EQ(f().txtC[0]->Text(), "1");
    f().Command3->click();
    EXPECT_EQ(Z(), std::make_pair(QString(" 1"), QString(" 0")));
}

struct SchrittFall {
    const char* z[2];
    const char* c[2];
    const char* neu[2];
};

void PrintTo(const SchrittFall& f, std::ostream* os) {
    *os << "z (" << f.z[0] << ", " << f.z[1] << ") c (" << f.c[0] << ", " << f.c[1] << ")";
}

class SpurRunden : public SchirmTest, public ::testing::WithParamInterface<SchrittFall> {};

TEST_P(SpurRunden, NewPointIsWrittenRoundedDownToThreeDecimals) {
    const SchrittFall& fall = GetParam();
    f().txtC[2]->SetText(fall.z[0]);
    f().txtC[3]->SetText(fall.z[1]);
    Orbit({fall.c[0], fall.c[1]}, 1);
    EXPECT_EQ(f().txtC[2]->Text(), fall.neu[0]);
    EXPECT_EQ(f().txtC[3]->Text(), fall.neu[1]);
    EXPECT_EQ(P3().DrawWidth(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SpurRunden,
    ::testing::Values(SchrittFall{{"0", "0"}, {"0.1234", "0"}, {" .123", " 0"}},
                      SchrittFall{{"0", "0"}, {"-0.0005", "0"}, {"-.001", " 0"}},
                      SchrittFall{{"0", "0"}, {"2.9999", "0"}, {" 2.999", " 0"}},
                      SchrittFall{{"0", "0"}, {"1.005", "0"}, {" 1.004", " 0"}},
                      SchrittFall{{"0", "0"}, {"0", "0.1234"}, {" 0", " .123"}},
                      SchrittFall{{"0", "0"}, {"0", "-0.0005"}, {" 0", "-.001"}},
                      SchrittFall{{"0", "0"}, {"", ""}, {" 0", " 0"}},
                      // A typed z is used as typed: 0.5001 squared is 0.25010001.
                      SchrittFall{{"0.5001", ""}, {"", ""}, {" .25", " 0"}},
                      SchrittFall{{"1", "1"}, {"0", "0"}, {" 0", " 2"}},
                      SchrittFall{{"-0.5", "2"}, {"0.25", "0"}, {"-3.5", "-2"}},
                      SchrittFall{{"0", "0"}, {"3.4028235e38", "-3e38"}, {" 3.4028235E+38", "-3E+38"}},
                      SchrittFall{{"1e10", "0"}, {"", ""}, {" 1E+20", " 0"}}));

// Failures of the step: an overflow of the double range ends it where it occurs; a point beyond
// the single range ends it at the red line, after the width was set to 1.
struct FehlerFall {
    const char* z[2];
    const char* c[2];
    double spurRe, spurIm;  // kVorher: unchanged
    int breite;
};
constexpr double kVorher = -77;

void PrintTo(const FehlerFall& f, std::ostream* os) {
    *os << "z (" << f.z[0] << ", " << f.z[1] << ") c (" << f.c[0] << ", " << f.c[1] << ")";
}

class SpurFehler : public SchirmTest, public ::testing::WithParamInterface<FehlerFall> {};

TEST_P(SpurFehler, FailingStepEndsQuietlyKeepingWhatWasDone) {
    const FehlerFall& fall = GetParam();
    Orbit({"-1", "0"}, 1);
    f().txtC[2]->SetText(fall.z[0]);
    f().txtC[3]->SetText(fall.z[1]);
    f().txtC[0]->SetText(fall.c[0]);
    f().txtC[1]->SetText(fall.c[1]);
    q->schirm.SpurRe = q->schirm.SpurIm = kVorher;
    P3().SetDrawWidth(3);
    const QImage ebene = P3().Ebene().copy();

    f().Command3->click();
    EXPECT_DOUBLE_EQ(q->schirm.SpurRe, fall.spurRe);
    EXPECT_DOUBLE_EQ(q->schirm.SpurIm, fall.spurIm);
    EXPECT_EQ(P3().DrawWidth(), fall.breite);
    EXPECT_EQ(P3().Ebene(), ebene);
    EXPECT_EQ(f().txtC[2]->Text(), fall.z[0]);
    EXPECT_EQ(f().txtC[3]->Text(), fall.z[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SpurFehler,
    ::testing::Values(FehlerFall{{"1e200", "0"}, {"0", "0"}, kVorher, kVorher, 3},        // x * x
                      FehlerFall{{"0", "-1e200"}, {"0", "0"}, kVorher, kVorher, 3},       // y * y
                      FehlerFall{{"1e400", "0"}, {"0", "0"}, kVorher, kVorher, 3},        // read as infinity
                      FehlerFall{{"1.2e154", "0"}, {"1e308", "0"}, kVorher, kVorher, 3},  // + a
                      FehlerFall{{"0", "0"}, {"-1e400", "0"}, kVorher, kVorher, 3},       // a infinite
                      FehlerFall{{"1e154", "1e154"}, {"0.5", "0"}, 0.5, kVorher, 3},      // (x + x) * y
                      FehlerFall{{"1e154", "5e153"}, {"0", "1e308"}, 7.5e307, kVorher, 3},  // + b
                      FehlerFall{{"0", "1e-5"}, {"0", "1e308"}, -1e-10, 1e308, 1},          // red line, im
                      FehlerFall{{"0", "0"}, {"3.5e38", "0"}, 3.5e38, 0, 1},                // red line, re
                      FehlerFall{{"0", "0"}, {"0", "-1e39"}, 0, -1e39, 1},                  // red line, im
                      FehlerFall{{"0", "0"}, {"3.4028236e38", "0"}, 3.4028236e38, 0, 1},
                      FehlerFall{{"2e19", "0"}, {"", ""}, 4e38, 0, 1}));

TEST_F(SchirmTest, LinesFarOutsideThePaneAreCutAtItsEdge) {
    struct Fall {
        const char* c[2];
        QRect ende;  // where the blue line leaves the pane
    };
    for (const Fall& fall : {Fall{{"3e38", "0"}, QRect(kBreite - 5, kMitteY - 1, 5, 2)},
                             Fall{{"0", "-3.4e38"}, QRect(kMitteX - 1, kHoehe - 5, 2, 5)},
                             Fall{{"-3e38", "3e38"}, QRect(0, 0, 6, 6)}, Fall{{"1e6", "1e6"}, QRect()}}) {
        f().Command5->click();
        f().Command4->click();
        Orbit({fall.c[0], fall.c[1]}, 1);
        const QImage bild = P3().Anzeige();
        if (!fall.ende.isNull())
            EXPECT_GT(ZaehleIn(bild, kBlau, fall.ende), 2) << fall.c[0] << " " << fall.c[1];
        else
            EXPECT_GT(ZaehleIn(bild, kBlau, QRect(kMitteX + 1, 0, kBreite, kMitteY)), 100);
        EXPECT_EQ(P3().DrawWidth(), 1);
    }
    // At the smallest usable pane the same points are drawn too.
    f().txtsk->SetText("2e38");
    f().Command4->click();
    Orbit({"1e-37", "-1e-37"}, 1);
    EXPECT_EQ(Z(), std::make_pair(QString(" 0"), QString("-.001")));
    EXPECT_GT(ZaehleIn(P3().Anzeige(), kBlau, QRect(kBreite - 5, kHoehe - 6, 5, 6)), 2);
}

TEST_F(SchirmTest, NewPointChosenBetweenTwoStepsContinuesFromTheCurrentPoint) {
    Orbit({"-1", "0"}, 1);
    ASSERT_EQ(Z(), std::make_pair(QString("-1"), QString(" 0")));
    // A new c, as a right click on the main picture writes it.
    Orbit({" .5", " .25"}, 1);
    EXPECT_EQ(Z(), std::make_pair(QString(" 1.5"), QString(" .25")));
    const QImage bild = P3().Anzeige();
    // The old trace stays; the new red line runs from the origin to the right.
    EXPECT_EQ(Rgb(bild, 100, kMitteY), kBlau);
    EXPECT_GT(ZaehleIn(bild, kRot, QRect(kMitteX + 2, 0, kBreite, kHoehe)), 20);

    // The same with a right click on the main picture: pixel (519, 239) is the point
    // (0.25285, 0) of the start interval.
    f().Command4->click();
    Orbit({"-1", "0"}, 1);
    plat::Bildfeld& haupt = *f().picQuelm[0];
    testhilfe::Druecken(&haupt, Innen(haupt, 519, 239), Qt::RightButton);
    testhilfe::Loslassen(&haupt, Innen(haupt, 519, 239), Qt::RightButton);
    ASSERT_EQ(f().txtC[0]->Text(), " .252");
    ASSERT_EQ(f().txtC[1]->Text(), " 0");
    f().Command3->click();
    EXPECT_EQ(Z(), std::make_pair(QString(" 1.252"), QString(" 0")));
}

TEST_F(SchirmTest, ZeroZeroWritesZeroAndLeavesTheTrace) {
    Orbit({"0", "1"}, 2);
    const QImage ebene = P3().Ebene().copy();
    f().Command4->click();
    EXPECT_EQ(Z(), std::make_pair(QString("0"), QString("0")));
    EXPECT_EQ(P3().Ebene(), ebene);
    EXPECT_EQ(f().txtC[0]->Text(), "0");
    EXPECT_EQ(f().txtC[1]->Text(), "1");
    f().Command3->click();
    EXPECT_EQ(Z(), std::make_pair(QString(" 0"), QString(" 1")));
}

TEST_F(SchirmTest, PaneHandlersInsideARunningBuildLeaveTheBuildAlone) {
    // Between two columns of a build: an orbit step, "+" and a drop of the pane.
    testhilfe::YieldSkript skript([this](int n) {
        if (n == 2) {
            Orbit({"-1", "0"}, 1);
            f().cmdskplus->click();
            Orbit({"-1", "0"}, 1);
            q->schirm.picQuelm_DragDrop(0, &P3(), -1, 1);
        }
        return n < 2;
    });
    q->bild.Bildaufbau();
    ASSERT_EQ(skript.Yields(), 2);
    const QImage gestoert = f().picQuelm[0]->Ebene().copy();

    EXPECT_EQ(f().txtsk->Text(), " 2");
    EXPECT_EQ(Z(), std::make_pair(QString(" 0"), QString(" 0")));
    EXPECT_EQ(Rgb(P3().Anzeige(), 50, kMitteY), kBlau);
    EXPECT_FALSE(P3().isHidden());
    // (-1, 1) of the start interval: pixel 319.1 across, 79.7 down.
    EXPECT_EQ(P3().pos(), Innen(*f().picQuelm[0], 319, 79));
    EXPECT_EQ(f().picQuelm[0]->SkalaLinks(), -3);
    EXPECT_EQ(f().picQuelm[0]->SkalaOben(), 1.5);

    // The build painted what it paints undisturbed.
    q->bild.Bildaufbau();
    EXPECT_EQ(f().picQuelm[0]->Ebene(), gestoert);
}

}  // namespace
