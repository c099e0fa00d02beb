// Handlers still to come.
#include "fractal_image/fraktalbild.h"

// Empty handlers for picture clicks, three commands and help-text linking; only cmdEnde_Click does
// anything, by calling f_.Beenden().
void FraktalBild::Picture1_Click(int) {}
void FraktalBild::Picture2_Click(int) {}
void FraktalBild::Command1_Click() {}
void FraktalBild::cmdEnde_Click() { f_.Beenden(); }
void FraktalBild::Command7_Click() {}
void FraktalBild::Command8_Click() {}
void FraktalBild::HilfetexteVerbinden() {}
