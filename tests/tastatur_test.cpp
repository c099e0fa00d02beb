// What a keyboard user sees: the mark of a scroll bar with the focus, and the menu bar's selected
// entry (chosen by the Alt and arrow keys, or under the mouse).
#include <QMenuBar>
#include <functional>

#include "testhilfe.h"

namespace {

// How many pixels of two pictures of the same size differ, inside and outside a rectangle.
struct Unterschiede {
    int innen = 0;
    int aussen = 0;
};
Unterschiede Vergleich(const QImage& a, const QImage& b, QRect innen) {
    Unterschiede u;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                ++(innen.contains(x, y) ? u.innen : u.aussen);
    return u;
}

class TastaturTest : public testhilfe::ProgrammTest {
  protected:
    void SetUp() override {
        ProgrammTest::SetUp();
        f().show();
        f().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    }
    // A control's rectangle in the window, and what the window shows there.
    QRect Ort(const QWidget* w) { return {w->mapTo(&f(), QPoint()), w->size()}; }
    QImage Bild(QRect imFenster) { return f().grab(imFenster).toImage(); }
};

// ---- Scroll bars ------------------------------------------------------------------------------

// The focus mark lies inside the bar and changes nothing around it; it runs all along the bar's
// edge, looks the same after the tab key and after a click, and goes when the focus goes on.
TEST_F(TastaturTest, ScrollBarWithTheFocusShowsAMarkAlongItsEdge) {
    constexpr int kRand = 4;  // the strip around the bar that must not change
    struct Fall {
        const char* name;
        QWidget* vorher;  // the control before the bar in the focus order
        plat::Rollbalken* balken;
    };
    const Fall faelle[] = {
        {"hscWeissab", f().Picture2[14], f().hscWeissab},
        {"hscDivergenz", f().txtWeissab, f().hscDivergenz},
        {"hscZykelsucher", f().txtDivergenz, f().hscZykelsucher},
        {"hscIterationen", f().txtZykelsucher, f().hscIterationen},
        {"hscAufloesung", f().txtAufloesung, f().hscAufloesung},
    };
    for (const auto& [name, vorher, balken] : faelle) {
        SCOPED_TRACE(name);
        const QRect umgebung = Ort(balken).adjusted(-kRand, -kRand, kRand, kRand);
        const QRect imBild(kRand, kRand, balken->width(), balken->height());
        vorher->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), vorher);
        const QImage ohne = Bild(umgebung);

        QTest::keyClick(vorher, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), balken);
        const QImage mit = Bild(umgebung);
        const Unterschiede u = Vergleich(ohne, mit, imBild);
        EXPECT_EQ(u.aussen, 0);
        // Every pixel of the edge changes, apart from the rounded corners.
        const QRect rand = imBild.adjusted(0, 0, -1, -1);
        for (int x = rand.left() + 2; x <= rand.right() - 2; ++x)
            for (int y : {rand.top(), rand.bottom()})
                ASSERT_NE(ohne.pixel(x, y), mit.pixel(x, y)) << "edge pixel " << x << ", " << y;
        for (int y = rand.top() + 2; y <= rand.bottom() - 2; ++y)
            for (int x : {rand.left(), rand.right()})
                ASSERT_NE(ohne.pixel(x, y), mit.pixel(x, y)) << "edge pixel " << x << ", " << y;
        // Inside the frame (two pixels wide, with rounded corners) the arrows, the track and the
        // thumb stay as they are.
        EXPECT_EQ(Vergleich(ohne, mit, imBild.adjusted(3, 2, -3, -2)).innen, 0);

        QTest::keyClick(balken, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), balken);
        EXPECT_EQ(Bild(Ort(balken)), ohne.copy(imBild));

        // A click on the left arrow gives the focus and a step; at the old value again the bar
        // shows what it showed after the tab key.
        const int wert = balken->Value();
        vorher->setFocus();
        QTest::mouseClick(balken, Qt::LeftButton, Qt::NoModifier, QPoint(2, balken->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), balken);
        ASSERT_EQ(balken->Value(), wert - 1);
        balken->SetValue(wert);
        EXPECT_EQ(Bild(Ort(balken)), mit.copy(imBild));
    }
}

