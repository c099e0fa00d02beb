#pragma once
// View navigation: the zoom window and mouse read-out, the zoom click and the point choice,
// the return to the start interval and the square of the zoom factor.
#include <functional>

#include "fractal_image/form1.h"

class Ansicht {
  public:
    // The two procedures of the fractal image that navigation runs.
    struct Bildfunktionen {
        std::function<void()> Bildaufbau;
        std::function<void()> Achsenkreuz;
    };
    Ansicht(Form1& form, Bildfunktionen bild);

    void chkZoom_Click();
    void picQuelm_MouseMove(int index, int knopf, int umschalt, float x, float y);
    void picQuelm_MouseDown(int index, int knopf, int umschalt, float x, float y);
    void cmdStart_Click();
    void txtZoom_Change();

    // Window variables of the navigation.
    double MausX = 0, MausY = 0;
    double BreiteX = 0, HoeheY = 0;

  private:
    Form1& f_;
    Bildfunktionen bild_;
};
