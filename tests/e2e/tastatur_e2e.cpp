// The real program on a real X server, driven by the keyboard: what it does and where it shows it.
#include <QMenuBar>

#include "xvfb_test.h"

namespace {

using namespace e2e;

// The scroll bars: a click on the box before a bar in the focus order, then the tab key (or
// shift+tab from the box after it) gives the bar the focus, which it shows by its mark, and the
// right arrow moves it one step up, which its box shows. The menu bar: the Alt key marks its first
// entry, Escape takes the mark away and gives the focus back; the program runs on. After each key
// the screen is compared with the reference in the same state, the focus included.
TEST_F(XvfbTest, TabReachesEveryScrollBarAndAltTheMenuAndBothShowWhere) {
    ASSERT_NO_FATAL_FAILURE(Starten());
    WarteAufBildfeld(r().picQuelm[0], "tasten-start");
    // The reference takes the focus as the live window does.
    r().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r()));
    struct Fall {
        QWidget* klick;
        const char* taste;
        plat::Rollbalken* balken;
        const QWidget* feld;
        std::string name;
    };
    const Fall faelle[] = {
        {r().txtWeissab, "shift+Tab", r().hscWeissab, r().txtWeissab, "tasten-hscWeissab"},
        {r().txtWeissab, "Tab", r().hscDivergenz, r().txtDivergenz, "tasten-hscDivergenz"},
        {r().txtDivergenz, "Tab", r().hscZykelsucher, r().txtZykelsucher, "tasten-hscZykelsucher"},
        {r().txtZykelsucher, "Tab", r().hscIterationen, r().txtIterationen, "tasten-hscIterationen"},
        {r().txtAufloesung, "Tab", r().hscAufloesung, r().txtAufloesung, "tasten-hscAufloesung"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QRect balken(fall.balken->mapTo(&r(), QPoint()), fall.balken->size());
        Klicken(AufSchirm(fall.klick, fall.klick->rect().center()));
        fall.klick->setFocus();
        const QImage ohne = Gemalt(fall.balken);
        WarteAufBild(balken, ohne, fall.name + "-ohne");

        Xdotool({"key", fall.taste});
        fall.balken->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), fall.balken);
        const QImage mit = Gemalt(fall.balken);
        ASSERT_GT(Abweichungen(ohne, mit), 0) << "the reference shows no focus mark";
        WarteAufBild(balken, mit, fall.name + "-fokus");

        Xdotool({"key", "Right"});
        fall.balken->SetValue(fall.balken->Value() + 1);
        WarteAufSteuerelement(fall.balken, fall.name + "-schritt");
        WarteAufSteuerelement(fall.feld, fall.name);
    }

    QMenuBar* leiste = r().menuBar();
    const QImage ruhig = Gemalt(leiste);
    Xdotool({"key", "alt"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    ASSERT_GT(Abweichungen(ruhig, Gemalt(leiste)), 0) << "the reference marks no menu entry";
    WarteAufSteuerelement(leiste, "tasten-menue-alt");
    Xdotool({"key", "Escape"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(Gemalt(leiste), ruhig);
    WarteAufSteuerelement(leiste, "tasten-menue-escape");
    WarteAufSteuerelement(r().hscAufloesung, "tasten-menue-escape-balken");
    EXPECT_TRUE(programm->Laeuft());

    Klicken(AufSchirm(leiste, leiste->actionGeometry(r().cmdEnde->Aktion()).center()));
    EXPECT_EQ(WarteAufEnde(), 0) << "the program's log " << protokoll << " ends:\n" << Schluss(protokoll);
}

}  // namespace
