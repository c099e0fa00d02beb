#include "view_navigation/ansicht.h"

#include <cmath>
#include <limits>

#include "platform/einfach.h"
#include "platform/zahltext.h"

namespace {

const QString kHilfeHauptbild =
    QString::fromUtf8("Mausklick links wählt Zoomfenster, Mausklick rechts wählt Punkt (gelber Kreis)");
const QString kHilfeUeberblick = QString::fromUtf8("Überblicksfenster, zeigt den gewählten Ausschnitt");

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// A value as a single-precision place, or nothing when it is not a number or lies beyond the
// single-precision range.
std::optional<float> Platzierbar(double v) {
    if (!plat::ImEinfachenBereich(v)) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace

Ansicht::Ansicht(Form1& form, Bildfunktionen bild) : f_(form), bild_(std::move(bild)) {
    f_.chkZoom->onClick = [this] { chkZoom_Click(); };
    for (int i = 0; i < 2; ++i) {
        f_.picQuelm[i]->onMouseMove = [this, i](int k, int u, float x, float y) {
            picQuelm_MouseMove(i, k, u, x, y);
        };
        f_.picQuelm[i]->onMouseDown = [this, i](int k, int u, float x, float y) {
            picQuelm_MouseDown(i, k, u, x, y);
        };
    }
    f_.cmdStart->onClick = [this] { cmdStart_Click(); };
    f_.txtZoom->onChange = [this] { txtZoom_Change(); };
}

void Ansicht::chkZoom_Click() {
    f_.shpAusschnitt->SetVisible(f_.chkZoom->Value() != 0);
}

void Ansicht::picQuelm_MouseMove(int index, int, int, float x, float y) {
    if (index == 0) {
        f_.txtHilfe->SetText(kHilfeHauptbild);
        MausX = plat::Abrunden(x, 6);
        MausY = plat::Abrunden(y, 6);
        f_.txtMaus->SetText(Text("x = " + plat::ZahlText(plat::Abrunden(MausX, 4)) +
                                 "    y = " + plat::ZahlText(plat::Abrunden(MausY, 4))));
        // The rectangle follows the pointer whether it shows or not.
        f_.shpAusschnitt->SetTop(y);
        f_.shpAusschnitt->SetLeft(x);
    }
    if (index == 1) f_.txtHilfe->SetText(kHilfeUeberblick);
}

void Ansicht::picQuelm_MouseDown(int index, int knopf, int, float x, float y) {
    if (index != 0) return;
    if (knopf == 2)
        Punktwahl(x, y);
    else if (knopf == 1 && f_.shpAusschnitt->Visible())
        Zoomklick(x, y);
}

void Ansicht::Punktwahl(float x, float y) {
    // The point c, rounded down to 3 decimals from the position itself (product, rounding and
    // quotient in double precision) and held in single precision. The quotient of a single-precision
    // position never leaves the single-precision range.
    f_.txtC[0]->SetText(Text(plat::ZahlTextEinfach(static_cast<float>(std::floor(double{x} * 1000) / 1000))));
    f_.txtC[1]->SetText(Text(plat::ZahlTextEinfach(static_cast<float>(std::floor(double{y} * 1000) / 1000))));
    // The circle's corner lies 0.05 start-interval units, shrunk by the zoom factor, above and left of
    // the click. With a zoom factor of 0, or one so small that the offset can't be placed, the circle
    // stays where it is.
    if (const auto oben = Platzierbar(double{y} + 0.05 / f_.txtZoom->Zahl())) f_.Shape1->SetTop(*oben);
    if (const auto links = Platzierbar(double{x} - 0.05 / f_.txtZoom->Zahl())) f_.Shape1->SetLeft(*links);
}

std::optional<Ansicht::NeueGrenzen> Ansicht::Ausschnitt(float x, float y) const {
    const double werte[4] = {plat::Abrunden(x, 6), plat::Abrunden(double{x} + BreiteX / 3, 6),
                             plat::Abrunden(y, 6), plat::Abrunden(double{y} - HoeheY / 3, 6)};
    NeueGrenzen neu;
    std::string* texte[4] = {&neu.minX, &neu.maxX, &neu.maxY, &neu.minY};
    double gelesen[4];
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(werte[i])) return std::nullopt;
        *texte[i] = plat::ZahlText(werte[i]);
        // The view is what the texts say: two bounds can meet there even where the values differ.
        gelesen[i] = plat::TextZahl(*texte[i]);
        if (!Platzierbar(gelesen[i])) return std::nullopt;
    }
    if (gelesen[0] == gelesen[1] || gelesen[2] == gelesen[3]) return std::nullopt;
    if (!std::isfinite(f_.txtZoom->Zahl() * 3)) return std::nullopt;
    return neu;
}

