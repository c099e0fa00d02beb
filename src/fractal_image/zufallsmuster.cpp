// The random pattern ("Zufallsmuster"): every cell of the build grid over the view of the bound
// boxes, painted into the main picture in a palette colour drawn at random. No iteration, no
// yield, no abort poll, no progress line, no overview, no new scale.
#include <cmath>

#include "fractal_image/fraktalbild.h"
#include "fractal_image/zufall.h"
#include "platform/zahltext.h"

namespace fraktal {

Zufallsfolge& Programmfolge() {
    static Zufallsfolge folge;
    return folge;
}

int Farbslot(float r) {
    const float x = 8.0f * r;  // exact for a multiple of 2^-24
    const float unten = std::floor(x);
    const float rest = x - unten;
    int k = static_cast<int>(unten);
    if (rest > 0.5f || (rest == 0.5f && k % 2 != 0)) ++k;
    return k;
}

}  // namespace fraktal

void FraktalBild::Command1_Click() {
    var.MinX = f_.txtMinX->Zahl();
    var.MaxX = f_.txtMaxX->Zahl();
    var.MinY = f_.txtMinY->Zahl();
    var.MaxY = f_.txtMaxY->Zahl();
    var.Aufloesung = f_.txtAufloesung->Zahl();
    var.SchrittX = ((var.MaxX - var.MinX) * var.Aufloesung) / 900;
    var.SchrittY = ((var.MaxY - var.MinY) * var.Aufloesung) / 600;

    // The pattern never yields: a grid whose counters would not advance, or whose corners can't
    // be drawn, would freeze the window. Such a click paints nothing.
    if (!GitterTauglich(var.MinX, var.MaxX, var.MinY, var.MaxY, var.Aufloesung)) return;

    plat::Bildfeld& haupt = *f_.picQuelm[0];
    fraktal::Zufallsfolge& folge = fraktal::Programmfolge();
    haupt.Sammeln(true);
    const double endeX = var.MaxX, schrittX = var.SchrittX;
    for (var.PunktX = var.MinX; Weiter(var.PunktX, endeX, schrittX); var.PunktX += schrittX) {
        const double endeY = var.MaxY, schrittY = var.SchrittY;
        for (var.PunktY = var.MinY; Weiter(var.PunktY, endeY, schrittY); var.PunktY += schrittY) {
            const int k = fraktal::Farbslot(folge.Naechste());
            Zellkasten(haupt, f_.Picture1[k]->BackColor());
            // A counter that a step no longer moves ends its loop after this pass.
            if (!Rueckt(var.PunktY, schrittY)) break;
        }
        if (!Rueckt(var.PunktX, schrittX)) break;
    }
    haupt.Sammeln(false);
}
