#pragma once
// The program: the window with its three parts wired to its controls, after its Load event.
#include "control_screen/kontrollschirm.h"
#include "fractal_image/fraktalbild.h"
#include "view_navigation/ansicht.h"
#include "window/form1.h"

struct Quelmwarte {
    Form1 form;
    FraktalBild bild{form};
    Ansicht ansicht{form, {[this] { bild.Bildaufbau(); }, [this] { bild.Achsenkreuz(); }}};
    Kontrollschirm schirm{form};

    Quelmwarte() { bild.Form_Load(); }
};
