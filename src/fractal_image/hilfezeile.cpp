// The help line: a move over a control writes that control's help text into txtHilfe, a move
// over the window's own area empties it. Controls without a help text get no handler and keep
// the move to themselves, so the line keeps its text there.
#include "fractal_image/fraktalbild.h"

namespace {

// The help text for txtWeissab and the Picture2 swatches is built from three parts. This constant
// is the first part, the current text of txtWeissab is the middle, and each caller supplies the
// end. For example, with txtWeissab showing "50", a move over txtWeissab gives "Punkt weiß
// darstellen, wenn mehr als 50 Iterationen nötig sind, um Divergenz zu erkennen".
const QString kWeissAnfang = QStringLiteral("Punkt weiß darstellen, wenn mehr als ");
const QString kTextC = QStringLiteral("Koordinaten (Realteil, Imaginärteil) der untersuchen komplexen Zahl");
const QString kTextZ = QStringLiteral("Koordinaten (Realteil, Imaginärteil) des zuletzt gesetzten Punktes");

}  // namespace

void FraktalBild::HilfetexteVerbinden() {
    // The text is captured by value, so each handler keeps its own copy after this function
    // returns, even when the argument was a temporary literal.
    const auto fest = [this](QWidget* w, const QString& text) {
        plat::Ereignisse::Von(w).mouseMove = [this, text] { Hilfe(text); };
    };
    // The white-from texts take the text of txtWeissab as it stands at the move.
    const auto mitWeissab = [this](QWidget* w, const QString& schluss) {
        plat::Ereignisse::Von(w).mouseMove = [this, schluss] {
            Hilfe(kWeissAnfang + f_.txtWeissab->Text() + schluss);
        };
    };

    f_.onMouseMove = [this] { Hilfe(QString()); };

    fest(f_.cmdFraktal, QStringLiteral("Bildaufbau mit den gewählten Parametern starten"));
    fest(f_.Command2, QStringLiteral("Bildaufbau abbrechen"));
    fest(f_.Command7, QStringLiteral("Bild löschen"));
    fest(f_.Command1, QStringLiteral("Zufallsmuster zeigen"));
    fest(f_.txtMinX, QStringLiteral("linke Grenze auf der reellen Achse"));
    fest(f_.txtMaxX, QStringLiteral("rechte Grenze auf der reellen Achse"));
    fest(f_.txtMinY, QStringLiteral("untere Grenze auf der imaginären Achse"));
    fest(f_.txtMaxY, QStringLiteral("obere Grenze auf der imaginären Achse"));
    // Both start boxes share the same help text, so it is built once and passed to each.
    const QString start = QStringLiteral("Quelmgestalt per Definition: Startpunkt (0,0)");
    fest(f_.txtStartx, start);
    fest(f_.txtStarty, start);
    fest(f_.txtAufloesung, QStringLiteral("Auflösung: 1x1 Pixel bis 5x5 Pixel"));
    fest(f_.Frame2, QStringLiteral("Parameter für die Darstellung"));
    fest(f_.txtIterationen,
         QStringLiteral("Anzahl der Iterationen, bis zur Entscheidung ob die Werte divergieren"));
    fest(f_.txtDivergenz,
         QStringLiteral("Ab diesem Betrag der komplexen Zahl wird auf Divergenz geschlossen"));
    fest(f_.txtZykelsucher,
         QStringLiteral("Konvergenz mit diesem Abstand von Wert und Folgewert deutet auf Zykel"));
    mitWeissab(f_.txtWeissab, QStringLiteral(" Iterationen nötig sind, um Divergenz zu erkennen"));
    // Each slot in Picture1 gets the same help text, however many slots the array holds.
    for (plat::Bildfeld* slot : f_.Picture1)
        fest(
            slot,
            QStringLiteral(
                "Farben im Divergenzbereich: Farbwechsel: 1 Iteration mehr nötig, um Divergenz zu erkennen"));
    for (plat::Optionsknopf* knopf : f_.Option1)
        fest(knopf, QStringLiteral("Diese Farbe definieren (unten im Farbfeld anklicken)"));
    fest(f_.Label1, QStringLiteral("Farbwahl für erkannte Zykel der Iteration"));
    // The swatches go through mitWeissab rather than fest. Their line therefore also begins with
    // kWeissAnfang and the current txtWeissab value, and ends in "Farbauswahl".
    for (plat::Bildfeld* feld : f_.Picture2) mitWeissab(feld, QStringLiteral("Farbauswahl"));
    // Each handler captures its own index i. Boxes 0 and 1 show kTextC, and boxes 2 and 3 show
    // kTextZ. A box from index 4 on gets a handler that writes nothing, so the line keeps whatever
    // text it had before.
    for (int i = 0; i < static_cast<int>(f_.txtC.size()); ++i) {
        plat::Ereignisse::Von(f_.txtC[i]).mouseMove = [this, i] {
            if (i == 2 || i == 3)
                Hilfe(kTextZ);
            else if (i == 0 || i == 1)
                Hilfe(kTextC);
        };
    }
    fest(f_.txtsk, QStringLiteral("Zoomfaktor für das Kontrollfenster"));
    fest(f_.Command3, QStringLiteral("einen weiteren Iterationsschritt ausführen"));
    fest(f_.Command4, QStringLiteral("Startpunkt (0, 0) setzen"));
    fest(f_.Command5, QStringLiteral("Fenster löschen"));
}
