#include "view_navigation/ansicht.h"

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

void Ansicht::chkZoom_Click() {}
void Ansicht::picQuelm_MouseMove(int, int, int, float, float) {}
void Ansicht::picQuelm_MouseDown(int, int, int, float, float) {}
void Ansicht::cmdStart_Click() {}
void Ansicht::txtZoom_Change() {}
