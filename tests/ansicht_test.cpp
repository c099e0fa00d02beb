// The zoom window and mouse read-out, the return to the start interval and the square of the zoom factor.
#include <QtTest/QTest>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::Bewegen;
using testhilfe::Innen;
using testhilfe::Pixel;

const QString kHilfeHaupt =
    QString::fromUtf8("Mausklick links wählt Zoomfenster, Mausklick rechts wählt Punkt (gelber Kreis)");
const QString kHilfeUeberblick = QString::fromUtf8("Überblicksfenster, zeigt den gewählten Ausschnitt");

class AnsichtTest : public testhilfe::ProgrammTest {
  protected:
    void TearDown() override {
        zaehlend_.reset();
        ProgrammTest::TearDown();
    }
    // Wires the navigation anew, with a count of the builds it runs (they still run); `beimAufbau` runs
    // right before each build.
    void BuildsZaehlen() {
        zaehlend_ =
            std::make_unique<Ansicht>(f(), Ansicht::Bildfunktionen{[this] {
                                                                       ++builds;
                                                                       if (beimAufbau) beimAufbau();
                                                                       q->bild.Bildaufbau();
                                                                   },
                                                                   [this] { q->bild.Achsenkreuz(); }});
    }
    Ansicht& a() { return zaehlend_ ? *zaehlend_ : q->ansicht; }
    int builds = 0;
    std::function<void()> beimAufbau;
    plat::Bildfeld& haupt() { return *f().picQuelm[0]; }
    plat::Bildfeld& ueberblick() { return *f().picQuelm[1]; }
    static std::string T(const plat::Textfeld* t) { return t->Text().toStdString(); }
    // The bound texts in the order a zoom click writes them: left, right, upper, lower.
    using Texte = std::array<std::string, 4>;
    Texte Grenztexte() { return {T(f().txtMinX), T(f().txtMaxX), T(f().txtMaxY), T(f().txtMinY)}; }
    // Types a text into a text box as the user does: everything selected, then key by key.
    static void Tippen(plat::Textfeld* t, const QString& text) {
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Backspace);
        else
            QTest::keyClicks(t, text);
    }

    // The four bound lines mark the view links ... rechts x unten ... oben (values as written, in
    // single precision) at the given overview pixels; their other ends keep their design places, which
    // reach across the whole overview.
    void Grenzlinien(float links, float rechts, float unten, float oben, int spalteLinks, int spalteRechts,
                     int zeileUnten, int zeileOben) {
        struct Ende {
            const plat::Linie* linie;
            bool senkrecht;
            float wert;
            int pixel;
        };
        const Ende enden[] = {{f().lineXlinks, true, links, spalteLinks},
                              {f().lineXrechts, true, rechts, spalteRechts},
                              {f().lineYunten, false, unten, zeileUnten},
                              {f().lineYoben, false, oben, zeileOben}};
        for (const Ende& e : enden) {
            SCOPED_TRACE(e.wert);
            const auto* l = e.linie;
            EXPECT_EQ(e.senkrecht ? l->X1() : l->Y1(), e.wert);
            EXPECT_EQ(e.senkrecht ? l->X2() : l->Y2(), e.wert);
            EXPECT_EQ(std::floor(e.senkrecht ? l->PixelX1() : l->PixelY1()), e.pixel);
            EXPECT_EQ(std::floor(e.senkrecht ? l->PixelX2() : l->PixelY2()), e.pixel);
            EXPECT_EQ(e.senkrecht ? l->PixelY1() : l->PixelX1(), 0);
            EXPECT_EQ(e.senkrecht ? l->PixelY2() : l->PixelX2(), e.senkrecht ? 160 : 240);
        }
    }

  private:
    std::unique_ptr<Ansicht> zaehlend_;
};

// ---- Zoom window ------------------------------------------------------------------------

TEST_F(AnsichtTest, KontrollkastenZeigtUndVerbirgtDasZoomfenster) {
    EXPECT_FALSE(f().shpAusschnitt->Visible());
    f().chkZoom->click();
    EXPECT_EQ(f().chkZoom->Value(), 1);
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    f().chkZoom->click();
    EXPECT_EQ(f().chkZoom->Value(), 0);
    EXPECT_FALSE(f().shpAusschnitt->Visible());
    // A write from code raises the same Click.
    f().chkZoom->SetValue(1);
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    f().chkZoom->SetValue(0);
    EXPECT_FALSE(f().shpAusschnitt->Visible());
}

// ---- Mouse read-out ---------------------------------------------------------------------

