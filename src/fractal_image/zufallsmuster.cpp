// The random pattern ("Zufallsmuster"): every cell of the build grid over the view of the bound
// boxes, painted into the main picture in a palette colour drawn at random. No iteration, no
// yield, no abort poll, no progress line, no overview, no new scale.
#include <cmath>

#include "escape_time/zufall.h"
#include "fractal_image/fraktalbild.h"
#include "platform/zahltext.h"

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
