// The random pattern: the build grid over the view of the bound boxes, one draw per cell, the
// drawn slot's colour into the main picture only.
//
// The program's sequence belongs to the process: the tests of this binary all draw from one
// continuing sequence, so each test takes a copy of it before it clicks and replays from there.
// The start state itself is checked in child processes, each a fresh start of the program.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "escape_time/zufall.h"
#include "testhilfe.h"

namespace {

using fraktal::Farbslot;
using fraktal::Programmfolge;
using fraktal::Zufallsfolge;
using testhilfe::Klicken;

// How many draws lead from `vorher` to `nachher` (-1 if not within `grenze`).
long Zuege(Zufallsfolge vorher, const Zufallsfolge& nachher, long grenze = 2'000'000) {
    for (long n = 0; n <= grenze; ++n) {
        if (vorher == nachher) return n;
        vorher.Naechste();
    }
    return -1;
}

struct Ansicht {
    const char* minX;
    const char* maxX;
    const char* minY;
    const char* maxY;
    const char* aufloesung;
};

// The pattern worked out independently on a picture of the main picture's size and scale: the
// columns by repeated addition of the step, in each column the cells from the bottom up, one
// draw per cell, the box from the sample point one step to the right and up.
struct Nachbau {
    QImage ebene;
    long spalten = 0, zellen = 0;
};
Nachbau Nachbauen(const plat::Bildfeld& haupt, const Ansicht& a, Zufallsfolge& folge,
                  const plat::Farbe (&slotFarben)[9]) {
    plat::Bildfeld bild(nullptr, haupt.width(), haupt.height(), true, 0x000000, plat::kFensterText);
    bild.Skala(haupt.SkalaLinks(), haupt.SkalaOben(), haupt.SkalaRechts(), haupt.SkalaUnten());
    const double minX = plat::TextZahl(a.minX), maxX = plat::TextZahl(a.maxX), minY = plat::TextZahl(a.minY),
                 maxY = plat::TextZahl(a.maxY), fak = plat::TextZahl(a.aufloesung);
    const double sx = ((maxX - minX) * fak) / 900, sy = ((maxY - minY) * fak) / 600;
    const auto drin = [](double z, double ende, double s) { return s >= 0 ? z <= ende : z >= ende; };
    Nachbau n;
    for (double x = minX; drin(x, maxX, sx); x += sx) {
        ++n.spalten;
        for (double y = minY; drin(y, maxY, sy); y += sy) {
            ++n.zellen;
            bild.Box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + sx),
                     static_cast<float>(y + sy), slotFarben[Farbslot(folge.Naechste())]);
        }
    }
    n.ebene = bild.Ebene();
    return n;
}

class ZufallsmusterTest : public testhilfe::ProgrammTest {
  protected:
    void AnsichtTippen(const Ansicht& a) {
        f().txtMinX->SetText(a.minX);
        f().txtMaxX->SetText(a.maxX);
        f().txtMinY->SetText(a.minY);
        f().txtMaxY->SetText(a.maxY);
        f().txtAufloesung->SetText(a.aufloesung);
    }
    void SlotsLesen(plat::Farbe (&slotFarben)[9]) {
        for (int k = 0; k < 9; ++k) slotFarben[k] = f().Picture1[k]->BackColor();
    }
    // Gives the nine slotFarben nine different colours by the palette editor.
    void BunteSlots() {
        const int felder[9] = {14, 2, 3, 12, 8, 5, 9, 13, 11};
        for (int k = 0; k < 9; ++k) {
            Klicken(f().Picture1[k]);
            Klicken(f().Picture2[felder[k]]);
        }
    }
};