TEST_F(AnsichtTest, AuslesungRundetZweimalAb) {
    struct Fall {
        float x, y;
        double mausX, mausY;
        const char* text;
    };
    // The last two rows lose a step of the fourth decimal in the second rounding.
    const Fall faelle[] = {
        {0.12345678f, -0.5f, 0.123456, -0.5, "x =  .1234    y = -.5"},
        {-1.23456f, 0.1f, -1.234561, 0.1, "x = -1.2346    y =  .1"},
        {0.0003f, 1.5f, 0.0003, 1.5, "x =  .0002    y =  1.5"},
        {-2.998f, -1.5f, -2.998, -1.5, "x = -2.9981    y = -1.5"},
        {0.0f, 0.0f, 0.0, 0.0, "x =  0    y =  0"},
        {-0.3f, 1e-7f, -0.300001, 0.0, "x = -.3001    y =  0"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        for (int knopf : {0, 1, 2}) {  // with and without a button held
            f().txtHilfe->SetText("Text1");
            a().picQuelm_MouseMove(0, knopf, 0, fall.x, fall.y);
            EXPECT_EQ(a().MausX, fall.mausX);
            EXPECT_EQ(a().MausY, fall.mausY);
            EXPECT_EQ(T(f().txtMaus), fall.text);
            EXPECT_EQ(f().txtHilfe->Text(), kHilfeHaupt);
            EXPECT_EQ(f().shpAusschnitt->Left(), fall.x);
            EXPECT_EQ(f().shpAusschnitt->Top(), fall.y);
        }
    }
}

TEST_F(AnsichtTest, ZoomfensterFolgtDerMausAuchVerborgen) {
    EXPECT_EQ(T(f().txtMaus), "Text1");
    // Inner pixel (359, 239) of the start scale is the point (-0.75, 0).
    Bewegen(&haupt(), Innen(haupt(), 359, 239));
    EXPECT_EQ(T(f().txtMaus), "x = -.75    y =  0");
    EXPECT_EQ(f().txtHilfe->Text(), kHilfeHaupt);
    EXPECT_FALSE(f().shpAusschnitt->Visible());
    EXPECT_EQ(f().shpAusschnitt->Left(), -0.75f);
    EXPECT_EQ(f().shpAusschnitt->Top(), 0.0f);

    // Hidden, the rectangle still moved: its corner lies on the pointer, over the real axis.
    EXPECT_EQ(f().shpAusschnitt->PixelLinks(), 359);
    EXPECT_EQ(f().shpAusschnitt->PixelOben(), 239);
    const unsigned achse = AlsRgb(0x800000);
    const unsigned rand = AlsRgb(plat::kFensterText);
    ASSERT_NE(achse, rand);
    EXPECT_EQ(Pixel(haupt(), 359, 239), achse);
    // Setting the check box shows the rectangle where the mouse last was, one third of the picture
    // wide and high (240 x 160 pixels).
    f().chkZoom->click();
    EXPECT_EQ(Pixel(haupt(), 359, 239), rand);
    EXPECT_EQ(Pixel(haupt(), 359 + 239, 239), rand);
    EXPECT_EQ(Pixel(haupt(), 359 + 239, 239 + 159), rand);
    EXPECT_EQ(Pixel(haupt(), 359 + 240, 239), achse);
    // It follows the mouse again.
    Bewegen(&haupt(), Innen(haupt(), 0, 0));
    EXPECT_EQ(f().shpAusschnitt->PixelLinks(), 0);
    EXPECT_EQ(f().shpAusschnitt->PixelOben(), 0);
    EXPECT_EQ(Pixel(haupt(), 359, 239), achse);
    EXPECT_EQ(Pixel(haupt(), 239, 159), rand);
}

// At a view reaching the ends of the single-precision range, a pointer on the picture's border lies
// beyond them: the position arrives as the largest single value of its sign, never as an infinity, so the
// read-out, the chosen point and the orbit step that reads it show that number.
TEST_F(AnsichtTest, MausAmRandDerGroesstenAnsicht) {
    for (plat::Textfeld* t : {f().txtMinX, f().txtMinY}) t->SetText("-3.4028234663852886E+38");
    for (plat::Textfeld* t : {f().txtMaxX, f().txtMaxY}) t->SetText("3.4028234663852886E+38");
    haupt().Skala(f().txtMinX->Zahl(), f().txtMaxY->Zahl(), f().txtMaxX->Zahl(), f().txtMinY->Zahl());
    const QPoint randLinksOben(0, 0), randRechtsUnten(haupt().width() - 1, haupt().height() - 1);

    Bewegen(&haupt(), randLinksOben);
    EXPECT_EQ(T(f().txtMaus), "x = -3.40282346638529E+38    y =  3.40282346638529E+38");
    Bewegen(&haupt(), randRechtsUnten);
    EXPECT_EQ(T(f().txtMaus), "x =  3.40282346638529E+38    y = -3.40282346638529E+38");
    EXPECT_EQ(f().shpAusschnitt->Left(), FLT_MAX);
    EXPECT_EQ(f().shpAusschnitt->Top(), -FLT_MAX);

    testhilfe::Druecken(&haupt(), randRechtsUnten, Qt::RightButton);
    EXPECT_EQ(T(f().txtC[0]), " 3.402823E+38");
    EXPECT_EQ(T(f().txtC[1]), "-3.402823E+38");
    EXPECT_EQ(f().txtC[1]->Zahl(), -3.402823e38);
}

TEST_F(AnsichtTest, UeberblickSetztNurDieHilfe) {
    Bewegen(&haupt(), Innen(haupt(), 359, 239));
    const double mausX = a().MausX, mausY = a().MausY;
    const float links = f().shpAusschnitt->Left(), oben = f().shpAusschnitt->Top();

    Bewegen(&ueberblick(), Innen(ueberblick(), 10, 140));
    EXPECT_EQ(f().txtHilfe->Text(), kHilfeUeberblick);
    EXPECT_EQ(T(f().txtMaus), "x = -.75    y =  0");
    EXPECT_EQ(a().MausX, mausX);
    EXPECT_EQ(a().MausY, mausY);
    EXPECT_EQ(f().shpAusschnitt->Left(), links);
    EXPECT_EQ(f().shpAusschnitt->Top(), oben);

    Bewegen(&haupt(), Innen(haupt(), 0, 0));
    EXPECT_EQ(f().txtHilfe->Text(), kHilfeHaupt);
    EXPECT_EQ(T(f().txtMaus), "x = -3    y =  1.5");
}

// ---- Square of the zoom factor ----------------------------------------------------------

TEST_F(AnsichtTest, Text4FolgtJedemTastendruck) {
    struct Fall {
        QString getippt;
        std::vector<std::string> nachJederTaste;
    };
    const Fall faelle[] = {
        {"2,5", {" 4", " 4", " 4"}},  // the comma ends the number
        {"-3", {" 0", " 9"}},
        {"abc", {" 0", " 0", " 0"}},
        {"1.0", {" 1", " 1", " 1"}},
        {" 1", {" 0", " 1"}},
        {".5", {" 0", " .25"}},
        {"1e155", {" 1", " 1", " 100", " 1E+30", " Inf"}},  // a square beyond the double range
        {"-1e400", {" 0", " 1", " 1", " 100000000", " 1E+80", " Inf"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.getippt.toStdString());
        QTest::keyClick(f().txtZoom, Qt::Key_A, Qt::ControlModifier);
        for (std::size_t i = 0; i < fall.nachJederTaste.size(); ++i) {
            QTest::keyClick(f().txtZoom, fall.getippt.at(static_cast<qsizetype>(i)).toLatin1());
            EXPECT_EQ(T(f().Text4), fall.nachJederTaste[i]) << "after key " << i;
        }
        EXPECT_EQ(f().txtZoom->Text(), fall.getippt);
    }
    Tippen(f().txtZoom, "");
    EXPECT_EQ(T(f().Text4), " 0");
    // Text typed into Text4 itself changes nothing.
    Tippen(f().Text4, "77");
    EXPECT_EQ(f().txtZoom->Text(), "");
    EXPECT_EQ(T(f().Text4), "77");
}

// ---- Start interval ---------------------------------------------------------------------

// Everything the menu entry writes or keeps, to compare two states.
struct Zustand {
    std::vector<std::string> texte;
    std::vector<double> orte;
    QImage haupt, ueberblick;
    bool rechteck;
    int kasten;

    static Zustand Von(Form1& f) {
        Zustand z;
        for (const plat::Textfeld* t : {f.txtMinX, f.txtMaxX, f.txtMinY, f.txtMaxY, f.txtZoom, f.Text4,
                                        f.txtC[0], f.txtC[1], f.txtC[2], f.txtC[3], f.txtMaus})
            z.texte.push_back(t->Text().toStdString());
        for (const plat::Linie* l : {f.lineXlinks, f.lineXrechts, f.lineYunten, f.lineYoben})
            z.orte.insert(z.orte.end(), {l->PixelX1(), l->PixelX2(), l->PixelY1(), l->PixelY2()});
        for (const plat::Form* s : {f.Shape1, f.shpAusschnitt})
            z.orte.insert(z.orte.end(), {s->PixelLinks(), s->PixelOben()});
        for (const plat::Bildfeld* b : {f.picQuelm[0], f.picQuelm[1]})
            z.orte.insert(z.orte.end(), {b->SkalaLinks(), b->SkalaOben(), b->SkalaRechts(), b->SkalaUnten()});
        z.haupt = f.picQuelm[0]->Anzeige();
        z.ueberblick = f.picQuelm[1]->Anzeige();
        z.rechteck = f.shpAusschnitt->Visible();
        z.kasten = f.chkZoom->Value();
        return z;
    }
    bool operator==(const Zustand&) const = default;
};

TEST_F(AnsichtTest, StartintervallSetztGrenzenZoomUndLinien) {
    // A view typed elsewhere, a zoom factor, and something drawn over the start picture.
    f().txtMinX->SetText("-1");
    f().txtMaxX->SetText("0.5");
    f().txtMinY->SetText("0");
    f().txtMaxY->SetText("1");
    f().txtZoom->SetText("27");
    haupt().Skala(-1, 1, 0.5, 0);
    haupt().Box(-0.9f, 0.9f, -0.1f, 0.1f, 0x00FF00);

    f().cmdStart->Ausloesen();
    EXPECT_EQ(Grenztexte(), (Texte{"-3", "1.5", "1.5", "-1.5"}));
    EXPECT_EQ(T(f().txtZoom), "1");
    EXPECT_EQ(T(f().Text4), " 1");
    // The lines frame the overview (230 x 150 inner pixels).
    Grenzlinien(-3, 1.5f, -1.5f, 1.5f, 0, 230, 150, 0);

    // Before any build the main picture shows the start picture with the axes again: the state of a
    // fresh start.
    Quelmwarte frisch;
    EXPECT_TRUE(haupt().HasPicture());
    EXPECT_EQ(haupt().Anzeige(), frisch.form.picQuelm[0]->Anzeige());
    EXPECT_EQ(haupt().SkalaLinks(), -3);
    EXPECT_EQ(haupt().SkalaOben(), 1.5);
    EXPECT_EQ(haupt().SkalaRechts(), 1.5);
    EXPECT_EQ(haupt().SkalaUnten(), -1.5);
}

TEST_F(AnsichtTest, StartintervallZweimalWieEinmal) {
    f().txtZoom->SetText(" 9");
    f().cmdStart->Ausloesen();
    const Zustand einmal = Zustand::Von(f());
    f().cmdStart->Ausloesen();
    EXPECT_TRUE(Zustand::Von(f()) == einmal);
}

TEST_F(AnsichtTest, StartintervallLaesstZoomfensterKreisUndPunktStehen) {
    f().chkZoom->click();
    Bewegen(&haupt(), Innen(haupt(), 359, 239));
    a().picQuelm_MouseDown(0, 2, 0, -0.5f, 0.25f);  // chooses a point, moves the circle
    f().txtC[2]->SetText("0.5");
    const double kreisX = f().Shape1->PixelLinks(), kreisY = f().Shape1->PixelOben();
    ueberblick().Box(-1, 1, 0, 0, 0x0000FF);
    const QImage ueberblickVorher = ueberblick().Anzeige();

    f().cmdStart->Ausloesen();
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    EXPECT_EQ(f().chkZoom->Value(), 1);
    EXPECT_EQ(f().shpAusschnitt->PixelLinks(), 359);
    EXPECT_EQ(f().shpAusschnitt->PixelOben(), 239);
    EXPECT_EQ(f().Shape1->PixelLinks(), kreisX);
    EXPECT_EQ(f().Shape1->PixelOben(), kreisY);
    EXPECT_EQ(T(f().txtC[0]), "-.5");
    EXPECT_EQ(T(f().txtC[1]), " .25");
    EXPECT_EQ(T(f().txtC[2]), "0.5");
    // What builds painted into the overview stays; the lines are white on its white background.
    const QImage nachher = ueberblick().Anzeige();
    EXPECT_EQ(nachher, ueberblickVorher);
    EXPECT_EQ(Pixel(ueberblick(), 120, 60), 0xFF0000u);

    // The rectangle keeps following the mouse, now in the start scale, and a left click zooms there.
    Bewegen(&haupt(), Innen(haupt(), 0, 0));
    testhilfe::Druecken(&haupt(), Innen(haupt(), 0, 0));
    EXPECT_EQ(Grenztexte(), (Texte{"-3", "-1.5", " 1.5", " .5"}));
    EXPECT_EQ(T(f().txtZoom), " 3");
}

// ---- Zoom click -------------------------------------------------------------------------

TEST_F(AnsichtTest, ZoomklickAusDemStartintervall) {
    BuildsZaehlen();
    // The order of the writes, up to the build.
    std::vector<std::string> folge;
    auto mitschreiben = [&folge](plat::Handler& h, const char* name) {
        h = [&folge, name, alt = h] {
            folge.push_back(name);
            if (alt) alt();
        };
    };
    mitschreiben(f().txtMinX->onChange, "txtMinX");
    mitschreiben(f().txtMaxX->onChange, "txtMaxX");
    mitschreiben(f().txtMinY->onChange, "txtMinY");
    mitschreiben(f().txtMaxY->onChange, "txtMaxY");
    mitschreiben(f().txtZoom->onChange, "txtZoom");
    mitschreiben(f().chkZoom->onClick, "chkZoom");
    bool rechteckBeimAufbau = true;
    double skalaBeimAufbau[4] = {};
    float linieBeimAufbau = 0;
    beimAufbau = [&] {
        folge.push_back("Bildaufbau");
        rechteckBeimAufbau = f().shpAusschnitt->Visible();
        skalaBeimAufbau[0] = haupt().SkalaLinks();
        skalaBeimAufbau[1] = haupt().SkalaOben();
        skalaBeimAufbau[2] = haupt().SkalaRechts();
        skalaBeimAufbau[3] = haupt().SkalaUnten();
        linieBeimAufbau = f().lineYunten->Y2();
    };
    // Something painted into the overview, so that the white bound lines show on it.
    ueberblick().Box(-3, 1.5f, 1.5f, -1.5f, 0x000000);

    f().chkZoom->click();
    folge.clear();
    a().picQuelm_MouseDown(0, 1, 0, -1.5f, 1.0f);

    const std::vector<std::string> erwartet = {"txtMinX", "txtMaxX", "txtMaxY",   "txtMinY",
                                               "txtZoom", "chkZoom", "Bildaufbau"};
    EXPECT_EQ(folge, erwartet);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(rechteckBeimAufbau);
    EXPECT_EQ(skalaBeimAufbau[0], -1.5);
    EXPECT_EQ(skalaBeimAufbau[1], 1);
    EXPECT_EQ(skalaBeimAufbau[2], 0);
    EXPECT_EQ(skalaBeimAufbau[3], 0);
    EXPECT_EQ(linieBeimAufbau, 0.0f);

    EXPECT_EQ(a().BreiteX, 4.5);
    EXPECT_EQ(a().HoeheY, 3);
    EXPECT_EQ(Grenztexte(), (Texte{"-1.5", " 0", " 1", " 0"}));
    EXPECT_EQ(T(f().txtZoom), " 3");
    EXPECT_EQ(T(f().Text4), " 9");
    EXPECT_FALSE(f().shpAusschnitt->Visible());
    EXPECT_EQ(f().chkZoom->Value(), 0);

    // The bound lines in the overview's start scale, 230 x 150 pixels for 4.5 x 3 units.
    Grenzlinien(-1.5f, 0, 0, 1, 76, 153, 75, 25);
    for (int j : {0, 40, 149}) {
        EXPECT_EQ(Pixel(ueberblick(), 76, j), 0xFFFFFFu) << j;
        EXPECT_EQ(Pixel(ueberblick(), 153, j), 0xFFFFFFu) << j;
        EXPECT_EQ(Pixel(ueberblick(), 75, j), 0x000000u) << j;
        EXPECT_EQ(Pixel(ueberblick(), 154, j), 0x000000u) << j;
    }
    for (int i : {0, 100, 229}) {
        EXPECT_EQ(Pixel(ueberblick(), i, 25), 0xFFFFFFu) << i;
        EXPECT_EQ(Pixel(ueberblick(), i, 75), 0xFFFFFFu) << i;
        EXPECT_EQ(Pixel(ueberblick(), i, 50), 0x000000u) << i;
    }
}

TEST_F(AnsichtTest, ZoomklickMaltDieNeueAnsicht) {
    f().chkZoom->click();
    a().picQuelm_MouseDown(0, 1, 0, -1.5f, 1.0f);
    EXPECT_FALSE(haupt().HasPicture());
    EXPECT_EQ(haupt().SkalaLinks(), -1.5);
    EXPECT_EQ(haupt().SkalaOben(), 1);
    EXPECT_EQ(haupt().SkalaRechts(), 0);
    EXPECT_EQ(haupt().SkalaUnten(), 0);
    // Pixels inside regions of one colour of the view -1.5 ... 0 x 0 ... 1 (718 x 478 pixels).
    EXPECT_EQ(Pixel(haupt(), 50, 100), AlsRgb(f().Picture1[4]->BackColor()));   // escape at step 4
    EXPECT_EQ(Pixel(haupt(), 10, 350), AlsRgb(f().Picture1[6]->BackColor()));   // escape at step 6
    EXPECT_EQ(Pixel(haupt(), 240, 430), AlsRgb(f().Picture1[8]->BackColor()));  // the period-2 bulb
    EXPECT_EQ(Pixel(haupt(), 650, 300), AlsRgb(f().Picture2[0]->BackColor()));  // settled
    // The zoom factor no longer reads "1": the overview stays white.
    const QImage ueber = ueberblick().Anzeige();
    for (int j = 0; j < ueber.height(); ++j)
        for (int i = 0; i < ueber.width(); ++i)
            ASSERT_EQ(ueber.pixel(i, j) & 0xFFFFFFu, 0xFFFFFFu) << i << "," << j;
}

TEST_F(AnsichtTest, ZoomklickMitDerMaus) {
    BuildsZaehlen();
    // Inner pixel (359, 239) is (-0.75, 0) in the start scale.
    Bewegen(&haupt(), Innen(haupt(), 359, 239));
    f().chkZoom->click();
    testhilfe::Druecken(&haupt(), Innen(haupt(), 359, 239));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Grenztexte(), (Texte{"-.75", " .75", " 0", "-1"}));
    Grenzlinien(-0.75f, 0.75f, -1, 0, 115, 191, 125, 75);
    // The next zoom needs a new tick of the check box.
    testhilfe::Druecken(&haupt(), Innen(haupt(), 0, 0));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(T(f().txtMinX), "-.75");
}

TEST_F(AnsichtTest, ZoomklickRundetNachMinusUnendlich) {
    struct Fall {
        float x, y;
        const char *minX, *maxX, *maxY, *minY;
    };
    // -0.3 lies just below -0.3 in single precision; the bounds go towards minus infinity.
    const Fall faelle[] = {
        {-0.3f, 0.5f, "-.300001", " 1.199999", " .5", "-.5"},
        {0.1f, -0.1f, " .1", " 1.6", "-.100001", "-1.100001"},
        {-3.0f, 1.5f, "-3", "-1.5", " 1.5", " .5"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.minX);
        f().cmdStart->Ausloesen();
        f().chkZoom->SetValue(1);
        a().picQuelm_MouseDown(0, 1, 0, fall.x, fall.y);
        EXPECT_EQ(Grenztexte(), (Texte{fall.minX, fall.maxX, fall.maxY, fall.minY}));
    }
}

TEST_F(AnsichtTest, ZoomklickNimmtBreiteUndHoeheAusDenTexten) {
    // Bounds typed but not built: the corner comes from the click, the size from the texts.
    f().txtMinX->SetText("-1");
    f().txtMaxX->SetText("2");
    f().txtMinY->SetText("0");
    f().txtMaxY->SetText("3");
    f().chkZoom->SetValue(1);
    a().picQuelm_MouseDown(0, 1, 0, -3.0f, 1.5f);
    EXPECT_EQ(Grenztexte(), (Texte{"-3", "-2", " 1.5", " .5"}));
    // Zoom factors grow by three from whatever the text reads; a text without a number reads 0.
    EXPECT_EQ(T(f().txtZoom), " 3");
    f().txtZoom->SetText("abc");
    f().chkZoom->SetValue(1);
    a().picQuelm_MouseDown(0, 1, 0, -3.0f, 1.5f);
    EXPECT_EQ(T(f().txtZoom), " 0");
    EXPECT_EQ(T(f().Text4), " 0");
    EXPECT_EQ(T(f().txtMaxX), "-2.666667");
}

// Clicks that do nothing: on the overview, with the middle button, or left while the rectangle is hidden.
TEST_F(AnsichtTest, KlicksOhneWirkung) {
    BuildsZaehlen();
    struct Fall {
        const char* name;
        int bild;
        Qt::MouseButton knopf;
        bool rechteck;
    };
    const Fall faelle[] = {
        {"overview left", 1, Qt::LeftButton, true},
        {"overview right", 1, Qt::RightButton, true},
        {"overview middle", 1, Qt::MiddleButton, true},
        {"main middle", 0, Qt::MiddleButton, true},
        {"main left, rectangle hidden", 0, Qt::LeftButton, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        f().chkZoom->SetValue(fall.rechteck ? 1 : 0);
        plat::Bildfeld& bild = *f().picQuelm[fall.bild];
        Bewegen(&bild, Innen(bild, 100, 100));
        const Zustand vorher = Zustand::Von(f());
        testhilfe::Druecken(&bild, Innen(bild, 100, 100), fall.knopf);
        testhilfe::Loslassen(&bild, Innen(bild, 100, 100), fall.knopf);
        EXPECT_TRUE(Zustand::Von(f()) == vorher);
        EXPECT_EQ(builds, 0);
    }
}

TEST_F(AnsichtTest, RechtsklickWaehltDenPunkt) {
    BuildsZaehlen();
    struct Fall {
        float x, y;
        const char *re, *im;
    };
    const Fall faelle[] = {
        {-0.7534f, 0.1234f, "-.754", " .123"},
        {-0.3f, 0.3f, "-.301", " .3"},  // the single-precision -0.3 lies just below -0.3
        {1.5f, -1.5f, " 1.5", "-1.5"},
        {0.0005f, -0.0005f, " 0", "-.001"},
        {-2.9995f, 1.4999f, "-3", " 1.499"},
    };
    f().chkZoom->SetValue(1);  // the rectangle shows and stays
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.re);
        a().picQuelm_MouseDown(0, 2, 0, fall.x, fall.y);
        EXPECT_EQ(T(f().txtC[0]), fall.re);
        EXPECT_EQ(T(f().txtC[1]), fall.im);
        // At zoom factor 1 the circle's corner lies 0.05 left of and above the click.
        EXPECT_EQ(f().Shape1->Top(), static_cast<float>(double{fall.y} + 0.05));
        EXPECT_EQ(f().Shape1->Left(), static_cast<float>(double{fall.x} - 0.05));
    }
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    EXPECT_EQ(f().chkZoom->Value(), 1);
    EXPECT_EQ(T(f().txtMinX), "-3");
    EXPECT_EQ(T(f().txtZoom), "1");
    EXPECT_EQ(builds, 0);

    // With the mouse: the circle's corner about 8 pixels left of and above the click.
    testhilfe::Druecken(&haupt(), Innen(haupt(), 359, 239), Qt::RightButton);
    EXPECT_EQ(T(f().txtC[0]), "-.75");
    EXPECT_EQ(T(f().txtC[1]), " 0");
    EXPECT_EQ(std::floor(f().Shape1->PixelLinks()), 351);
    EXPECT_EQ(std::floor(f().Shape1->PixelOben()), 231);
    EXPECT_TRUE(f().shpAusschnitt->Visible());
    EXPECT_EQ(builds, 0);
}