// ---- Menu bar ---------------------------------------------------------------------------------

// The selected entry is drawn highlighted: the Alt key selects the first, the arrow keys move the
// selection, the mouse selects the entry under it; Escape, a click elsewhere, the mouse leaving and
// the choice of the entry with Return clear it.
TEST_F(TastaturTest, MenuBarHighlightsTheSelectedEntry) {
    QMenuBar* leiste = f().menuBar();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    const QImage leer = leiste->grab().toImage();
    const auto tasten = [](std::initializer_list<Qt::Key> folge) {
        for (Qt::Key k : folge) QTest::keyClick(QApplication::focusWidget(), k);
    };
    const auto ueber = [leiste](plat::Menueeintrag* e) {
        testhilfe::Bewegen(leiste, leiste->actionGeometry(e->Aktion()).center());
    };
    struct Fall {
        const char* name;
        std::function<void()> tun;
        plat::Menueeintrag* hell;  // the entry drawn highlighted afterwards, or none
    };
    const Fall faelle[] = {
        {"Alt", [&] { tasten({Qt::Key_Alt}); }, f().cmdEnde},
        {"Alt, Right",
         [&] {
             tasten({Qt::Key_Alt, Qt::Key_Right});
         },
         f().cmdStart},
        {"Alt, Right, Right, Left",
         [&] {
             tasten({Qt::Key_Alt, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left});
         },
         f().cmdStart},
        {"Alt, Escape",
         [&] {
             tasten({Qt::Key_Alt, Qt::Key_Escape});
         },
         nullptr},
        {"Alt, click on a text box",
         [&] {
             tasten({Qt::Key_Alt});
             testhilfe::Klicken(f().txtStartx);
         },
         nullptr},
        {"mouse over the second entry", [&] { ueber(f().cmdStart); }, f().cmdStart},
        {"mouse over the third entry", [&] { ueber(f().cmdKontroll); }, f().cmdKontroll},
        {"mouse over an entry and off the bar",
         [&] {
             ueber(f().cmdStart);
             QEvent weg(QEvent::Leave);
             QApplication::sendEvent(leiste, &weg);
         },
         nullptr},
        {"Alt, Right, Right, Return",
         [&] {
             tasten({Qt::Key_Alt, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
         },
         nullptr},
    };
    const QColor markiert = leiste->palette().color(QPalette::Highlight);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_EQ(leiste->grab().toImage(), leer) << "the bar is not back at rest";
        fall.tun();
        const QImage bild = leiste->grab().toImage();
        if (!fall.hell) {
            EXPECT_EQ(bild, leer);
            EXPECT_FALSE(leiste->hasFocus()) << "the menu bar keeps the keyboard";
        } else {
            const QRect eintrag = leiste->actionGeometry(fall.hell->Aktion());
            const Unterschiede u = Vergleich(leer, bild, eintrag);
            EXPECT_EQ(u.aussen, 0);
            // Most of the entry is in the highlight colour (the rest is its text and outline).
            int hell = 0;
            for (int y = eintrag.top(); y <= eintrag.bottom(); ++y)
                for (int x = eintrag.left(); x <= eintrag.right(); ++x)
                    hell += bild.pixelColor(x, y) == markiert;
            EXPECT_GT(hell, eintrag.width() * eintrag.height() / 2);
        }
        // Back at rest: the selection cleared, the focus where it was.
        if (leiste->hasFocus()) tasten({Qt::Key_Escape});
        QEvent weg(QEvent::Leave);
        QApplication::sendEvent(leiste, &weg);
        start->setFocus();
    }
    // Return ran the third entry as a click does: the control screen is shown.
    EXPECT_TRUE(f().Picture3->isVisible());
}

}  // namespace
