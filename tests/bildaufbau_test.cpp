// The image build: its grid, colours, yields, abort and the runs nested inside its yields.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "escape_time/fluchtzeit.h"
#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::YieldSkript;

class BildaufbauTest : public testhilfe::ProgrammTest {
  protected:
    void Grenzen(const char* minX, const char* maxX, const char* minY, const char* maxY) {
        f().txtMinX->SetText(minX);
        f().txtMaxX->SetText(maxX);
        f().txtMinY->SetText(minY);
        f().txtMaxY->SetText(maxY);
    }
    // Runs a build and answers the column counters it painted, read at each column's yield.
    std::vector<double> BauenUndSpaltenMerken() {
        std::vector<double> spalten;
        YieldSkript skript([&](int) {
            spalten.push_back(q->bild.var.PunktX);
            return true;
        });
        q->bild.Bildaufbau();
        return spalten;
    }
    QImage Haupt() { return f().picQuelm[0]->Ebene(); }
    unsigned Farbe(const QImage& bild, double x, double y) {
        const auto& b = *f().picQuelm[0];
        return bild.pixel(static_cast<int>(b.NachPixelX(x)), static_cast<int>(b.NachPixelY(y))) & 0xFFFFFFu;
    }
};

TEST_F(BildaufbauTest, StartPictureIsTheBuildAtFactorOneByteForByte) {
    // The committed start picture is what the generator paints with the build's own code.
    QTemporaryDir dir;
    const QString ziel = dir.filePath("startbild.bmp");
    ASSERT_EQ(QProcess::execute(QUELM_MAKE_STARTBILD, {ziel}), 0);
    QFile neu(ziel), alt(QString(QUELM_SOURCE_DIR) + "/assets/startbild.bmp");
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    const QByteArray a = neu.readAll(), b = alt.readAll();
    EXPECT_EQ(a.size(), 1036854);
    EXPECT_TRUE(a == b) << "assets/startbild.bmp no longer matches the build";

    // And a build in the program at factor 1 paints the inner area of that picture.
    f().hscAufloesung->SetValue(1);
    q->bild.Bildaufbau();
    const QImage start(":/startbild.bmp");
    ASSERT_EQ(start.size(), QSize(720, 480));
    const QImage bild = f().picQuelm[0]->Ebene();
    int abweichend = 0;
    for (int j = 0; j < 478; ++j)
        for (int i = 0; i < 718; ++i) {
            const bool ring = i >= 543 && i <= 561 && j >= 135 && j <= 153;
            if (!ring && (bild.pixel(i, j) & 0xFFFFFF) != (start.pixel(i + 2, j + 1) & 0xFFFFFF))
                ++abweichend;
        }
    EXPECT_EQ(abweichend, 0);
    // Margin and border of the bitmap.
    EXPECT_EQ(start.pixel(0, 100) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(start.pixel(1, 100) & 0xFFFFFF, 0x646464u);
    EXPECT_EQ(start.pixel(300, 0) & 0xFFFFFF, 0x646464u);
    EXPECT_EQ(start.pixel(300, 479) & 0xFFFFFF, 0x646464u);
    EXPECT_EQ(start.pixel(545, 145) & 0xFFFFFF, 0xFFFF00u);  // the ring, shifted by (2, 1)
}

TEST_F(BildaufbauTest, GridHasTheColumnsAndCellsOfItsFactor) {
    struct Fall {
        int faktor;
        std::size_t spalten, zellen;
    };
    const Fall faelle[] = {{1, 901, 601}, {2, 451, 300}, {3, 301, 201}, {5, 181, 121}, {10, 91, 60}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.faktor);
        f().hscAufloesung->SetValue(fall.faktor);
        const auto spalten = BauenUndSpaltenMerken();
        EXPECT_EQ(spalten.size(), fall.spalten);
        EXPECT_DOUBLE_EQ(spalten.front(), -3);
        EXPECT_GT(q->bild.var.PunktX, 1.5);
        const auto& v = q->bild.var;
        EXPECT_EQ(fraktal::ZellenDerSpalte(v.MinY, v.MaxY, v.SchrittY).y.size(), fall.zellen);
        EXPECT_GT(v.PunktY, 1.5);
        // The progress line stands at the last column.
        EXPECT_FLOAT_EQ(f().Line1->X1(), static_cast<float>(spalten.back()));
        EXPECT_FLOAT_EQ(f().Line1->X2(), static_cast<float>(spalten.back()));
    }
}

