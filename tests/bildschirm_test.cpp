// What the screen shows of the main picture while and after a build: the columns reach it at the
// display's pace, and all of them at once when the build ends or is stopped.
#include <QScreen>
#include <chrono>
#include <thread>

#include "testhilfe.h"

namespace {

using namespace std::chrono_literals;
using testhilfe::YieldSkript;

class BildschirmTest : public testhilfe::ProgrammTest {
  protected:
    void SetUp() override {
        ProgrammTest::SetUp();
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        plat::Bildfeld::SetzeBildtakt(std::nullopt);
        ProgrammTest::TearDown();
    }
    // The main picture's inner area as it was last handed to the screen.
    QImage Bildschirm() {
        const plat::Bildfeld& b = *f().picQuelm[0];
        const QPoint ecke = b.mapTo(&f(), QPoint(b.Rand(), b.Rand()));
        return f()
            .screen()
            ->grabWindow(f().winId(), ecke.x(), ecke.y(), b.InnenBreite(), b.InnenHoehe())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // What the picture holds: background, drawing, lines and shapes.
    QImage Soll() { return f().picQuelm[0]->Anzeige(); }
    // Counts the repaints of the main picture.
    int Repaints() const { return repaints_; }
    void RepaintsZaehlen() {
        zaehler_ = std::make_unique<Zaehler>(repaints_);
        f().picQuelm[0]->installEventFilter(zaehler_.get());
    }

  private:
    struct Zaehler : QObject {
        explicit Zaehler(int& n) : n_(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n_;
            return false;
        }
        int& n_;
    };
    int repaints_ = 0;
    std::unique_ptr<Zaehler> zaehler_;
};

TEST_F(BildschirmTest, AfterABuildTheScreenShowsEveryColumnAtOnce) {
    // A frame longer than the build: only the end of the build hands the last columns on.
    plat::Bildfeld::SetzeBildtakt(1h);
    const QImage vorher = Bildschirm();
    RepaintsZaehlen();
    q->bild.Bildaufbau();
    const QImage nachher = Bildschirm();  // before any further event
    EXPECT_NE(nachher, vorher);
    EXPECT_EQ(nachher, Soll());
    // 301 columns, but the picture was painted only in the first yields (the start picture removed, the
    // first column shown) and at the end, not once a column.
    EXPECT_LE(Repaints(), 4);
    // The progress line stands at the last column, at the right edge, on the screen too.
    const auto& l = *f().Line1;
    EXPECT_EQ(static_cast<int>(l.PixelX1()), 718);
    EXPECT_EQ(nachher.pixel(717, 240) & 0xFFFFFF, 0x000040u);  // dark blue
}

TEST_F(BildschirmTest, AStoppedBuildShowsEveryColumnUpToTheStop) {
    plat::Bildfeld::SetzeBildtakt(1h);
    std::vector<double> spalten;
    YieldSkript skript([&](int n) {
        spalten.push_back(q->bild.var.PunktX);
        // "abbrechen" (its handler: a click would also move the focus, which repaints the picture)
        if (n == 100) q->bild.Command2_Click();
        return n < 100;
    });
    q->bild.Bildaufbau();
    ASSERT_EQ(skript.Yields(), 100);
    const QImage schirm = Bildschirm();
    EXPECT_EQ(schirm, Soll());
    // Drawn up to the 99th column, which ends left of the 100th; nothing beyond it.
    const auto& b = *f().picQuelm[0];
    const int bis = static_cast<int>(b.NachPixelX(spalten[99])) - 1;
    const QImage ebene = b.Ebene();
    for (int j : {0, 120, 477}) {
        EXPECT_NE(qAlpha(ebene.pixel(bis, j)), 0) << j;
        EXPECT_EQ(qAlpha(ebene.pixel(bis + 2, j)), 0) << j;
    }
}

TEST_F(BildschirmTest, ALongBuildShowsPartialPicturesWhileItRuns) {
    // At the display's own pace: a frame passes in the middle of the build, so the columns painted by
    // then reach the screen in a yield soon after, while the build goes on.
    f().hscAufloesung->SetValue(1);
    const QImage leer = Bildschirm();
    QImage unterwegs;
    YieldSkript skript([&](int n) {
        if (n == 400) std::this_thread::sleep_for(50ms);
        if (n == 403) unterwegs = Bildschirm();
        return n < 403;
    });
    q->bild.Bildaufbau();
    const QImage fertig = Bildschirm();
    ASSERT_FALSE(unterwegs.isNull());
    EXPECT_NE(unterwegs, leer);
    EXPECT_NE(unterwegs, fertig);
    EXPECT_EQ(fertig, Soll());
    // The left part of the picture is there already; right of it the black background shows, since
    // the start picture went when the build began.
    const int links = 100, rechts = f().picQuelm[0]->InnenBreite() - 20;
    EXPECT_EQ(unterwegs.pixel(links, 5), fertig.pixel(links, 5));
    EXPECT_EQ(unterwegs.pixel(rechts, 5) & 0xFFFFFF, 0x000000u);
    EXPECT_NE(fertig.pixel(rechts, 5) & 0xFFFFFF, 0x000000u);
}

}  // namespace
