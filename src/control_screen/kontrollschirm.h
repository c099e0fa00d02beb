#pragma once
// The control screen: a pane over the main picture with its own scale, moved by drag and
// drop, that traces the orbit of the chosen point step by step.
#include <optional>

#include "window/form1.h"

class Kontrollschirm {
  public:
    explicit Kontrollschirm(Form1& form);

    void cmdKontroll_Click();
    void Picture3_MouseDown(int knopf, int umschalt, float x, float y);
    void Picture3_MouseMove(int knopf, int umschalt, float x, float y);
    void picQuelm_DragDrop(int index, QWidget* quelle, float x, float y);
    void KontrollschirmLoeschen();
    void cmdskplus_Click();
    void Command6_Click();
    void txtsk_Change();
    void Command3_Click();  // "Spur"
    void Command4_Click();  // "0/0"

    // Window variables of the orbit trace.
    double SpurRe = 0, SpurIm = 0;

    // Whether a corner coordinate 3/k of the pane's scale is usable: finite, within the
    // single-precision range and not so small that the pane would span next to no width.
    static bool SkalaBrauchbar(double ecke);

  private:
    // One orbit step; answers false where an operation fails and the step ends there.
    bool Spurschritt();

    Form1& f_;
};