TEST_F(BildaufbauTest, ColoursFollowTheEscapeStepWhiteFromAndCycleThreshold) {
    q->bild.Bildaufbau();
    const QImage bild = Haupt();
    EXPECT_FALSE(f().picQuelm[0]->HasPicture());
    EXPECT_EQ(Farbe(bild, -2.99, 1.49), AlsRgb(0x0000FF));  // escapes at step 2: red
    EXPECT_EQ(Farbe(bild, -0.1, 0.05), 0x000000u);          // settled: black
    EXPECT_EQ(Farbe(bild, -1.0, 0.02), AlsRgb(0xC00000));   // period 2: cycle colour
    // The overview got the same cells, in its fixed start scale.
    const QImage ueber = f().picQuelm[1]->Ebene();
    const auto& u = *f().picQuelm[1];
    EXPECT_EQ(ueber.pixel(int(u.NachPixelX(-0.1)), int(u.NachPixelY(0.05))) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(ueber.pixel(1, 1) & 0xFFFFFF, AlsRgb(0x0000FF));

    // White from W: with W at 5 every cell escaping at step 5 or later is white.
    f().hscWeissab->SetValue(1);
    ASSERT_EQ(f().txtWeissab->Text(), "5");
    q->bild.Bildaufbau();
    const QImage weiss = Haupt();
    EXPECT_EQ(Farbe(weiss, -0.75, 0.2), 0xFFFFFFu);
    EXPECT_EQ(Farbe(weiss, -2.99, 1.49), AlsRgb(0x0000FF));
    // A threshold above every distance makes the cycles settled.
    f().hscZykelsucher->SetValue(100);
    q->bild.Label4_Click();  // 10
    q->bild.Bildaufbau();
    EXPECT_EQ(Farbe(Haupt(), -1.0, 0.02), 0x000000u);
}

TEST_F(BildaufbauTest, OverviewOnlyWhileTheZoomTextIsExactlyOne) {
    for (const char* text : {" 1", "1.0", "01", "3"}) {
        SCOPED_TRACE(text);
        f().txtZoom->SetText(text);
        f().picQuelm[1]->Cls();
        q->bild.Bildaufbau();
        const QImage ueber = f().picQuelm[1]->Ebene();
        int gemalt = 0;
        for (int y = 0; y < ueber.height(); ++y)
            for (int x = 0; x < ueber.width(); ++x) gemalt += qAlpha(ueber.pixel(x, y)) != 0;
        EXPECT_EQ(gemalt, 0);
    }
    // Typing "1" during a build: the overview receives the cells from the next column on.
    f().txtZoom->SetText("3");
    YieldSkript skript([&](int n) {
        if (n == 151) f().txtZoom->SetText("1");
        return n < 151;
    });
    q->bild.Bildaufbau();
    const QImage ueber = f().picQuelm[1]->Ebene();
    const auto& u = *f().picQuelm[1];
    const double mitteX = -3 + 150 * 0.015;  // the column painted after the yield
    EXPECT_EQ(qAlpha(ueber.pixel(int(u.NachPixelX(mitteX - 0.1)), 75)), 0);
    EXPECT_NE(qAlpha(ueber.pixel(int(u.NachPixelX(mitteX + 0.1)), 75)), 0);
}

TEST_F(BildaufbauTest, AbortStopsAtThePollRightAfterTheYield) {
    YieldSkript skript([&](int n) {
        if (n == 5) q->bild.Command2_Click();
        return n < 5;
    });
    q->bild.Bildaufbau();
    EXPECT_EQ(skript.Yields(), 5);
    EXPECT_EQ(q->bild.var.Abbruch, 0);
    // Four columns were painted; the line stays at the fourth.
    EXPECT_FLOAT_EQ(f().Line1->X1(), static_cast<float>(-3 + 3 * 0.015));
    EXPECT_NE(qAlpha(Haupt().pixel(int(f().picQuelm[0]->NachPixelX(-2.96)), 5)), 0);
    EXPECT_EQ(qAlpha(Haupt().pixel(int(f().picQuelm[0]->NachPixelX(-2.9)), 5)), 0);
}

TEST_F(BildaufbauTest, AbortArmedBeforeTheBuildStopsItBeforeItsFirstColumn) {
    q->bild.Command2_Click();
    EXPECT_EQ(q->bild.var.Abbruch, 1);
    f().txtMinX->SetText("-1");
    q->bild.Bildaufbau();
    EXPECT_EQ(q->bild.var.Abbruch, 0);
    EXPECT_FALSE(f().picQuelm[0]->HasPicture());
    EXPECT_DOUBLE_EQ(f().picQuelm[0]->SkalaLinks(), -1);
    EXPECT_EQ(f().Line1->PixelX1(), 8);  // not moved
    const QImage bild = Haupt();
    for (int y = 0; y < bild.height(); y += 7)
        for (int x = 0; x < bild.width(); x += 7) ASSERT_EQ(qAlpha(bild.pixel(x, y)), 0);
}

TEST_F(BildaufbauTest, TwoAbortClicksInOneYieldCancel) {
    YieldSkript skript([&](int n) {
        if (n == 3) {
            q->bild.Command2_Click();
            q->bild.Command2_Click();
        }
        return n < 3;
    });
    const auto spalten = BauenUndSpaltenMerken();
    EXPECT_EQ(spalten.size(), 301u);
}

TEST_F(BildaufbauTest, NestedBuildOfTheSameViewLeavesOneColumnOutsideForTheOuter) {
    q->bild.Bildaufbau();
    const QImage einzeln = Haupt();
    f().picQuelm[0]->Cls();
    int innenSpalten = 0;
    std::vector<double> aussen;
    YieldSkript skript([&](int n) {
        if (n == 10) {
            plat::SetzeYieldBeobachter([&] { ++innenSpalten; });
            q->bild.Bildaufbau();
            // The outer build goes on: count its columns from here.
            plat::SetzeYieldBeobachter([&] { aussen.push_back(q->bild.var.PunktX); });
        }
        return true;
    });
    q->bild.Bildaufbau();
    EXPECT_EQ(innenSpalten, 301);
    ASSERT_EQ(aussen.size(), 0u) << "no further yield: the outer paints one column outside and ends";
    EXPECT_GT(f().Line1->X1(), 1.5f);
    EXPECT_EQ(Haupt(), einzeln);
    EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
}

TEST_F(BildaufbauTest, AbortedNestedZoomBuildLeavesTheOuterPaintingEveryThirdColumn) {
    std::vector<double> nachher;
    double innenStopp = 0;
    YieldSkript skript([&](int n) {
        if (n == 20) {
            // A zoom to the left third of the view, its build stopped at its 6th column.
            Grenzen("-3", "-1.5", "0.5", "1.5");
            int m = 0;
            plat::SetzeYieldBeobachter([&] {
                if (++m == 6) q->bild.Command2_Click();
            });
            q->bild.Bildaufbau();
            innenStopp = q->bild.var.PunktX;
            plat::SetzeYieldBeobachter([&] { nachher.push_back(q->bild.var.PunktX); });
        }
        return true;
    });
    q->bild.Bildaufbau();
    const double innenSchritt = (1.5 * 3) / 900, aussenSchritt = (4.5 * 3) / 900;
    EXPECT_DOUBLE_EQ(innenStopp, -3 + 5 * innenSchritt);
    // The outer goes on from there with its own step, in the new view, up to its own bound.
    ASSERT_FALSE(nachher.empty());
    EXPECT_NEAR(nachher.front(), innenStopp + aussenSchritt, 1e-12);
    EXPECT_NEAR(nachher.back(), 1.5, aussenSchritt);
    EXPECT_EQ(q->bild.var.Abbruch, 0);
    // Columns of the new view: painted at every third inner column, gaps between them.
    const auto& b = *f().picQuelm[0];
    const QImage bild = Haupt();
    const int y = 200;
    int gemalt = 0, leer = 0;
    for (int x = static_cast<int>(b.NachPixelX(innenStopp + 0.02)); x < 700; ++x)
        (qAlpha(bild.pixel(x, y)) ? gemalt : leer)++;
    EXPECT_GT(gemalt, 0);
    EXPECT_GT(leer, gemalt);
}

TEST_F(BildaufbauTest, OneAbortStopsOnlyTheInnermostBuild) {
    int aussenNachher = 0;
    YieldSkript skript([&](int n) {
        if (n == 2) {
            int m = 0;
            plat::SetzeYieldBeobachter([&] {
                if (++m == 3) q->bild.Command2_Click();
            });
            q->bild.Bildaufbau();
            EXPECT_EQ(q->bild.var.Abbruch, 0);
            plat::SetzeYieldBeobachter([&] { ++aussenNachher; });
        }
        return true;
    });
    q->bild.Bildaufbau();
    // The inner stopped at its third column; the outer went on from there to its end.
    EXPECT_EQ(aussenNachher, 301 - 3);
}

TEST_F(BildaufbauTest, InputsTakenOnceActOnTheNextBuildThoseReadAnewFromTheNextColumn) {
    YieldSkript skript([&](int n) {
        if (n == 100) {
            f().hscIterationen->SetValue(1);  // 10: only for the next build
            f().hscDivergenz->SetValue(2);    // from the next column on
        }
        return n < 100;
    });
    q->bild.Bildaufbau();
    const QImage gemischt = Haupt();
    EXPECT_DOUBLE_EQ(q->bild.var.Iterationen, 100);

    f().txtIterationen->SetText("100");  // the build's inputs as they were
    f().txtDivergenz->SetText("30");
    q->bild.Bildaufbau();
    const QImage alt = Haupt();
    f().txtDivergenz->SetText(" 2");
    q->bild.Bildaufbau();
    const QImage neu = Haupt();
    const auto& b = *f().picQuelm[0];
    const int grenze = static_cast<int>(b.NachPixelX(-3 + 99 * 0.015));
    int linksGleich = 0, rechtsGleich = 0, links = 0, rechts = 0;
    for (int y = 0; y < 478; y += 3)
        for (int x = 0; x < 718; x += 3) {
            if (x < grenze - 1) {
                ++links;
                linksGleich += gemischt.pixel(x, y) == alt.pixel(x, y);
            } else if (x > grenze + 1) {
                ++rechts;
                rechtsGleich += gemischt.pixel(x, y) == neu.pixel(x, y);
            }
        }
    EXPECT_EQ(linksGleich, links);
    EXPECT_EQ(rechtsGleich, rechts);
    EXPECT_NE(alt, neu);
}

TEST_F(BildaufbauTest, ReversedBoundsPaintAMirroredPictureLeftToRight) {
    Grenzen("1.5", "-3", "1.5", "-1.5");
    const auto spalten = BauenUndSpaltenMerken();
    ASSERT_EQ(spalten.size(), 301u);
    EXPECT_DOUBLE_EQ(spalten.front(), 1.5);
    const auto& b = *f().picQuelm[0];
    EXPECT_LT(b.NachPixelX(spalten[0]), b.NachPixelX(spalten[1]));  // left to right on the screen
    const QImage bild = Haupt();
    // The corner at c = (-3, 1.5) now lies at the bottom right, red as before; the set is mirrored.
    EXPECT_EQ(bild.pixel(716, 476) & 0xFFFFFF, AlsRgb(0x0000FF));
    EXPECT_EQ(Farbe(bild, -0.1, 0.05), 0x000000u);
    EXPECT_LT(b.NachPixelX(-0.1), 359);  // left of the middle, where it was right of it
}

TEST_F(BildaufbauTest, UnsoundViewsAreRefusedAndTheWindowStaysUsable) {
    struct Fall {
        const char *minX, *maxX, *minY, *maxY;
    };
    const Fall faelle[] = {
        {"1", "1", "-1", "1"},                   // equal bounds
        {"-1", "1", "2", "2"},                   // equal bounds on y
        {"1", "1.0000000000000002", "-1", "1"},  // a step below the counter's resolution
        {"-1e200", "1e200", "-1", "1"},          // beyond the single range of drawing coordinates
        {"-1e39", "1", "-1", "1"},               // beyond single precision
        {"-1", "1", "-1e308", "1e308"},          // the height overflows
        {"-1e999", "1", "-1", "1"},              // beyond the double range: infinite
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message()
                     << fall.minX << " " << fall.maxX << " " << fall.minY << " " << fall.maxY);
        Grenzen(fall.minX, fall.maxX, fall.minY, fall.maxY);
        const auto spalten = BauenUndSpaltenMerken();
        EXPECT_TRUE(spalten.empty());
        EXPECT_TRUE(f().picQuelm[0]->HasPicture());
        EXPECT_DOUBLE_EQ(f().picQuelm[0]->SkalaLinks(), -3);
    }
    // A sound view afterwards paints normally.
    Grenzen("-3", "1.5", "-1.5", "1.5");
    EXPECT_EQ(BauenUndSpaltenMerken().size(), 301u);
    EXPECT_EQ(Farbe(Haupt(), -0.1, 0.05), 0x000000u);
}

