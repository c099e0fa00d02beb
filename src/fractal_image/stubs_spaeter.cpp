// Handlers still to come.
#include "fractal_image/fraktalbild.h"

void FraktalBild::Bildaufbau() {}
void FraktalBild::Command2_Click() {}
void FraktalBild::hscAufloesung_Change() {}
void FraktalBild::hscDivergenz_Change() {}
void FraktalBild::hscIterationen_Change() {}
void FraktalBild::hscWeissab_Change() {}
void FraktalBild::hscZykelsucher_Change() {}
void FraktalBild::Label4_Click() {}
void FraktalBild::Picture1_Click(int) {}
void FraktalBild::Picture2_Click(int) {}
void FraktalBild::Command1_Click() {}
void FraktalBild::cmdEnde_Click() {
    f_.Beenden();
}
void FraktalBild::Command7_Click() {}
void FraktalBild::Command8_Click() {}
void FraktalBild::HilfetexteVerbinden() {}
