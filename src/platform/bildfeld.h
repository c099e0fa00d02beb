#pragma once
// Picture box: a control with a drawn layer that persists (it survives hiding and covering),
// a background colour and an optional background picture beneath it, a user scale over its
// inner area, and line and shape controls that lie over the drawing.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/farben.h"

namespace plat {

class Bildfeld;

// Mouse event of a picture: button (1 left, 2 right, 4 middle), shift state, X and Y in the
// picture's user units.
using MausHandler = std::function<void(int knopf, int umschalt, float x, float y)>;
using DropHandler = std::function<void(QWidget* quelle, float x, float y)>;

// A control that lies over the drawing of its container: a line or a shape. Places are read
// and written in the container's user units and kept in pixels, so a new user scale of the
// container moves nothing on the screen.
class Aufleger {
  public:
    explicit Aufleger(Bildfeld& behaelter) : behaelter_(behaelter) {}
    virtual ~Aufleger() = default;
    bool Visible() const { return sichtbar_; }
    void SetVisible(bool v);
    // The pixels of the container's inner area that the control covers.
    virtual QRect Bereich() const = 0;
    // Paints the control; the painter works in pixels of the container's inner area.
    virtual void Malen(QPainter& p) const = 0;

  protected:
    // Asks for a repaint of the area the control covered and of the one it covers now.
    void Auffrischen();
    // A place kept in pixels of the container, in the container's user units.
    float EinheitX(double px) const;
    float EinheitY(double py) const;
    // Writes a place given in user units and shows the control there; a place that maps to no finite
    // pixel leaves the control where it is.
    void SetzeX(double& px, float x);
    void SetzeY(double& py, float y);
    Bildfeld& behaelter_;
    bool sichtbar_ = true;

  private:
    std::optional<QRect> gezeigt_;
};

class Linie : public Aufleger {
  public:
    // Ends in pixels of the container's inner area, width in pixels.
    Linie(Bildfeld& behaelter, double x1, double y1, double x2, double y2, Farbe farbe, int breite);
    float X1() const;
    float Y1() const;
    float X2() const;
    float Y2() const;
    void SetX1(float v);
    void SetY1(float v);
    void SetX2(float v);
    void SetY2(float v);
    // Place in pixels of the container's inner area (for painting and tests).
    double PixelX1() const { return x1_; }
    double PixelY1() const { return y1_; }
    double PixelX2() const { return x2_; }
    double PixelY2() const { return y2_; }
    void Malen(QPainter& p) const override;
    QRect Bereich() const override;

  private:
    double x1_, y1_, x2_, y2_;
    Farbe farbe_;
    int breite_;
};

class Form : public Aufleger {
  public:
    enum class Art { Kreis, Rechteck };
    // Place and size in pixels of the container's inner area.
    Form(Bildfeld& behaelter, Art art, double links, double oben, int breite, int hoehe, Farbe rand,
         int randbreite);
    float Left() const;
    float Top() const;
    void SetLeft(float v);
    void SetTop(float v);
    double PixelLinks() const { return links_; }
    double PixelOben() const { return oben_; }
    void Malen(QPainter& p) const override;
    QRect Bereich() const override;

  private:
    Art art_;
    double links_, oben_;
    int breite_, hoehe_;
    Farbe rand_;
    int randbreite_;
};

// The cells of a column as a picture paints them: cell i is the box from unten[i] to oben[i] in user
// units (single precision), across the whole column. A picture maps the cells to its pixel rows on
// first use and keeps the rows while its vertical scale stays the same, so a run of columns with the
// same cells costs one mapping.
class Zeilenplan {
  public:
    Zeilenplan() = default;
    Zeilenplan(std::vector<float> unten, std::vector<float> oben);
    std::size_t Anzahl() const { return unten_.size(); }

  private:
    friend class Bildfeld;
    // The pixel rows of the cells in one vertical scale and picture height. All boxes of a column span
    // the same pixels across, so of the cells that cover a row the last one painted decides it.
    struct Zeilen {
        double oben = 0, unten = 0;
        int hoehe = -1;              // -1: nothing mapped yet
        int erste = 0, letzte = -1;  // the rows that any cell covers
        std::vector<int> zelle;      // for row erste + k the last cell that covers it, or -1
        bool alle = true;            // every cell had finite edges
    };
    std::vector<float> unten_, oben_;
    // Two scales at a time: the build paints the same cells into two pictures.
    std::array<Zeilen, 2> zeilen_;
    std::size_t zuletzt_ = 0;
};

class Bildfeld : public QWidget {
    Q_OBJECT
  public:
    // outer size in pixels, border included; flat: one-pixel flat border, else a sunken one.
    Bildfeld(QWidget* eltern, int breite, int hoehe, bool flach, Farbe hintergrund, Farbe vordergrund);
    ~Bildfeld() override;

    int InnenBreite() const { return ebene_.width(); }
    int InnenHoehe() const { return ebene_.height(); }
    int Rand() const { return rand_; }

