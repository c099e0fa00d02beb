#pragma once
// The window and its definition: every control with its container, place, size, text,
// colours, font and settings. The handlers live with the parts of the program that own them.
#include <QMainWindow>
#include <array>

#include "platform/bildfeld.h"
#include "platform/steuerelemente.h"

class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    Form1();
    ~Form1() override;

    // Menu bar.
    plat::Menueeintrag* cmdEnde;
    plat::Menueeintrag* cmdStart;
    plat::Menueeintrag* cmdKontroll;

    // Along the top edge.
    plat::Knopf* cmdFraktal;
    plat::Knopf* Command2;
    plat::Bildfeld* Picture4;
    plat::Textfeld* txtAufloesung;
    QLabel* Label9;
    plat::Rollbalken* hscAufloesung;
    plat::Kontrollkasten* chkZoom;
    plat::Knopf* Command7;

    // The main picture and the overview window, with what lies in them.
    std::array<plat::Bildfeld*, 2> picQuelm;
    plat::Bildfeld* Picture3;
    plat::Linie* Line1;
    plat::Form* Shape1;
    plat::Form* shpAusschnitt;
    plat::Linie* lineXlinks;
    plat::Linie* lineXrechts;
    plat::Linie* lineYunten;
    plat::Linie* lineYoben;

    // Bounds, read-out, zoom factor.
    plat::Textfeld* txtMaxY;
    plat::Textfeld* txtMinY;
    plat::Textfeld* txtMinX;
    plat::Textfeld* txtMaxX;
    plat::Textfeld* txtMaus;
    QLabel* Label8;
    plat::Textfeld* txtZoom;
    plat::Textfeld* Text4;

    // Parameter frame.
    QFrame* Frame2;
    plat::Textfeld* txtIterationen;
    plat::Rollbalken* hscIterationen;
    QLabel* Label3;
    plat::Textfeld* txtDivergenz;
    plat::Rollbalken* hscDivergenz;
    QLabel* Label6;
    plat::Textfeld* txtZykelsucher;
    plat::Rollbalken* hscZykelsucher;
    QLabel* Label4;
    plat::Textfeld* txtWeissab;
    plat::Rollbalken* hscWeissab;
    QLabel* Label7;

    // Palette frame.
    QFrame* Frame1;
    std::array<plat::Optionsknopf*, 9> Option1;
    std::array<plat::Bildfeld*, 9> Picture1;
    QLabel* Label1;
    std::array<plat::Bildfeld*, 15> Picture2;

    // Bottom right and the help line.
    plat::Knopf* Command1;
    QLabel* Label5;
    plat::Textfeld* txtStartx;
    plat::Textfeld* txtStarty;
    plat::Knopf* Command8;
    plat::Textfeld* txtHilfe;

    // The control screen's controls.
    std::array<plat::Textfeld*, 4> txtC;
    plat::Knopf* Command4;
    plat::Knopf* Command5;
    plat::Knopf* cmdskplus;
    plat::Textfeld* Text2;
    plat::Textfeld* Text3;
    plat::Textfeld* txtsk;
    plat::Knopf* Command6;
    plat::Knopf* Command3;

    // The window's own area (outside every control).
    QWidget* Flaeche;
    plat::Handler onMouseMove;

    // Ends the program: the window goes and takes no further input, and the event loop ends
    // as soon as the running handlers have returned (a running build stops at its next yield).
    void Beenden();
    bool Beendet() const { return beendet_; }
    // Yields to the event loop; answers false once the program is ending.
    bool DoEvents();
    // Centres the window on the screen.
    void Zentrieren();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    bool beendet_ = false;
};