TEST_F(AnsichtTest, KreisversatzFolgtDemZoomfaktor) {
    f().txtZoom->SetText(" 3");
    a().picQuelm_MouseDown(0, 2, 0, -0.5f, 0.25f);
    EXPECT_EQ(f().Shape1->Top(), static_cast<float>(0.25 + 0.05 / 3));
    EXPECT_EQ(f().Shape1->Left(), static_cast<float>(-0.5 - 0.05 / 3));
    // A zoom factor reading as infinity leaves no offset.
    f().txtZoom->SetText("1e400");
    a().picQuelm_MouseDown(0, 2, 0, -0.5f, 0.25f);
    EXPECT_EQ(f().Shape1->Top(), 0.25f);
    EXPECT_EQ(f().Shape1->Left(), -0.5f);
}

// A zoom factor of 0, or so near 0 that the offset leaves the single-precision range: the point is
// chosen, the circle stays where it is.
TEST_F(AnsichtTest, RechtsklickBeiZoomfaktorNull) {
    for (const char* zoom : {"0", "abc", "", "-0", "1e-320", "1e-40", "-1e-40"}) {
        SCOPED_TRACE(zoom);
        f().txtC[0]->SetText("");
        f().txtC[1]->SetText("");
        const double links = f().Shape1->PixelLinks(), oben = f().Shape1->PixelOben();
        f().txtZoom->SetText(zoom);
        a().picQuelm_MouseDown(0, 2, 0, -0.7534f, 0.1234f);
        EXPECT_EQ(T(f().txtC[0]), "-.754");
        EXPECT_EQ(T(f().txtC[1]), " .123");
        EXPECT_EQ(f().Shape1->PixelLinks(), links);
        EXPECT_EQ(f().Shape1->PixelOben(), oben);
    }
}

