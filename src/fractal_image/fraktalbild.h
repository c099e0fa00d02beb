#pragma once
// The fractal image: the window's start-up and axes, the image build with its parameters,
// the palette editor, the random pattern, the main-window commands and the help line.
#include <QString>
#include <cstdint>
#include <memory>

#include "window/form1.h"

namespace fraktal {
class SpaltenRechner;
}
struct Bauplan;

class FraktalBild {
  public:
    explicit FraktalBild(Form1& form);
    ~FraktalBild();
    FraktalBild(const FraktalBild&) = delete;
    FraktalBild& operator=(const FraktalBild&) = delete;

    // Window variables of the build and the random pattern (the loop counters and grid are
    // shared by both; a run started inside a build's yield overwrites them).
    struct Variablen {
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
        double Aufloesung = 0;
        double SchrittX = 0, SchrittY = 0;
        double PunktX = 0, PunktY = 0;
        double StartX = 0, StartY = 0;
        double Iterationen = 0;
        int IterN = 0;
        int BildNr = 0, BildNrMax = 0;
        double Abbruch = 0;
        int Kontrollgrenze = 0;
    } var;

    // The window's Load event.
    void Form_Load();
    // Clears the main picture, gives both pictures the start scale and draws the axes.
    void Achsenkreuz();
    // The image build ("Bild aufbauen", and the last step of a zoom click).
    void Bildaufbau();

    // Handlers.
    void Command2_Click();           // "abbrechen"
    void hscAufloesung_Change();     // also its Scroll
    void hscDivergenz_Change();      // also its Scroll
    void hscIterationen_Change();    // also its Scroll
    void hscWeissab_Change();        // also its Scroll
    void hscZykelsucher_Change();    // also its Scroll
    void Label4_Click();             // "Zykelsucher"
    void Picture1_Click(int index);  // palette slot
    void Picture2_Click(int index);  // colour swatch
    void Command1_Click();           // "Zufallsmuster"
    void cmdEnde_Click();            // "Programm beenden"
    void Command7_Click();           // "X"
    void Command8_Click();           // "i"

    // How many builds are running (nested inside each other's yields), and how many may.
    int LaufendeBuilds() const { return laufend_; }
    static constexpr int kHoechsteSchachtelung = 1000;

    // Counting loop of the build and the random pattern: a pass runs while the counter is not
    // beyond the end (counter <= end for a step of 0 or more, counter >= end for a negative one).
    static bool Weiter(double zaehler, double ende, double schritt) {
        return schritt >= 0 ? zaehler <= ende : zaehler >= ende;
    }
    // A step that leaves the counter unchanged (0, below its resolution, or not a number) would
    // never end its loop: such a loop ends after the pass at hand.
    static bool Rueckt(double zaehler, double schritt) { return zaehler + schritt != zaehler; }
    // Whether the view and cell size factor give a grid the build can walk and draw: finite
    // bounds within the single range of drawing coordinates, and steps that advance on both axes.
    static bool GitterTauglich(double minX, double maxX, double minY, double maxY, double aufloesung);

  private:
    // The cell box at (PunktX, PunktY) of SchrittX by SchrittY on a picture; false when the
    // corners can't be passed as drawing coordinates.
    bool Zellkasten(plat::Bildfeld& bild, plat::Farbe farbe);
    void HilfetexteVerbinden();
    void Hilfe(const QString& text);

    Form1& f_;
    int laufend_ = 0;
    std::unique_ptr<fraktal::SpaltenRechner> rechner_;
    std::unique_ptr<Bauplan> plan_;
};
