/*
 * Wires the window's controls to the image's handlers, owns the column engine and build plan, and
 * draws the start screens. Form_Load draws the hidden control screen, then Achsenkreuz prepares
 * the main picture and overview; Zellkasten boxes the cell at the current loop counters.
 */
#include "fractal_image/fraktalbild.h"

#include "escape_time/spaltenrechner.h"
#include "fractal_image/bauplan.h"
#include "platform/einfach.h"

// Passing no thread count makes the engine take the number of hardware threads.
FraktalBild::FraktalBild(Form1& form)
    : f_(form), rechner_(std::make_unique<fraktal::SpaltenRechner>()), plan_(std::make_unique<Bauplan>()) {
    f_.cmdFraktal->onClick = [this] { Bildaufbau(); };
    f_.Command2->onClick = [this] { Command2_Click(); };
    // The chained assignment gives Change and Scroll the same handler.
    f_.hscAufloesung->onChange = f_.hscAufloesung->onScroll = [this] { hscAufloesung_Change(); };
    f_.hscDivergenz->onChange = f_.hscDivergenz->onScroll = [this] { hscDivergenz_Change(); };
    f_.hscIterationen->onChange = f_.hscIterationen->onScroll = [this] { hscIterationen_Change(); };
    f_.hscWeissab->onChange = f_.hscWeissab->onScroll = [this] { hscWeissab_Change(); };
    f_.hscZykelsucher->onChange = f_.hscZykelsucher->onScroll = [this] { hscZykelsucher_Change(); };
    plat::Ereignisse::Von(f_.Label4).click = [this] { Label4_Click(); };
    // Each index is captured by value, so every slot reports its own.
    for (int i = 0; i < 9; ++i) f_.Picture1[i]->onClick = [this, i] { Picture1_Click(i); };
    for (int j = 0; j < 15; ++j) f_.Picture2[j]->onClick = [this, j] { Picture2_Click(j); };
    f_.Command1->onClick = [this] { Command1_Click(); };
    f_.cmdEnde->onClick = [this] { cmdEnde_Click(); };
    f_.Command7->onClick = [this] { Command7_Click(); };
    f_.Command8->onClick = [this] { Command8_Click(); };
    HilfetexteVerbinden();
}

FraktalBild::~FraktalBild() = default;

void FraktalBild::Form_Load() {
    var.Kontrollgrenze = 3;
    var.Abbruch = 0;

    // First drawing of the (hidden) control screen at the scale of its half extent.
    plat::Bildfeld& schirm = *f_.Picture3;
    // The scale runs left -3, top 3, right 3, bottom -3, matching the fixed coordinates drawn
    // below.
    const double k = var.Kontrollgrenze;
    schirm.Skala(-k, k, k, -k);
    schirm.Line(-3, 0, 3, 0);
    schirm.Line(0, -3, 0, 3);
    schirm.PSet(0, 0);
    schirm.SetCurrent(-3, 3);
    schirm.Print(" *");

    Achsenkreuz();
    // Yields to the event loop once; its result is not used here.
    f_.DoEvents();
}

void FraktalBild::Achsenkreuz() {
    plat::Bildfeld& haupt = *f_.picQuelm[0];
    haupt.Cls();
    // Both pictures get the same start scale, but only the main picture is cleared and gets axes.
    haupt.Skala(-3, 1.5, 1.5, -1.5);
    f_.picQuelm[1]->Skala(-3, 1.5, 1.5, -1.5);
    constexpr plat::Farbe kDunkelblau = 0x800000;
    haupt.Line(-3, 0, 1.5, 0, kDunkelblau);
    haupt.Line(0, -1.5, 0, 1.5, kDunkelblau);
}

void FraktalBild::Hilfe(const QString& text) {
    f_.txtHilfe->SetText(text);
}

bool FraktalBild::Zellkasten(plat::Bildfeld& bild, plat::Farbe farbe) {
    // The far corners are summed in double and only then narrowed, so each coordinate is rounded
    // once.
    const double x2 = var.PunktX + var.SchrittX, y2 = var.PunktY + var.SchrittY;
    return bild.Box(plat::Einfach(var.PunktX), plat::Einfach(var.PunktY), plat::Einfach(x2),
                    plat::Einfach(y2), farbe);
}
