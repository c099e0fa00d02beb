#include "control_screen/kontrollschirm.h"

Kontrollschirm::Kontrollschirm(Form1& form) : f_(form) {
    f_.cmdKontroll->onClick = [this] { cmdKontroll_Click(); };
    f_.Picture3->onMouseDown = [this](int k, int u, float x, float y) { Picture3_MouseDown(k, u, x, y); };
    f_.Picture3->onMouseMove = [this](int k, int u, float x, float y) { Picture3_MouseMove(k, u, x, y); };
    for (int i = 0; i < 2; ++i)
        f_.picQuelm[i]->onDragDrop = [this, i](QWidget* q, float x, float y) {
            picQuelm_DragDrop(i, q, x, y);
        };
    f_.Command5->onClick = [this] { KontrollschirmLoeschen(); };
    f_.cmdskplus->onClick = [this] { cmdskplus_Click(); };
    f_.Command6->onClick = [this] { Command6_Click(); };
    f_.txtsk->onChange = [this] { txtsk_Change(); };
    f_.Command3->onClick = [this] { Command3_Click(); };
    f_.Command4->onClick = [this] { Command4_Click(); };
}

void Kontrollschirm::cmdKontroll_Click() {}
void Kontrollschirm::Picture3_MouseDown(int, int, float, float) {}
void Kontrollschirm::Picture3_MouseMove(int, int, float, float) {}
void Kontrollschirm::picQuelm_DragDrop(int, QWidget*, float, float) {}
void Kontrollschirm::KontrollschirmLoeschen() {}
void Kontrollschirm::cmdskplus_Click() {}
void Kontrollschirm::Command6_Click() {}
void Kontrollschirm::txtsk_Change() {
    KontrollschirmLoeschen();
}
void Kontrollschirm::Command3_Click() {}
void Kontrollschirm::Command4_Click() {}
