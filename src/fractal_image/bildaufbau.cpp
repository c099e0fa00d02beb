#include "fractal_image/fraktalbild.h"

void FraktalBild::Bildaufbau() {}
void FraktalBild::Command2_Click() {}
