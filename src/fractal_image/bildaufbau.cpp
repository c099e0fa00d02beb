// The image build: paints the view of the bound boxes column by column, yielding to the event
// loop at the head of every column; and the abort toggle.
#include <bit>
#include <cmath>
#include <cstdint>

#include "escape_time/spaltenrechner.h"
#include "fractal_image/bauplan.h"
#include "fractal_image/fraktalbild.h"
#include "platform/einfach.h"
#include "platform/zahltext.h"

bool FraktalBild::GitterTauglich(double minX, double maxX, double minY, double maxY, double aufloesung) {
    if (!plat::ImEinfachenBereich(minX) || !plat::ImEinfachenBereich(maxX) ||
        !plat::ImEinfachenBereich(minY) || !plat::ImEinfachenBereich(maxY))
        return false;
    if (!std::isfinite(aufloesung) || aufloesung <= 0) return false;
    const double sx = ((maxX - minX) * aufloesung) / 900, sy = ((maxY - minY) * aufloesung) / 600;
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    // Equal bounds, or a step too small to move the counter: the grid would never advance.
    return Rueckt(minX, sx) && Rueckt(minY, sy);
}

void FraktalBild::Bildaufbau() {
    if (f_.Beendet()) return;
    // Builds started inside the yields of builds nest on the stack; beyond this depth (far more
    // than clicks by hand reach) a further one is refused rather than let the stack run out.
    if (laufend_ >= kHoechsteSchachtelung) return;
    plat::Bildfeld& haupt = *f_.picQuelm[0];

    // A view that can't be laid out as a grid is refused: nothing changes.
    const double minX = f_.txtMinX->Zahl(), maxX = f_.txtMaxX->Zahl(), minY = f_.txtMinY->Zahl(),
                 maxY = f_.txtMaxY->Zahl();
    const double aufloesung = f_.txtAufloesung->Zahl();
    if (!GitterTauglich(minX, maxX, minY, maxY, aufloesung)) return;

    ++laufend_;
    struct Zaehler {
        int& n;
        ~Zaehler() { --n; }
    } zaehler{laufend_};

    // The picture reaches the screen at the display's pace while the build runs, and whole when it ends.
    const plat::Bildfeld::Takt takt{&haupt, f_.picQuelm[1]};
    haupt.RemovePicture();
    haupt.Skala(minX, maxY, maxX, minY);
    var.StartX = f_.txtStartx->Zahl();
    var.StartY = f_.txtStarty->Zahl();
    var.Iterationen = f_.txtIterationen->Zahl();
    var.MinX = minX;
    var.MaxX = maxX;
    var.MinY = minY;
    var.MaxY = maxY;
    var.Aufloesung = aufloesung;
    var.SchrittX = ((var.MaxX - var.MinX) * var.Aufloesung) / 900;
    var.SchrittY = ((var.MaxY - var.MinY) * var.Aufloesung) / 600;

    // The column loop keeps its own end and step for the whole run.
    const double ende = var.MaxX, schritt = var.SchrittX;
    for (var.PunktX = var.MinX; Weiter(var.PunktX, ende, schritt);) {
        if (!f_.DoEvents()) return;  // the program is ending
        if (var.Abbruch == 1) {
            var.Abbruch = 0;
            return;
        }
        f_.Line1->SetX1(plat::Einfach(var.PunktX));
        f_.Line1->SetX2(plat::Einfach(var.PunktX));

        // Inputs taken anew change only in the yield, so one reading serves the whole column.
        const double radius = f_.txtDivergenz->Zahl();
        const double weissAb = f_.txtWeissab->Zahl();
        const double zykel = f_.txtZykelsucher->Zahl();
        var.BildNrMax = f_.txtZoom->Text() == QLatin1String("1") ? 1 : 0;
        fraktal::Farbtafel tafel;
        for (int k = 0; k < 8; ++k) tafel.band[k] = f_.Picture1[k]->BackColor();
        tafel.zykel = f_.Picture1[8]->BackColor();
        tafel.schwarz = f_.Picture2[0]->BackColor();
        tafel.weiss = f_.Picture2[1]->BackColor();

        // The cells of the column, from the window variables as they stand now (a run inside the
        // yield may have changed them).
        Bauplan& plan = *plan_;
        plan.Zellen(var.MinY, var.MaxY, var.SchrittY);
        const fraktal::Spalte spalte{var.PunktX, var.MinY,   var.MaxY,        var.SchrittY,
                                     var.StartX, var.StartY, var.Iterationen, radius};
        const std::vector<fraktal::Ergebnis>& erg = rechner_->Rechne(spalte);

        // Announce the columns this run expects next: its own loop continued, inputs unchanged.
        plan.naechste.clear();
        fraktal::Spalte s = spalte;
        for (std::size_t i = 0; i < fraktal::kVorausSpalten && Rueckt(s.punktX, schritt); ++i) {
            s.punktX += schritt;
            if (!Weiter(s.punktX, ende, schritt)) break;
            plan.naechste.push_back(s);
        }
        rechner_->Vorausrechnen(plan.naechste);

        // The cell boxes of the column: from PunktX to PunktX + SchrittX and from each cell's
        // PunktY to PunktY + SchrittY, into the main picture and, while the zoom factor text
        // reads "1", into the overview.
        const std::size_t n = plan.zeilen.Anzahl();
        for (std::size_t i = 0; i < n; ++i)
            plan.farben[i] = fraktal::ZellFarbe(erg[i], weissAb, zykel, tafel);
        if (n > 0) {
            var.IterN = erg[n - 1].schritt;
            var.BildNr = var.BildNrMax + 1;
        }
        var.PunktY = plan.ende;
        const float links = plat::Einfach(var.PunktX), rechts = plat::Einfach(var.PunktX + var.SchrittX);
        for (int bild = 0; bild <= var.BildNrMax; ++bild)
            f_.picQuelm[bild]->Spalte(links, rechts, plan.zeilen, plan.farben.data());

        if (!Rueckt(var.PunktX, schritt)) break;
        var.PunktX += schritt;
    }
}

void FraktalBild::Command2_Click() {
    if (var.Abbruch == 1)
        var.Abbruch = 0;
    else if (var.Abbruch == 0)
        var.Abbruch = 1;
}

void Bauplan::Zellen(double minY_, double maxY_, double schrittY_) {
    const auto gleich = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (ausgelegt && gleich(minY, minY_) && gleich(maxY, maxY_) && gleich(schrittY, schrittY_)) return;
    const fraktal::Zellen z = fraktal::ZellenDerSpalte(minY_, maxY_, schrittY_);
    const std::size_t anzahl = z.y.size();
    std::vector<float> unten(anzahl), oben(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
        unten[i] = plat::Einfach(z.y[i]);
        oben[i] = plat::Einfach(z.y[i] + schrittY_);
    }
    zeilen = plat::Zeilenplan(std::move(unten), std::move(oben));
    farben.resize(anzahl);
    ende = z.ende;
    minY = minY_;
    maxY = maxY_;
    schrittY = schrittY_;
    ausgelegt = true;
}
