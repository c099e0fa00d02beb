// The help line: what a mouse move over each control of the window writes into txtHilfe.
#include "testhilfe.h"

namespace {

using testhilfe::Bewegen;

const QString kWeissAnfang = QString::fromUtf8("Punkt weiß darstellen, wenn mehr als ");
const QString kWeissSchluss = QString::fromUtf8(" Iterationen nötig sind, um Divergenz zu erkennen");

class HilfezeileTest : public testhilfe::ProgrammTest {
  protected:
    void SetUp() override {
        ProgrammTest::SetUp();
        f().Picture3->setVisible(true);  // the control screen's controls are reachable
    }
    QString Hilfe() { return f().txtHilfe->Text(); }
    // A move over a point of a widget that lies on no child control.
    void Frei(QWidget* w, QPoint p) {
        ASSERT_EQ(w->childAt(p), nullptr);
        Bewegen(w, p);
    }
    void Mitte(QWidget* w) { Bewegen(w, w->rect().center()); }
};

TEST_F(HilfezeileTest, EachControlWritesItsTextWholeAtEveryMove) {
    struct Fall {
        QString name;
        QWidget* w;
        QString text;
    };
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    std::vector<Fall> faelle = {
        {"cmdFraktal", f().cmdFraktal, u("Bildaufbau mit den gewählten Parametern starten")},
        {"Command2", f().Command2, u("Bildaufbau abbrechen")},
        {"Command7", f().Command7, u("Bild löschen")},
        {"Command1", f().Command1, u("Zufallsmuster zeigen")},
        {"txtMinX", f().txtMinX, u("linke Grenze auf der reellen Achse")},
        {"txtMaxX", f().txtMaxX, u("rechte Grenze auf der reellen Achse")},
        {"txtMinY", f().txtMinY, u("untere Grenze auf der imaginären Achse")},
        {"txtMaxY", f().txtMaxY, u("obere Grenze auf der imaginären Achse")},
        {"txtStartx", f().txtStartx, u("Quelmgestalt per Definition: Startpunkt (0,0)")},
        {"txtStarty", f().txtStarty, u("Quelmgestalt per Definition: Startpunkt (0,0)")},
        {"txtAufloesung", f().txtAufloesung, u("Auflösung: 1x1 Pixel bis 5x5 Pixel")},
        {"txtIterationen", f().txtIterationen,
         u("Anzahl der Iterationen, bis zur Entscheidung ob die Werte divergieren")},
        {"txtDivergenz", f().txtDivergenz,
         u("Ab diesem Betrag der komplexen Zahl wird auf Divergenz geschlossen")},
        {"txtZykelsucher", f().txtZykelsucher,
         u("Konvergenz mit diesem Abstand von Wert und Folgewert deutet auf Zykel")},
        {"txtWeissab", f().txtWeissab,
         u("Punkt weiß darstellen, wenn mehr als 80 Iterationen nötig sind, um Divergenz zu erkennen")},
        {"Label1", f().Label1, u("Farbwahl für erkannte Zykel der Iteration")},
        {"txtsk", f().txtsk, u("Zoomfaktor für das Kontrollfenster")},
        {"Command3", f().Command3, u("einen weiteren Iterationsschritt ausführen")},
        {"Command4", f().Command4, u("Startpunkt (0, 0) setzen")},
        {"Command5", f().Command5, u("Fenster löschen")},
    };
    for (int k = 0; k < 9; ++k) {
        faelle.push_back(
            {QString("Picture1(%1)").arg(k), f().Picture1[k],
             u("Farben im Divergenzbereich: Farbwechsel: 1 Iteration mehr nötig, um Divergenz zu erkennen")});
        faelle.push_back({QString("Option1(%1)").arg(k), f().Option1[k],
                          u("Diese Farbe definieren (unten im Farbfeld anklicken)")});
    }
    // Every swatch, the black and the white one included: the number runs straight into the tail.
    for (int j = 0; j < 15; ++j)
        faelle.push_back({QString("Picture2(%1)").arg(j), f().Picture2[j],
                          u("Punkt weiß darstellen, wenn mehr als 80Farbauswahl")});
    const QString c = u("Koordinaten (Realteil, Imaginärteil) der untersuchen komplexen Zahl");
    const QString z = u("Koordinaten (Realteil, Imaginärteil) des zuletzt gesetzten Punktes");
    faelle.push_back({"txtC(0)", f().txtC[0], c});
    faelle.push_back({"txtC(1)", f().txtC[1], c});
    faelle.push_back({"txtC(2)", f().txtC[2], z});
    faelle.push_back({"txtC(3)", f().txtC[3], z});

    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name.toStdString());
        f().txtHilfe->SetText("vorher");
        Mitte(fall.w);
        EXPECT_EQ(Hilfe(), fall.text);
        // The same text written again, the line having been changed in between.
        f().txtHilfe->SetText("dazwischen");
        Mitte(fall.w);
        EXPECT_EQ(Hilfe(), fall.text);
    }
}