TEST_F(BildaufbauTest, StartValuesWhoseSquaresOverflowEndEveryCellPromptly) {
    struct Fall {
        const char *x, *y;
        plat::Farbe farbe;
    };
    // 1e200 squared is infinite, so z1 is infinite and escapes at step 0; with both parts huge the
    // difference of the squares is not a number, which never escapes and counts as a cycle.
    for (const Fall& fall : {Fall{"1e200", "0", 0xC0FFFF}, Fall{"1e200", "-1e300", 0xC00000}}) {
        SCOPED_TRACE(fall.y);
        f().txtStartx->SetText(fall.x);
        f().txtStarty->SetText(fall.y);
        EXPECT_EQ(BauenUndSpaltenMerken().size(), 301u);
        EXPECT_EQ(Farbe(Haupt(), -0.1, 0.05), AlsRgb(fall.farbe));
    }
}

TEST_F(BildaufbauTest, ParametersAreWrittenByTheirScrollBars) {
    struct Fall {
        plat::Rollbalken* balken;
        plat::Textfeld* feld;
        int wert;
        const char* text;
    };
    const Fall faelle[] = {
        {f().hscAufloesung, f().txtAufloesung, 1, " 1"},
        {f().hscAufloesung, f().txtAufloesung, 10, " 10"},
        {f().hscDivergenz, f().txtDivergenz, 120, " 120"},
        {f().hscIterationen, f().txtIterationen, 100, " 1000"},
        {f().hscIterationen, f().txtIterationen, 1, " 10"},
        {f().hscWeissab, f().txtWeissab, 1, "5"},
        {f().hscWeissab, f().txtWeissab, 200, "1000"},
        {f().hscWeissab, f().txtWeissab, 16, "80"},
        {f().hscWeissab, f().txtWeissab, 81, "405"},
        {f().hscZykelsucher, f().txtZykelsucher, 7, " .07"},
        {f().hscZykelsucher, f().txtZykelsucher, 57, " .57"},
        {f().hscZykelsucher, f().txtZykelsucher, 100, " 1"},
        {f().hscZykelsucher, f().txtZykelsucher, 1, " .01"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        fall.balken->SetValue(fall.wert);
        EXPECT_EQ(fall.feld->Text(), fall.text);
    }
    // Every value of the cycle threshold reads as its exact decimal.
    for (int v = 1; v <= 100; ++v) {
        f().hscZykelsucher->SetValue(v);
        EXPECT_EQ(plat::TextZahl(f().txtZykelsucher->Text().toStdString()), v / 100.0) << v;
        EXPECT_LE(f().txtZykelsucher->Text().size(), 4) << v;
    }
}

TEST_F(BildaufbauTest, ZykelsucherLabelWritesTenfoldWithoutMovingTheBar) {
    struct Fall {
        int wert;
        const char* text;
    };
    for (const Fall& fall :
         {Fall{1, " .1"}, Fall{3, " .3"}, Fall{10, " 1"}, Fall{25, " 2.5"}, Fall{100, " 10"}}) {
        f().hscZykelsucher->SetValue(fall.wert);
        QTest::mouseClick(f().Label4, Qt::LeftButton);
        EXPECT_EQ(f().txtZykelsucher->Text(), fall.text);
        EXPECT_EQ(f().hscZykelsucher->Value(), fall.wert);
    }
    f().hscZykelsucher->SetValue(3);
    QTest::mouseClick(f().Label4, Qt::LeftButton);
    f().hscZykelsucher->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f().txtZykelsucher->Text(), " .04");
}