// Views that can't be shown are refused: nothing is written, no build runs, the rectangle stays.
TEST_F(AnsichtTest, ZoomklickVerweigertUndarstellbareAnsichten) {
    BuildsZaehlen();
    struct Fall {
        const char *minX, *maxX, *minY, *maxY, *zoom;
    };
    const Fall faelle[] = {
        {"1", "1", "-1.5", "1.5", "1"},           // no width
        {"-3", "1.5", ".5", ".5", "1"},           // no height
        {"0", "0.000002", "0", "0.000002", "1"},  // a third of the width rounds to nothing
        {"-1e308", "1e308", "-1.5", "1.5", "1"},  // width beyond the double range
        {"-3", "1e400", "-1.5", "1.5", "1"},      // a bound reading as infinity
        {"-3", "1e40", "-1.5", "1.5", "1"},       // a bound beyond the single-precision range
        {"-3", "1.5", "-1e40", "1.5", "1"},       // the same downwards
        {"-3", "1.5", "-1.5", "1.5", "1e308"},    // a tripled zoom factor beyond the double range
        {"-3", "1.5", "-1.5", "1.5", "-1e400"},   // a zoom factor reading as minus infinity
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.minX) + " " + fall.maxX + " " + fall.minY + " " + fall.maxY + " " +
                     fall.zoom);
        f().txtMinX->SetText(fall.minX);
        f().txtMaxX->SetText(fall.maxX);
        f().txtMinY->SetText(fall.minY);
        f().txtMaxY->SetText(fall.maxY);
        f().txtZoom->SetText(fall.zoom);
        f().chkZoom->SetValue(1);
        const Zustand vorher = Zustand::Von(f());
        a().picQuelm_MouseDown(0, 1, 0, 0.0f, 0.0f);
        EXPECT_TRUE(Zustand::Von(f()) == vorher);
        EXPECT_TRUE(f().shpAusschnitt->Visible());
        EXPECT_EQ(builds, 0);
    }
}

