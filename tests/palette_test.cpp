// The palette editor: selecting a slot, copying a swatch's colour into the selected slot.
#include <QStyle>
#include <QStyleOptionButton>
#include <array>

#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::Klicken;
using testhilfe::Pixel;

using Slotfarben = std::array<plat::Farbe, 9>;
constexpr Slotfarben kSlotDesign = {0xC0FFFF, 0x8080FF, 0x0000FF, 0xC0FFFF, 0x80C0FF,
                                    0x0080FF, 0xC0FFFF, 0x80C0FF, 0xC00000};
constexpr plat::Farbe kFeldDesign[15] = {0x000000, 0xFFFFFF, 0xC00000, 0xFF0000, 0xC0FFFF,
                                         0x0000C0, 0x80C0FF, 0x00FFFF, 0xFFC0C0, 0x0000FF,
                                         0x80FFFF, 0x00C0C0, 0xFF8080, 0x8080FF, 0x800000};

class PaletteTest : public testhilfe::ProgrammTest {
  protected:
    int Gewaehlt() {
        int gewaehlt = -1, anzahl = 0;
        for (int k = 0; k < 9; ++k)
            if (f().Option1[k]->Value()) {
                gewaehlt = k;
                ++anzahl;
            }
        return anzahl == 1 ? gewaehlt : -2;
    }
    void ErwarteSlots(const Slotfarben& farben) {
        for (int k = 0; k < 9; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(f().Picture1[k]->BackColor(), farben[k]);
        }
    }
    // The design colours with one slot changed.
    static Slotfarben DesignMit(int k, plat::Farbe farbe) {
        Slotfarben s = kSlotDesign;
        s[k] = farbe;
        return s;
    }
    void ErwarteFelderUnveraendert() {
        for (int j = 0; j < 15; ++j)
            EXPECT_EQ(f().Picture2[j]->BackColor(), kFeldDesign[j]) << "swatch " << j;
    }
    // Every cell of this view escapes at step 0 (|c| > 30) and takes slot 0.
    void FernenAusschnittSetzen() {
        f().txtMinX->SetText("40");
        f().txtMaxX->SetText("41");
        f().txtMinY->SetText("40");
        f().txtMaxY->SetText("41");
    }
};

TEST_F(PaletteTest, YellowSwatchRightAfterStartColoursSlotZeroAndTheNextBuildUsesIt) {
    ASSERT_EQ(Gewaehlt(), 0);
    Klicken(f().Picture2[7]);
    ErwarteSlots(DesignMit(0, 0x00FFFF));
    EXPECT_EQ(Gewaehlt(), 0);
    // The slot shows its new colour at once.
    EXPECT_EQ(Pixel(*f().Picture1[0], 5, 5), AlsRgb(0x00FFFF));

    FernenAusschnittSetzen();
    Klicken(f().cmdFraktal);
    for (int x : {0, 200, 500, 700})
        for (int y : {0, 240, 470})
            EXPECT_EQ(Pixel(*f().picQuelm[0], x, y), AlsRgb(0x00FFFF)) << x << "," << y;
}

TEST_F(PaletteTest, SlotClickSelectsItsOptionButtonOnlyAndThenTheSwatchSetsTheCycleColour) {
    Klicken(f().Picture1[8]);
    EXPECT_EQ(Gewaehlt(), 8);
    EXPECT_FALSE(f().Option1[0]->Value());
    ErwarteSlots(kSlotDesign);  // a slot click changes no colour

    Klicken(f().Picture2[3]);
    ErwarteSlots(DesignMit(8, 0xFF0000));
    EXPECT_EQ(Gewaehlt(), 8);
    ErwarteFelderUnveraendert();
}