TEST_F(HilfezeileTest, FrameAndWindowAreas) {
    Frei(f().Frame2, {3, 3});
    EXPECT_EQ(Hilfe(), QString::fromUtf8("Parameter für die Darstellung"));
    Frei(f().Flaeche, {2, 2});
    EXPECT_EQ(Hilfe(), "");
    // From a palette field onto the free area of Frame1: the text stays.
    Mitte(f().Picture2[3]);
    const QString feld = Hilfe();
    Frei(f().Frame1, {4, 4});
    EXPECT_EQ(Hilfe(), feld);
    // From any control onto the window's free area: empty.
    Mitte(f().txtDivergenz);
    Frei(f().Flaeche, {f().Flaeche->width() - 3, f().Flaeche->height() - 2});
    EXPECT_EQ(Hilfe(), "");
}

TEST_F(HilfezeileTest, ControlsWithoutAHelpTextLeaveTheLineAsItIs) {
    struct Fall {
        const char* name;
        QWidget* w;
    };
    const Fall faelle[] = {
        {"Picture4", f().Picture4},
        {"hscAufloesung", f().hscAufloesung},
        {"Label9", f().Label9},
        {"chkZoom", f().chkZoom},
        {"Command8", f().Command8},
        {"txtZoom", f().txtZoom},
        {"Label8", f().Label8},
        {"Text4", f().Text4},
        {"txtMaus", f().txtMaus},
        {"txtHilfe", f().txtHilfe},
        {"Label5", f().Label5},
        {"hscIterationen", f().hscIterationen},
        {"hscDivergenz", f().hscDivergenz},
        {"hscZykelsucher", f().hscZykelsucher},
        {"hscWeissab", f().hscWeissab},
        {"Label3", f().Label3},
        {"Label4", f().Label4},
        {"Label6", f().Label6},
        {"Label7", f().Label7},
        {"Text2", f().Text2},
        {"Text3", f().Text3},
        {"cmdskplus", f().cmdskplus},
        {"Command6", f().Command6},
    };
    // Right after the start nothing has written the line yet.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Mitte(fall.w);
        EXPECT_EQ(Hilfe(), "Text1");
    }
    // After a control with a help text, the text stays: also inside Frame2, whose own area has one.
    Mitte(f().txtDivergenz);
    const QString vorher = Hilfe();
    ASSERT_NE(vorher, "Text1");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Mitte(fall.w);
        EXPECT_EQ(Hilfe(), vorher);
    }
    // Picture4's own area, around its controls.
    Frei(f().Picture4, {f().Picture4->width() - 3, 3});
    EXPECT_EQ(Hilfe(), vorher);
}

TEST_F(HilfezeileTest, TextTypedIntoTheHelpLineStaysUntilTheNextWrite) {
    Mitte(f().Command7);
    f().txtHilfe->clear();
    QTest::keyClicks(f().txtHilfe, "getippt");
    ASSERT_EQ(Hilfe(), "getippt");
    Mitte(f().txtHilfe);
    EXPECT_EQ(Hilfe(), "getippt");
    Mitte(f().hscDivergenz);
    EXPECT_EQ(Hilfe(), "getippt");
    Mitte(f().Command7);  // the control whose text was shown before the typing
    EXPECT_EQ(Hilfe(), QString::fromUtf8("Bild löschen"));
}

TEST_F(HilfezeileTest, WhiteFromTextsAreComposedAnewAtEachMove) {
    const QString feld = QString::fromUtf8("Farbauswahl");
    Mitte(f().Picture2[0]);
    EXPECT_EQ(Hilfe(), kWeissAnfang + "80" + feld);

    // A change while the pointer rests shows only at the next move.
    f().txtWeissab->SetText("1000");
    EXPECT_EQ(Hilfe(), kWeissAnfang + "80" + feld);
    Mitte(f().Picture2[0]);
    EXPECT_EQ(Hilfe(), kWeissAnfang + "1000" + feld);
    Mitte(f().txtWeissab);
    EXPECT_EQ(Hilfe(), kWeissAnfang + "1000" + kWeissSchluss);

    // The scroll bar's first step away from its design value writes five times the new value.
    f().hscWeissab->SetValue(81);
    ASSERT_EQ(f().txtWeissab->Text(), "405");
    Mitte(f().txtWeissab);
    EXPECT_EQ(Hilfe(), kWeissAnfang + "405" + kWeissSchluss);
    Mitte(f().Picture2[14]);
    EXPECT_EQ(Hilfe(), kWeissAnfang + "405" + feld);

    // Copied character for character, whatever the text holds.
    f().txtWeissab->SetText(" 7.50 x");
    Mitte(f().Picture2[1]);
    EXPECT_EQ(Hilfe(), kWeissAnfang + " 7.50 x" + feld);
}

}  // namespace