TEST_F(BildaufbauTest, DesignTextsStayUntilTheFirstChangeAndTheFirstWeissabStep) {
    EXPECT_EQ(f().txtWeissab->Text(), "80");
    f().hscWeissab->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(f().txtWeissab->Text(), "395");
    f().hscWeissab->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    f().hscWeissab->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f().txtWeissab->Text(), "405");
}

// Each bar takes the focus by the tab key from the control before it in the focus order, and by a
// click; with the focus, the keys move its value within the range and its box follows at once.
TEST_F(BildaufbauTest, ScrollBarsTakeTheFocusAndAnswerKeys) {
    f().show();
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    struct Fall {
        QWidget* vorher;
        plat::Rollbalken* balken;
        plat::Textfeld* feld;
        const char *rechts, *links, *pos1, *ende, *bildAuf, *bildAb;
    };
    // Page Up and Page Down move by the page step, which is 1 as well.
    const Fall faelle[] = {
        {f().Picture2[14], f().hscWeissab, f().txtWeissab, "405", "400", "5", "1000", "995", "1000"},
        {f().txtWeissab, f().hscDivergenz, f().txtDivergenz, " 31", " 30", " 1", " 120", " 119", " 120"},
        {f().txtDivergenz, f().hscZykelsucher, f().txtZykelsucher, " .06", " .05", " .01", " 1", " .99",
         " 1"},
        {f().txtZykelsucher, f().hscIterationen, f().txtIterationen, " 110", " 100", " 10", " 1000", " 990",
         " 1000"},
        {f().txtAufloesung, f().hscAufloesung, f().txtAufloesung, " 4", " 3", " 1", " 10", " 9", " 10"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.rechts);
        fall.vorher->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), fall.vorher);
        QTest::keyClick(fall.vorher, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), fall.balken);
        const std::pair<Qt::Key, const char*> tasten[] = {
            {Qt::Key_Right, fall.rechts},   {Qt::Key_Left, fall.links},     {Qt::Key_Home, fall.pos1},
            {Qt::Key_Left, fall.pos1},      {Qt::Key_End, fall.ende},       {Qt::Key_Right, fall.ende},
            {Qt::Key_PageUp, fall.bildAuf}, {Qt::Key_PageDown, fall.bildAb}};
        for (const auto& [taste, text] : tasten) {
            QTest::keyClick(fall.balken, taste);
            EXPECT_EQ(fall.feld->Text(), text) << "key " << taste;
        }
    }
    // A click on a bar's arrow gives it the focus and a step.
    f().txtStartx->setFocus();
    plat::Rollbalken& b = *f().hscDivergenz;
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(b.width() - 3, b.height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), &b);
    EXPECT_EQ(f().txtDivergenz->Text(), " 120");
    b.setValue(60);
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(2, b.height() / 2));
    EXPECT_EQ(f().txtDivergenz->Text(), " 59");
}