// Zoom clicks at one place, again and again, until the rounding to 6 decimals leaves no width or
// height: that click is refused, and no view without width or height is ever written.
TEST_F(AnsichtTest, WiederholteZoomklicksBisZurGrenze) {
    BuildsZaehlen();
    const QPoint ort = Innen(haupt(), 359, 239);
    auto zahl = [](const plat::Textfeld* t) { return plat::TextZahl(t->Text().toStdString()); };
    int zooms = 0;
    bool verweigert = false;
    double faktor = 1;
    while (!verweigert && zooms < 40) {
        f().chkZoom->click();
        Bewegen(&haupt(), ort);
        const Zustand vorher = Zustand::Von(f());
        const double breite = zahl(f().txtMaxX) - zahl(f().txtMinX);
        const double hoehe = zahl(f().txtMaxY) - zahl(f().txtMinY);
        testhilfe::Druecken(&haupt(), ort);
        if (Zustand::Von(f()) == vorher) {
            verweigert = true;
            // Refused only once a third of the width or height is below the last decimal kept.
            EXPECT_TRUE(breite < 0.000003 || hoehe < 0.000003) << breite << " x " << hoehe;
            EXPECT_TRUE(f().shpAusschnitt->Visible());
            EXPECT_EQ(f().chkZoom->Value(), 1);
            break;
        }
        ++zooms;
        faktor *= 3;
        ASSERT_NE(zahl(f().txtMinX), zahl(f().txtMaxX)) << "after " << zooms;
        ASSERT_NE(zahl(f().txtMinY), zahl(f().txtMaxY)) << "after " << zooms;
        EXPECT_LT(zahl(f().txtMaxX) - zahl(f().txtMinX), breite);
        EXPECT_LT(zahl(f().txtMaxY) - zahl(f().txtMinY), hoehe);
        EXPECT_EQ(T(f().txtZoom), plat::ZahlText(faktor));
        EXPECT_EQ(T(f().Text4), plat::ZahlText(faktor * faktor));
        EXPECT_EQ(builds, zooms);
    }
    EXPECT_TRUE(verweigert);
    EXPECT_GE(zooms, 13);
    EXPECT_LE(zooms, 16);
}

