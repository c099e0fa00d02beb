#pragma once
// View navigation: the zoom window and mouse read-out, the zoom click and the point choice,
// the return to the start interval and the square of the zoom factor.
#include <functional>
#include <optional>
#include <string>

#include "window/form1.h"

class Ansicht {
  public:
    // The two procedures of the fractal image that navigation runs.
    struct Bildfunktionen {
        std::function<void()> Bildaufbau;
        std::function<void()> Achsenkreuz;
    };
    Ansicht(Form1& form, Bildfunktionen bild);

    // Shows the zoom rectangle while the check box is set, hides it while it is clear.
    void chkZoom_Click();
    // Main picture (index 0): help text, mouse read-out, the zoom rectangle follows the pointer.
    // Overview (index 1): help text only.
    void picQuelm_MouseMove(int index, int knopf, int umschalt, float x, float y);
    // Main picture only: a right click chooses the point c, a left click while the zoom
    // rectangle shows zooms into it.
    void picQuelm_MouseDown(int index, int knopf, int umschalt, float x, float y);
    // "Startintervall": axes, bounds, zoom factor and bound lines of the start interval.
    void cmdStart_Click();
    // Keeps the square of the zoom factor in Text4.
    void txtZoom_Change();

    // Window variables of the navigation.
    double MausX = 0, MausY = 0;
    double BreiteX = 0, HoeheY = 0;

  private:
    // The texts of a new view, in the order they are written.
    struct NeueGrenzen {
        std::string minX, maxX, maxY, minY;
    };

    void Punktwahl(float x, float y);
    void Zoomklick(float x, float y);
    // The new view of a zoom click at (x, y) from BreiteX and HoeheY, or nothing when it can't be
    // shown: a bound that is not a number or lies beyond the single-precision range of drawing,
    // no width or no height left after the rounding, or a zoom factor that can't be tripled.
    std::optional<NeueGrenzen> Ausschnitt(float x, float y) const;
    // Places the overview's bound lines on a view; each bound is asked for anew for each end.
    void Grenzlinien(const std::function<double()>& links, const std::function<double()>& rechts,
                     const std::function<double()>& unten, const std::function<double()>& oben);

    Form1& f_;
    Bildfunktionen bild_;
};