TEST_F(PaletteTest, EachSlotTakesTheSwatchColourAndNothingElseChanges) {
    Slotfarben erwartet = kSlotDesign;
    // Slots in a scrambled order, with swatches of every row.
    const int slotFarben[9] = {3, 8, 0, 5, 1, 7, 2, 6, 4};
    const int felder[9] = {14, 0, 1, 11, 2, 12, 7, 5, 10};
    for (int n = 0; n < 9; ++n) {
        const int k = slotFarben[n], j = felder[n];
        SCOPED_TRACE(testing::Message() << "slot " << k << ", swatch " << j);
        Klicken(f().Picture1[k]);
        ASSERT_EQ(Gewaehlt(), k);
        ErwarteSlots(erwartet);  // selecting changed no colour
        bild().var.IterN = 1234;
        Klicken(f().Picture2[j]);
        erwartet[k] = kFeldDesign[j];
        ErwarteSlots(erwartet);
        EXPECT_EQ(Gewaehlt(), k);  // a swatch click never changes the selection
        EXPECT_EQ(bild().var.IterN, 9);
        ErwarteFelderUnveraendert();
    }
}

TEST_F(PaletteTest, SeveralSwatchClicksRecolourTheSameSlotAndTheLastDecides) {
    Klicken(f().Picture1[5]);
    for (int j : {9, 0, 13}) Klicken(f().Picture2[j]);
    EXPECT_EQ(f().Picture1[5]->BackColor(), 0x8080FFu);
    // Its design orange is none of the swatches: no swatch click brings it back.
    for (int j = 0; j < 15; ++j) {
        Klicken(f().Picture2[j]);
        EXPECT_NE(f().Picture1[5]->BackColor(), 0x0080FFu) << "swatch " << j;
    }
}

TEST_F(PaletteTest, OptionButtonsFormOneGroupWithoutAHandlerOfTheirOwn) {
    // A click on the button itself (its round mark).
    const auto knopfKlick = [](QRadioButton* b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect mark = b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, mark.center());
    };
    knopfKlick(f().Option1[4]);
    EXPECT_EQ(Gewaehlt(), 4);
    ErwarteSlots(kSlotDesign);
    Klicken(f().Picture2[9]);
    EXPECT_EQ(f().Picture1[4]->BackColor(), 0x0000FFu);
    knopfKlick(f().Option1[8]);
    EXPECT_EQ(Gewaehlt(), 8);
}

TEST_F(PaletteTest, ColourChangeRepaintsNothingAndTheSameViewBuiltAgainShowsIt) {
    FernenAusschnittSetzen();
    Klicken(f().cmdFraktal);
    const QImage haupt = f().picQuelm[0]->Anzeige(), ueber = f().picQuelm[1]->Anzeige();
    EXPECT_EQ(Pixel(*f().picQuelm[0], 300, 200), AlsRgb(0xC0FFFF));

    Klicken(f().Picture2[1]);  // white into slot 0
    EXPECT_EQ(f().picQuelm[0]->Anzeige(), haupt);
    EXPECT_EQ(f().picQuelm[1]->Anzeige(), ueber);

    Klicken(f().cmdFraktal);
    EXPECT_EQ(Pixel(*f().picQuelm[0], 300, 200), AlsRgb(0xFFFFFF));
}

TEST_F(PaletteTest, SwatchClickBetweenTwoColumnsOfABuild) {
    FernenAusschnittSetzen();
    testhilfe::YieldSkript skript([&](int n) {
        if (n < 100) return true;
        Klicken(f().Picture2[7]);  // yellow into slot 0 before the 100th column
        return false;
    });
    Klicken(f().cmdFraktal);
    EXPECT_EQ(skript.Yields(), 100);
    EXPECT_EQ(bild().var.IterN, 0);  // every cell starts its own count again
    // 301 columns over 718 pixels: column 99 begins at pixel 236.
    const plat::Bildfeld& haupt = *f().picQuelm[0];
    for (int y : {10, 240, 460}) {
        EXPECT_EQ(Pixel(haupt, 100, y), AlsRgb(0xC0FFFF));
        EXPECT_EQ(Pixel(haupt, 233, y), AlsRgb(0xC0FFFF));
        EXPECT_EQ(Pixel(haupt, 238, y), AlsRgb(0x00FFFF));
        EXPECT_EQ(Pixel(haupt, 600, y), AlsRgb(0x00FFFF));
    }
}

}  // namespace
