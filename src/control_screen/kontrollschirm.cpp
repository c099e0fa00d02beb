/*
 * Wires the form's control-screen widgets to these handlers and carries them out: showing, hiding
 * and dragging the pane, redrawing its axes at the scale set by the factor in txtsk, showing the
 * pointer position, and stepping the orbit trace. The trace reads c from txtC[0] and txtC[1] and
 * the current z from txtC[2] and txtC[3], computes one step z*z + c, draws it and writes the new z
 * back. Repeated Command3 clicks therefore follow the orbit, and Command4 returns z to 0/0. SpurRe
 * and SpurIm hold the last step computed.
 */
#include "control_screen/kontrollschirm.h"

#include <cfloat>
#include <cmath>

#include "platform/einfach.h"
#include "platform/zahltext.h"

namespace {

void Schreiben(plat::Textfeld* t, double v) {
    t->SetText(QString::fromStdString(plat::ZahlText(v)));
}

constexpr plat::Farbe kRot = plat::Rgb(255, 0, 0);
constexpr plat::Farbe kBlau = plat::Rgb(0, 0, 255);

}  // namespace

// Every callback holds a raw this, so this object must outlive the form's widgets or their
// callbacks.
Kontrollschirm::Kontrollschirm(Form1& form) : f_(form) {
    f_.cmdKontroll->onClick = [this] { cmdKontroll_Click(); };
    f_.Picture3->onMouseDown = [this](int k, int u, float x, float y) { Picture3_MouseDown(k, u, x, y); };
    f_.Picture3->onMouseMove = [this](int k, int u, float x, float y) { Picture3_MouseMove(k, u, x, y); };
    // Both drop targets share one handler; each lambda captures its own index i by value.
    for (int i = 0; i < 2; ++i)
        f_.picQuelm[i]->onDragDrop = [this, i](QWidget* q, float x, float y) {
            picQuelm_DragDrop(i, q, x, y);
        };
    f_.Command5->onClick = [this] { KontrollschirmLoeschen(); };
    f_.cmdskplus->onClick = [this] { cmdskplus_Click(); };
    f_.Command6->onClick = [this] { Command6_Click(); };
    f_.txtsk->onChange = [this] { txtsk_Change(); };
    f_.Command3->onClick = [this] { Command3_Click(); };
    f_.Command4->onClick = [this] { Command4_Click(); };
}

// For example, a factor of 0 gives -3/0 = -inf, which is not finite, and a NaN fails
// std::isfinite; both are rejected.
bool Kontrollschirm::SkalaBrauchbar(double ecke) {
    const double betrag = std::fabs(ecke);
    return std::isfinite(ecke) && betrag >= FLT_MIN && betrag <= FLT_MAX;
}

// ---- The pane -----------------------------------------------------------------------------

void Kontrollschirm::cmdKontroll_Click() {
    // The pane's own Visible flag, whether or not the window is on the screen.
    f_.Picture3->setVisible(f_.Picture3->isHidden());
}

// The pane hides while it is dragged; the drop handler shows it again at the drop point.
void Kontrollschirm::Picture3_MouseDown(int, int, float, float) {
    f_.Picture3->BeginDrag();
    f_.Picture3->setVisible(false);
}

// A drop with no source does nothing.
void Kontrollschirm::picQuelm_DragDrop(int, QWidget* quelle, float x, float y) {
    if (!quelle) return;
    // Left and Top are in the units of the source's own container, the main picture.
    if (auto* behaelter = qobject_cast<plat::Bildfeld*>(quelle->parentWidget()))
        behaelter->SetzeKindOrt(quelle, x, y);
    quelle->setVisible(true);
}

void Kontrollschirm::KontrollschirmLoeschen() {
    plat::Bildfeld& schirm = *f_.Picture3;
    // The pane is cleared before the scale check, so a rejected factor still leaves it empty.
    schirm.Cls();
    const double links = -3 / f_.txtsk->Zahl();
    const double oben = 3 / f_.txtsk->Zahl();
    const double rechts = 3 / f_.txtsk->Zahl();
    const double unten = -3 / f_.txtsk->Zahl();
    // A factor of 0 (an empty text while it is retyped) or one at the ends of the single
    // range leaves the pane cleared, at its previous scale.
    if (!SkalaBrauchbar(links) || !SkalaBrauchbar(oben) || !SkalaBrauchbar(rechts) || !SkalaBrauchbar(unten))
        return;
    // With a factor of 1 the corners are -3..3 and the axes span the whole pane; with 3 they are
    // -1..1, so the view shows a third of the axes.
    schirm.Skala(links, oben, rechts, unten);
    schirm.Line(-3, 0, 3, 0);
    schirm.Line(0, -3, 0, 3);
    schirm.PSet(0, 0);
    schirm.SetCurrent(-3, 3);
    schirm.Print(" *");
}