// "Startintervall" chosen in the yield of a running build: the rest of the build lands at its place in
// the start scale, in the main picture and, with the zoom factor "1" again, in the overview.
TEST_F(AnsichtTest, StartintervallWaehrendEinesAufbaus) {
    f().chkZoom->click();
    a().picQuelm_MouseDown(0, 1, 0, -1.5f, 1.0f);  // the view -1.5 ... 0 x 0 ... 1, zoom factor 3
    testhilfe::YieldSkript skript([this](int n) {
        if (n < 3) return true;
        f().cmdStart->Ausloesen();
        return false;
    });
    f().cmdFraktal->click();
    EXPECT_GE(skript.Yields(), 3);

    EXPECT_EQ(T(f().txtMinX), "-3");
    EXPECT_EQ(T(f().txtZoom), "1");
    EXPECT_EQ(T(f().Text4), " 1");
    EXPECT_EQ(haupt().SkalaLinks(), -3);
    EXPECT_EQ(haupt().SkalaUnten(), -1.5);
    Grenzlinien(-3, 1.5f, -1.5f, 1.5f, 0, 230, 150, 0);
    // Main picture: outside the patch the black background; inside it the build's colours, at the
    // start scale (c = (-1.3955, 0.79) escapes at step 4).
    EXPECT_EQ(Pixel(haupt(), 100, 50), 0x000000u);
    EXPECT_EQ(Pixel(haupt(), 256, 113), AlsRgb(f().Picture1[4]->BackColor()));
    // Overview: cells only inside the patch, columns 77 ... 152 and rows 26 ... 74.
    const QImage ueber = ueberblick().Anzeige();
    int innen = 0;
    for (int j = 0; j < ueber.height(); ++j)
        for (int i = 0; i < ueber.width(); ++i) {
            const bool weiss = (ueber.pixel(i, j) & 0xFFFFFFu) == 0xFFFFFFu;
            if (i >= 77 && i <= 152 && j >= 26 && j <= 74) {
                innen += weiss ? 0 : 1;
            } else if (i < 76 || i > 154 || j < 24 || j > 76) {
                ASSERT_TRUE(weiss) << i << "," << j;
            }
        }
    EXPECT_GT(innen, 0);
}

}  // namespace
