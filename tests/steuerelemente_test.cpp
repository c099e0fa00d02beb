// The plain controls of the forms layer.
#include "platform/steuerelemente.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QtTest/QTest>

namespace {

// A text box holds texts of any length, written from code or pasted, and raises Change for both.
TEST(Textfeld, TakesTextsOfAnyLength) {
    QWidget fenster;
    plat::Textfeld feld(&fenster);
    int aenderungen = 0;
    feld.onChange = [&] { ++aenderungen; };
    // Its last character lies far beyond the toolkit's usual cut at 32767.
    const QString lang = QLatin1Char('.') + QString(99'998, QLatin1Char('7')) + QLatin1Char('8');

    feld.SetText(lang);
    EXPECT_EQ(feld.Text(), lang);
    EXPECT_EQ(aenderungen, 1);

    feld.SetText("");
    QApplication::clipboard()->setText(lang);
    QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(feld.Text().size(), 100'000);
    EXPECT_EQ(feld.Text(), lang);
    EXPECT_EQ(aenderungen, 3);
    EXPECT_EQ(feld.Zahl(), 7.0 / 9);
}

}  // namespace