void Ansicht::Zoomklick(float x, float y) {
    BreiteX = f_.txtMaxX->Zahl() - f_.txtMinX->Zahl();
    HoeheY = f_.txtMaxY->Zahl() - f_.txtMinY->Zahl();
    // A view that can't be shown is refused: nothing is written and the current view stays, with the
    // zoom rectangle showing for another try.
    const auto neu = Ausschnitt(x, y);
    if (!neu) return;
    f_.txtMinX->SetText(Text(neu->minX));
    f_.txtMaxX->SetText(Text(neu->maxX));
    f_.txtMaxY->SetText(Text(neu->maxY));
    f_.txtMinY->SetText(Text(neu->minY));

    plat::Bildfeld& haupt = *f_.picQuelm[0];
    haupt.Cls();
    haupt.Skala(f_.txtMinX->Zahl(), f_.txtMaxY->Zahl(), f_.txtMaxX->Zahl(), f_.txtMinY->Zahl());

    f_.txtZoom->SetText(Text(plat::ZahlText(f_.txtZoom->Zahl() * 3)));
    Grenzlinien([this] { return f_.txtMinX->Zahl(); }, [this] { return f_.txtMaxX->Zahl(); },
                [this] { return f_.txtMinY->Zahl(); }, [this] { return f_.txtMaxY->Zahl(); });
    f_.shpAusschnitt->SetVisible(false);
    f_.chkZoom->SetValue(0);
    bild_.Bildaufbau();
}

void Ansicht::Grenzlinien(const std::function<double()>& links, const std::function<double()>& rechts,
                          const std::function<double()>& unten, const std::function<double()>& oben) {
    // An end whose value can't be placed in single precision stays where it is.
    auto setze = [](plat::Linie* linie, void (plat::Linie::*ende)(float),
                    const std::function<double()>& wert) {
        if (const auto v = Platzierbar(wert())) (linie->*ende)(*v);
    };
    setze(f_.lineXlinks, &plat::Linie::SetX1, links);
    setze(f_.lineXlinks, &plat::Linie::SetX2, links);
    setze(f_.lineXrechts, &plat::Linie::SetX1, rechts);
    setze(f_.lineXrechts, &plat::Linie::SetX2, rechts);
    setze(f_.lineYunten, &plat::Linie::SetY1, unten);
    setze(f_.lineYunten, &plat::Linie::SetY2, unten);
    setze(f_.lineYoben, &plat::Linie::SetY1, oben);
    setze(f_.lineYoben, &plat::Linie::SetY2, oben);
}

void Ansicht::cmdStart_Click() {
    bild_.Achsenkreuz();
    f_.txtMinX->SetText("-3");
    f_.txtMaxX->SetText("1.5");
    f_.txtMinY->SetText("-1.5");
    f_.txtMaxY->SetText("1.5");
    f_.txtZoom->SetText("1");
    Grenzlinien([] { return -3.0; }, [] { return 1.5; }, [] { return -1.5; }, [] { return 1.5; });
}

void Ansicht::txtZoom_Change() {
    // A factor beyond about 1.34E+154 in magnitude has a square beyond the double range: Text4 then
    // shows the number text of infinity.
    const double erste = f_.txtZoom->Zahl();
    const double zweite = f_.txtZoom->Zahl();
    f_.Text4->SetText(Text(plat::ZahlText(erste * zweite)));
}