    // User scale: user coordinates of the top-left and the bottom-right corner of the inner area.
    void Skala(double links, double oben, double rechts, double unten);
    double SkalaLinks() const { return links_; }
    double SkalaOben() const { return oben_; }
    double SkalaRechts() const { return rechts_; }
    double SkalaUnten() const { return unten_; }
    // User units <-> pixels of the inner area (continuous; pixel i spans [i, i+1)).
    double NachPixelX(double x) const;
    double NachPixelY(double y) const;
    double NachEinheitX(double px) const;
    double NachEinheitY(double py) const;

    // Drawing into the persistent layer. Coordinates come in single precision; a coordinate
    // that is not finite draws nothing and the call answers false.
    void Cls();
    bool Line(float x1, float y1, float x2, float y2, std::optional<Farbe> farbe = std::nullopt);
    bool Box(float x1, float y1, float x2, float y2, Farbe farbe);
    // The boxes of one column, painted in order: cell i of the plan from x1 to x2 in farben[i] (one
    // colour per cell); the same as a call of Box per cell. False if any of them could not be drawn.
    bool Spalte(float x1, float x2, Zeilenplan& plan, const Farbe* farben);
    bool PSet(float x, float y);
    void SetCurrent(float x, float y) {
        currentX_ = x;
        currentY_ = y;
    }
    bool Print(const QString& text);
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

    Farbe BackColor() const { return backColor_; }
    void SetBackColor(Farbe f);
    Farbe ForeColor() const { return foreColor_; }

    void SetPicture(const QImage& bild);
    void RemovePicture();
    bool HasPicture() const { return hintergrundBild_.has_value(); }

    const QImage& Ebene() const { return ebene_; }
    // While collecting, boxes only mark their area; the end asks for one repaint of all of it.
    void Sammeln(bool an);
    // While a drawing that yields to the event loop runs (one Takt object for its time; they nest),
    // what it changes in its pictures reaches the screen at most once per frame of the display, in a
    // yield, and at once when a Takt ends: painting the screen more often than it refreshes is
    // wasted work. All pictures share one frame, so they go to the screen together.
    class Takt {
      public:
        explicit Takt(std::initializer_list<Bildfeld*> bilder);
        ~Takt();
        Takt(const Takt&) = delete;
        Takt& operator=(const Takt&) = delete;

      private:
        std::vector<QPointer<Bildfeld>> bilder_;
    };
    // The time between two frames: the display's own (nullopt), or a fixed one for every picture
    // (tests take a frame longer than a whole build, or none at all).
    static void SetzeBildtakt(std::optional<std::chrono::nanoseconds> takt);
    // What the inner area shows: background, background picture, drawing, lines and shapes.
    QImage Anzeige() const;

    // Line and shape controls inside this picture (owned by it).
    Linie* NeueLinie(double x1, double y1, double x2, double y2, Farbe farbe, int breite);
    Form* NeueForm(Form::Art art, double links, double oben, int breite, int hoehe, Farbe rand,
                   int randbreite);

    // Left/Top of a contained control in this picture's user units (kept in pixels).
    void SetzeKindOrt(QWidget* kind, float links, float oben);
    float KindLeft(const QWidget* kind) const;
    float KindTop(const QWidget* kind) const;

    // Begins dragging this picture: an outline follows the pointer until the button is released.
    void BeginDrag();

    // Events.
    MausHandler onMouseDown;
    MausHandler onMouseMove;
    DropHandler onDragDrop;
    std::function<void()> onClick;

    // Maps a position of this widget (pixels) to user units, as the mouse events pass them.
    QPointF NachEinheiten(QPointF widgetPos) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    friend class Aufleger;
    void AufInnenflaeche(QRect pixel);
    // Maps the plan's cells to pixel rows in the current vertical scale, or finds them mapped.
    const Zeilenplan::Zeilen& ZeilenIn(Zeilenplan& plan) const;
    // Has the area collected while a Takt runs handed to the screen in the first yield after the
    // frame is due.
    void Vormerken();
    // Hands the area collected while a Takt runs on to be painted.
    void Weitergeben();
    // The time between two frames of the display the picture is on.
    qint64 BildtaktNs() const;
    friend struct Bildtakt;

    int rand_;
    bool flach_;
    QImage ebene_;
    std::optional<QImage> hintergrundBild_;
    Farbe backColor_, foreColor_;
    double links_ = 0, oben_ = 0, rechts_ = 1, unten_ = 1;
    int drawWidth_ = 1;
    float currentX_ = 0, currentY_ = 0;
    std::vector<std::unique_ptr<Aufleger>> aufleger_;
    bool gedrueckt_ = false;
    QPoint griff_;  // where the last press hit this picture: the grip of a drag it begins
    bool sammeln_ = false;
    int takte_ = 0;
    QRect gesammelt_;   // while collecting
    QRegion getaktet_;  // while a Takt runs
};

}  // namespace plat