TEST_F(BildaufbauTest, DraggingTheThumbRaisesScrollAndTheReleaseChange) {
    plat::Rollbalken& b = *f().hscIterationen;
    b.setSliderDown(true);
    for (int v = 25; v <= 100; v += 15) {
        b.setSliderPosition(v);
        EXPECT_EQ(f().txtIterationen->Text(), QString::fromStdString(plat::ZahlText(10 * v)));
    }
    b.setSliderPosition(100);
    b.setSliderDown(false);
    EXPECT_EQ(f().txtIterationen->Text(), " 1000");
}

TEST_F(BildaufbauTest, BuildsNestOnlyUpToTheirDepthLimit) {
    // Each build starts another at its first yield: the stack would run out long before a person
    // could click that often, so beyond the limit the next build is refused.
    f().hscAufloesung->SetValue(10);
    int tiefste = 0, versuche = 0;
    plat::SetzeYieldBeobachter([&] {
        const int tiefe = q->bild.LaufendeBuilds();
        if (tiefe > tiefste) {
            tiefste = tiefe;
            ++versuche;
            q->bild.Bildaufbau();
        }
    });
    q->bild.Bildaufbau();
    plat::SetzeYieldBeobachter(nullptr);
    EXPECT_EQ(tiefste, FraktalBild::kHoechsteSchachtelung);
    EXPECT_EQ(versuche, FraktalBild::kHoechsteSchachtelung);
    EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
    // The window goes on working: a build afterwards paints its whole grid.
    EXPECT_EQ(BauenUndSpaltenMerken().size(), 91u);
}

}  // namespace
