// The palette editor: nine slots with their option buttons, fifteen colour swatches.
#include "fractal_image/fraktalbild.h"

void FraktalBild::Picture1_Click(int index) {
    f_.Option1[index]->SetValue(true);
}

void FraktalBild::Picture2_Click(int index) {
    // The build's step counter serves as the loop counter; it ends at 9.
    for (var.IterN = 0; var.IterN <= 8; ++var.IterN) {
        if (f_.Option1[var.IterN]->Value())
            f_.Picture1[var.IterN]->SetBackColor(f_.Picture2[index]->BackColor());
    }
}