void Kontrollschirm::cmdskplus_Click() {
    Schreiben(f_.txtsk, f_.txtsk->Zahl() + 1);
}

void Kontrollschirm::Command6_Click() {
    // The factor is lowered only while it is above 1; a value of 1.5 still becomes 0.5.
    if (f_.txtsk->Zahl() > 1) Schreiben(f_.txtsk, f_.txtsk->Zahl() - 1);
}

void Kontrollschirm::txtsk_Change() {
    KontrollschirmLoeschen();
}

void Kontrollschirm::Picture3_MouseMove(int, int, float x, float y) {
    f_.txtHilfe->SetText(QString::fromUtf8(
        "Kontrollbildschirm: Iteration für den gewählten Punkt (gelber Kreis) in der komplexen Ebene "
        "darstellen"));
    f_.Text2->SetText(
        QString::fromStdString(plat::ZahlTextEinfach(static_cast<float>(plat::Abrunden(x, 1)))));
    f_.Text3->SetText(
        QString::fromStdString(plat::ZahlTextEinfach(static_cast<float>(plat::Abrunden(y, 1)))));
}

// ---- The orbit trace ----------------------------------------------------------------------

void Kontrollschirm::Command3_Click() {
    // The step guards itself: an operation that fails ends it quietly, keeping what was done.
    Spurschritt();
}

bool Kontrollschirm::Spurschritt() {
    plat::Bildfeld& schirm = *f_.Picture3;
    const auto endlich = [](double v) { return std::isfinite(v); };

    // The real part follows the plain rule's order (x*x - y*y) + cRe, and each intermediate is
    // checked so that an overflow ends the step before anything is drawn.
    double x = f_.txtC[2]->Zahl(), y = f_.txtC[3]->Zahl();
    const double xx = x * x;
    if (!endlich(xx)) return false;
    const double yy = y * y;
    if (!endlich(yy)) return false;
    const double differenz = xx - yy;
    if (!endlich(differenz)) return false;
    const double re = differenz + f_.txtC[0]->Zahl();
    if (!endlich(re)) return false;
    // SpurRe is stored before the imaginary part is checked, so a failure below leaves SpurRe new
    // while SpurIm and the text fields keep the old step.
    SpurRe = re;

    x = f_.txtC[2]->Zahl();
    y = f_.txtC[3]->Zahl();
    const double doppelt = x + x;
    if (!endlich(doppelt)) return false;
    const double produkt = doppelt * y;
    if (!endlich(produkt)) return false;
    const double im = produkt + f_.txtC[1]->Zahl();
    if (!endlich(im)) return false;
    SpurIm = im;

    // Red, width 1: a line from the origin to the new z; then blue, width 2: a line from the old z
    // to the new z. If a value cannot be converted with plat::AlsEinfach, the step ends.
    schirm.SetDrawWidth(1);
    const auto neuX = plat::AlsEinfach(SpurRe), neuY = plat::AlsEinfach(SpurIm);
    if (!neuX || !neuY) return false;
    if (!schirm.Line(0, 0, *neuX, *neuY, kRot)) return false;

    schirm.SetDrawWidth(2);
    const auto altX = plat::AlsEinfach(f_.txtC[2]->Zahl()), altY = plat::AlsEinfach(f_.txtC[3]->Zahl());
    if (!altX || !altY) return false;
    if (!schirm.Line(*altX, *altY, *neuX, *neuY, kBlau)) return false;
    schirm.SetDrawWidth(1);

    // The rounded values are written back, so the next step starts from the three-place figures,
    // not from SpurRe and SpurIm.
    Schreiben(f_.txtC[2], plat::Abrunden(SpurRe, 3));
    Schreiben(f_.txtC[3], plat::Abrunden(SpurIm, 3));
    return true;
}

// Only z is reset; c in txtC[0] and txtC[1] is kept.
void Kontrollschirm::Command4_Click() {
    f_.txtC[2]->SetText("0");
    f_.txtC[3]->SetText("0");
}
