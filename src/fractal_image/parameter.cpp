#include "fractal_image/fraktalbild.h"

void FraktalBild::hscAufloesung_Change() {}
void FraktalBild::hscDivergenz_Change() {}
void FraktalBild::hscIterationen_Change() {}
void FraktalBild::hscWeissab_Change() {}
void FraktalBild::hscZykelsucher_Change() {}
void FraktalBild::Label4_Click() {}