TEST_F(ZufallsmusterTest, WalksTheGridOfTheViewWithOneDrawPerCellInCellOrder) {
    struct Fall {
        const char* name;
        Ansicht ansicht;
        long spalten, zellenJeSpalte;
        bool fuellt;  // covers the whole main picture
    };
    const Fall faelle[] = {
        {"start interval, factor 3", {"-3", "1.5", "-1.5", "1.5", "3"}, 301, 201, true},
        {"start interval, factor 10", {"-3", "1.5", "-1.5", "1.5", "10"}, 91, 60, true},
        {"start interval, factor 1", {"-3", "1.5", "-1.5", "1.5", "1"}, 901, 601, true},
        {"reversed left and right", {"1.5", "-3", "-1.5", "1.5", "3"}, 301, 201, true},
        {"reversed bottom and top", {"-3", "1.5", "1.5", "-1.5", "3"}, 301, 201, true},
        // Nominally 181 x 121; the sums of 0.00833... stop just above the upper bound.
        {"typed rectangle inside the view", {"-1", "0", "-0.5", "0.5", "5"}, 181, 120, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        plat::Bildfeld& haupt = *f().picQuelm[0];
        haupt.Cls();
        AnsichtTippen(fall.ansicht);
        plat::Farbe slotFarben[9];
        SlotsLesen(slotFarben);
        Zufallsfolge nachbauFolge = Programmfolge();
        Klicken(f().Command1);

        const Nachbau n = Nachbauen(haupt, fall.ansicht, nachbauFolge, slotFarben);
        EXPECT_EQ(n.spalten, fall.spalten);
        EXPECT_EQ(n.zellen, fall.spalten * fall.zellenJeSpalte);
        EXPECT_TRUE(nachbauFolge == Programmfolge());  // exactly one draw per cell
        EXPECT_TRUE(haupt.Ebene() == n.ebene);         // same cells, same order, same slotFarben

        long gemalt = 0;
        for (int y = 0; y < haupt.InnenHoehe(); ++y)
            for (int x = 0; x < haupt.InnenBreite(); ++x) gemalt += qAlpha(haupt.Ebene().pixel(x, y)) == 255;
        if (fall.fuellt)
            EXPECT_EQ(gemalt, 718L * 478L);
        else
            EXPECT_GT(gemalt, 0);
    }
}

TEST_F(ZufallsmusterTest, FillsTheWholePictureFromAllNineSlotsOverTheStartPicture) {
    BunteSlots();
    plat::Farbe slotFarben[9];
    SlotsLesen(slotFarben);
    Klicken(f().Command1);
    const plat::Bildfeld& haupt = *f().picQuelm[0];
    std::map<unsigned, long> anzahl;
    for (int y = 0; y < haupt.InnenHoehe(); ++y)
        for (int x = 0; x < haupt.InnenBreite(); ++x) ++anzahl[haupt.Ebene().pixel(x, y)];
    ASSERT_EQ(anzahl.size(), 9u);  // no axis, no gap: nine colours only
    for (plat::Farbe s : slotFarben) EXPECT_GT(anzahl[plat::ZuArgb(s)], 0) << std::hex << s;
    // The shares of the slotFarben: 0 and 8 come half as often as the others.
    const double ganz = 718.0 * 478.0;
    EXPECT_NEAR(anzahl[plat::ZuArgb(slotFarben[0])] / ganz, 1.0 / 16, 0.02);
    EXPECT_NEAR(anzahl[plat::ZuArgb(slotFarben[8])] / ganz, 1.0 / 16, 0.02);
    EXPECT_NEAR(anzahl[plat::ZuArgb(slotFarben[4])] / ganz, 1.0 / 8, 0.02);
    // The start picture stays under the drawing; the palette is left as it was.
    EXPECT_TRUE(haupt.HasPicture());
    for (int k = 0; k < 9; ++k) EXPECT_EQ(f().Picture1[k]->BackColor(), slotFarben[k]);
}

TEST_F(ZufallsmusterTest, SetsTheGridVariablesAndLeavesEverythingElseAlone) {
    plat::Bildfeld& haupt = *f().picQuelm[0];
    plat::Bildfeld& ueber = *f().picQuelm[1];
    ASSERT_EQ(f().txtZoom->Text(), "1");
    Klicken(f().Command2);  // arms the abort flag while nothing runs
    ASSERT_EQ(bild().var.Abbruch, 1);
    const QImage ueberVorher = ueber.Anzeige();
    const double linie = f().Line1->PixelX1();
    bild().var.MinX = bild().var.SchrittX = bild().var.Aufloesung = 99;

    Klicken(f().Command1);

    const auto& v = bild().var;
    EXPECT_EQ(v.MinX, -3);
    EXPECT_EQ(v.MaxX, 1.5);
    EXPECT_EQ(v.MinY, -1.5);
    EXPECT_EQ(v.MaxY, 1.5);
    EXPECT_EQ(v.Aufloesung, 3);
    EXPECT_EQ(v.SchrittX, ((1.5 - -3.0) * 3) / 900);
    EXPECT_EQ(v.SchrittY, ((1.5 - -1.5) * 3) / 600);
    double x = -3, y = -1.5;
    for (int i = 0; i < 301; ++i) x += v.SchrittX;
    for (int i = 0; i < 201; ++i) y += v.SchrittY;
    EXPECT_EQ(v.PunktX, x);  // where the loops stopped, past the bounds
    EXPECT_EQ(v.PunktY, y);
    EXPECT_GT(v.PunktX, 1.5);
    EXPECT_GT(v.PunktY, 1.5);
    EXPECT_EQ(v.Abbruch, 1);  // neither read nor cleared
    EXPECT_EQ(f().Line1->PixelX1(), linie);
    EXPECT_EQ(ueber.Anzeige(), ueberVorher);  // the overview stays unchanged also at zoom "1"
    EXPECT_EQ(haupt.SkalaLinks(), -3);
    EXPECT_EQ(haupt.SkalaOben(), 1.5);
    EXPECT_EQ(haupt.SkalaRechts(), 1.5);
    EXPECT_EQ(haupt.SkalaUnten(), -1.5);
    EXPECT_EQ(f().txtMinX->Text(), "-3");
    EXPECT_EQ(f().txtZoom->Text(), "1");
}

TEST_F(ZufallsmusterTest, TypedBoundsOutsideTheViewLeaveThePictureUnchanged) {
    const Ansicht aussen{"10", "20", "10", "20", "3"};
    AnsichtTippen(aussen);
    const QImage vorher = f().picQuelm[0]->Anzeige();
    const QImage ueberVorher = f().picQuelm[1]->Anzeige();
    const Zufallsfolge davor = Programmfolge();
    Klicken(f().Command1);
    EXPECT_EQ(f().picQuelm[0]->Anzeige(), vorher);
    EXPECT_EQ(f().picQuelm[1]->Anzeige(), ueberVorher);
    // The pattern still ran: it drew for every cell of the grid.
    plat::Farbe slotFarben[9];
    SlotsLesen(slotFarben);
    Zufallsfolge nachbauFolge = davor;
    const Nachbau n = Nachbauen(*f().picQuelm[0], aussen, nachbauFolge, slotFarben);
    // Nominally 301 x 201: on both axes the repeated sums overshoot 20 just before the last.
    EXPECT_EQ(n.spalten, 300);
    EXPECT_EQ(n.zellen, 300 * 200);
    EXPECT_TRUE(nachbauFolge == Programmfolge());
}

TEST_F(ZufallsmusterTest, SecondPatternInTheSameRunGoesOnWithTheSequenceAndDiffers) {
    plat::Farbe slotFarben[9];
    SlotsLesen(slotFarben);
    const Ansicht start{"-3", "1.5", "-1.5", "1.5", "3"};
    Zufallsfolge nachbauFolge = Programmfolge();
    Klicken(f().Command1);
    const QImage erstes = f().picQuelm[0]->Ebene();
    Klicken(f().Command1);
    const QImage zweites = f().picQuelm[0]->Ebene();
    EXPECT_FALSE(erstes == zweites);
    EXPECT_TRUE(Nachbauen(*f().picQuelm[0], start, nachbauFolge, slotFarben).ebene == erstes);
    EXPECT_TRUE(Nachbauen(*f().picQuelm[0], start, nachbauFolge, slotFarben).ebene == zweites);
}

// Run only as a child process: the first pattern after a start of the program, saved as a file.
TEST(ZufallsmusterKind, FirstPatternAfterStart) {
    const QString datei = qEnvironmentVariable("QUELM_MUSTER_DATEI");
    if (datei.isEmpty()) GTEST_SKIP() << "runs as a child of FirstPatternIsTheSameAtEveryStart";
    Quelmwarte q;
    Klicken(q.form.Command1);
    ASSERT_TRUE(q.form.picQuelm[0]->Ebene().save(datei, "PNG"));
}

TEST_F(ZufallsmusterTest, FirstPatternIsTheSameAtEveryStartOfTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage bilder[2];
    for (int lauf = 0; lauf < 2; ++lauf) {
        const QString datei = dir.filePath(QString("muster%1.png").arg(lauf));
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUELM_MUSTER_DATEI", datei);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ZufallsmusterKind.*"});
        ASSERT_TRUE(kind.waitForFinished(-1));
        ASSERT_EQ(kind.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(kind.exitCode(), 0) << kind.readAllStandardOutput().toStdString();
        ASSERT_TRUE(bilder[lauf].load(datei));
        bilder[lauf] = bilder[lauf].convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    EXPECT_TRUE(bilder[0] == bilder[1]);
    // It is the pattern of the sequence's start state over the start interval and design palette.
    plat::Farbe slotFarben[9];
    SlotsLesen(slotFarben);
    Zufallsfolge start;
    const Nachbau n = Nachbauen(*f().picQuelm[0], {"-3", "1.5", "-1.5", "1.5", "3"}, start, slotFarben);
    EXPECT_TRUE(bilder[0] == n.ebene);
}

TEST_F(ZufallsmusterTest, UnsoundGridIsRefusedUpFront) {
    struct Fall {
        const char* name;
        Ansicht ansicht;
    };
    const Fall faelle[] = {
        {"equal left and right bound", {"1", "1", "-1.5", "1.5", "3"}},
        {"equal lower and upper bound", {"-3", "1.5", "0.5", "0.5", "3"}},
        {"step below the counter's resolution", {"1", "1.0000000000000002", "-1.5", "1.5", "3"}},
        {"huge bounds, step vanishes", {"-3", "1.5", "1e300", "1.0000000000000001e300", "3"}},
        {"bounds beyond the double range", {"1e400", "2e400", "-1.5", "1.5", "3"}},
        {"difference overflows", {"-1e308", "1e308", "-1.5", "1.5", "3"}},
        {"bounds beyond single precision", {"-3", "1.5", "1e39", "2e39", "3"}},
        {"cell size factor 0", {"-3", "1.5", "-1.5", "1.5", "0"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        AnsichtTippen(fall.ansicht);
        const QImage vorher = f().picQuelm[0]->Anzeige();
        const Zufallsfolge davor = Programmfolge();
        bild().var.PunktX = bild().var.PunktY = 12345;
        Klicken(f().Command1);
        EXPECT_EQ(f().picQuelm[0]->Anzeige(), vorher);
        EXPECT_TRUE(davor == Programmfolge());  // no draw
        EXPECT_EQ(bild().var.PunktX, 12345);    // no loop started
        EXPECT_EQ(bild().var.PunktY, 12345);
    }
}

TEST_F(ZufallsmusterTest, LoopWhoseCounterStopsMovingEndsAfterThatPass) {
    // A step of half a unit in the last place passes the test at both bounds (an odd last digit
    // rounds the sum up), but stalls once the counter reaches an even last digit.
    const double eins = 1.0 + 0x1p-52, fuenf = 1.0 + 5 * 0x1p-52;
    const QByteArray a = QByteArray::number(eins, 'g', 17), b = QByteArray::number(fuenf, 'g', 17);
    ASSERT_EQ(plat::TextZahl(a.constData()), eins);
    ASSERT_EQ(plat::TextZahl(b.constData()), fuenf);
    struct Fall {
        const char* name;
        Ansicht ansicht;
        long zuege;
        bool spaltenStehen;
    };
    const Fall faelle[] = {
        // Columns stall after two, each with the 6 cells of -1.5 ... 1.5 by 0.5625.
        {"columns", {a.constData(), b.constData(), "-1.5", "1.5", "112.5"}, 2 * 6, true},
        // 13 columns of -3 ... 1.5 by 0.375, the cells of each stall after two.
        {"cells", {"-3", "1.5", a.constData(), b.constData(), "75"}, 13 * 2, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        AnsichtTippen(fall.ansicht);
        const Zufallsfolge davor = Programmfolge();
        Klicken(f().Command1);  // returns
        EXPECT_EQ(fall.spaltenStehen ? bild().var.SchrittX : bild().var.SchrittY, 0x1p-53);
        EXPECT_EQ(Zuege(davor, Programmfolge()), fall.zuege);
        EXPECT_EQ(fall.spaltenStehen ? bild().var.PunktX : bild().var.PunktY, 1.0 + 0x1p-51);
    }
}

TEST_F(ZufallsmusterTest, ClickDuringABuildLeavesThePatternAloneAndEndsTheBuild) {
    plat::Farbe slotFarben[9];
    SlotsLesen(slotFarben);
    Zufallsfolge nachbauFolge;
    double linie = 0;
    testhilfe::YieldSkript skript([&](int n) {
        if (n < 5) return true;
        nachbauFolge = Programmfolge();
        Klicken(f().Command1);
        linie = bild().var.PunktX;
        return false;
    });
    Klicken(f().cmdFraktal);
    EXPECT_EQ(skript.Yields(), 5);
    EXPECT_EQ(bild().LaufendeBuilds(), 0);
    // One more column past the right bound, then the build ended.
    EXPECT_GT(linie, 1.5);
    EXPECT_NEAR(f().Line1->X1(), linie, 0.01);
    EXPECT_EQ(bild().var.PunktX, linie + ((1.5 - -3.0) * 3) / 900);
    const Nachbau n =
        Nachbauen(*f().picQuelm[0], {"-3", "1.5", "-1.5", "1.5", "3"}, nachbauFolge, slotFarben);
    EXPECT_TRUE(f().picQuelm[0]->Ebene() == n.ebene);
    // The overview got the four columns before the click and none after it.
    const QImage& ueber = f().picQuelm[1]->Ebene();
    EXPECT_EQ(qAlpha(ueber.pixel(0, 75)), 255);
    EXPECT_EQ(qAlpha(ueber.pixel(100, 75)), 0);
}

}  // namespace
