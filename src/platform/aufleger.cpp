// Line and shape controls: they lie over the drawing of their picture and keep their places in its pixels.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/bildfeld.h"
#include "platform/einfach.h"
#include "platform/pixel.h"

namespace plat {

using pixel::OrtPixel;

namespace {

// A place written in user units; one that maps to no finite pixel leaves the control where it is.
void Setze(double& ort, double pixel) {
    // NaN or infinity, for example from a scale whose edges are equal, keeps the old place; a far
    // but finite place is bounded to plus or minus kPixelGrenze pixels.
    if (std::isfinite(pixel)) ort = std::clamp(pixel, -pixel::kPixelGrenze, pixel::kPixelGrenze);
}

}  // namespace

// Reads a stored pixel place back through the container's current user scale and narrows it to
// single precision with Einfach.
float Aufleger::EinheitX(double px) const {
    return Einfach(behaelter_.NachEinheitX(px));
}
float Aufleger::EinheitY(double py) const {
    return Einfach(behaelter_.NachEinheitY(py));
}
// Maps the user-unit value through the container's current scale, stores the pixel place, then
// asks for a repaint of the old and the new area.
void Aufleger::SetzeX(double& px, float x) {
    Setze(px, behaelter_.NachPixelX(x));
    Auffrischen();
}
void Aufleger::SetzeY(double& py, float y) {
    Setze(py, behaelter_.NachPixelY(y));
    Auffrischen();
}

void Aufleger::SetVisible(bool v) {
    // Setting the same state again asks for no repaint.
    if (sichtbar_ == v) return;
    sichtbar_ = v;
    Auffrischen();
}

void Aufleger::Auffrischen() {
    // A hidden control covers nothing, so only the area it showed before is repainted.
    const QRect neu = sichtbar_ ? Bereich() : QRect();
    // Before the first refresh the shown area is unknown, so the whole container is repainted.
    if (!gezeigt_)
        behaelter_.update();
    else
        behaelter_.AufInnenflaeche(*gezeigt_ | neu);
    // Remembered so the next change also repaints where the control was.
    gezeigt_ = neu;
}

Linie::Linie(Bildfeld& behaelter, double x1, double y1, double x2, double y2, Farbe farbe, int breite)
    : Aufleger(behaelter), x1_(x1), y1_(y1), x2_(x2), y2_(y2), farbe_(farbe), breite_(breite) {}

float Linie::X1() const {
    return EinheitX(x1_);
}
float Linie::Y1() const {
    return EinheitY(y1_);
}
float Linie::X2() const {
    return EinheitX(x2_);
}
float Linie::Y2() const {
    return EinheitY(y2_);
}

void Linie::SetX1(float v) {
    SetzeX(x1_, v);
}
void Linie::SetY1(float v) {
    SetzeY(y1_, v);
}
void Linie::SetX2(float v) {
    SetzeX(x2_, v);
}
void Linie::SetY2(float v) {
    SetzeY(y2_, v);
}

QRect Linie::Bereich() const {
    // The box of both ends grows by the width plus one pixel, covering the pen's half-width and
    // caps. Ends (10,5) and (4,20) with width 3 give the rectangle from (0,1) to (14,24).
    const int rand = breite_ + 1;
    const int l = std::min(OrtPixel(x1_), OrtPixel(x2_)), r = std::max(OrtPixel(x1_), OrtPixel(x2_));
    const int o = std::min(OrtPixel(y1_), OrtPixel(y2_)), u = std::max(OrtPixel(y1_), OrtPixel(y2_));
    return QRect(QPoint(l - rand, o - rand), QPoint(r + rand, u + rand));
}

void Linie::Malen(QPainter& p) const {
    QPen stift(ZuQColor(farbe_));
    stift.setWidth(breite_);
    // A one-pixel line gets square caps, which reach half a pen width past each end; a wide one
    // stops flat at its ends.
    stift.setCapStyle(breite_ > 1 ? Qt::FlatCap : Qt::SquareCap);
    p.setPen(stift);
    const bool senkrecht = OrtPixel(x1_) == OrtPixel(x2_);
    const bool waagrecht = OrtPixel(y1_) == OrtPixel(y2_);
    // A one-pixel line runs through pixel centres; a wide one is centred on its ends.
    const double versatz = breite_ > 1 ? 0.0 : 0.5;
    double ax = OrtPixel(x1_) + versatz, ay = OrtPixel(y1_) + versatz;
    double bx = OrtPixel(x2_) + versatz, by = OrtPixel(y2_) + versatz;
    if (breite_ > 1) {
        // A wide vertical or horizontal line is placed across its run at the unrounded stored
        // place, so its width is centred on that place and not on a pixel corner.
        if (senkrecht) ax = bx = x1_;
        if (waagrecht) ay = by = y1_;
    }
    p.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

Form::Form(Bildfeld& behaelter, Art art, double links, double oben, int breite, int hoehe, Farbe rand,
           int randbreite)
    : Aufleger(behaelter),
      art_(art),
      links_(links),
      oben_(oben),
      breite_(breite),
      hoehe_(hoehe),
      rand_(rand),
      randbreite_(randbreite) {}

float Form::Left() const {
    return EinheitX(links_);
}
float Form::Top() const {
    return EinheitY(oben_);
}
void Form::SetLeft(float v) {
    SetzeX(links_, v);
}
void Form::SetTop(float v) {
    SetzeY(oben_, v);
}

QRect Form::Bereich() const {
    const int x0 = OrtPixel(links_), y0 = OrtPixel(oben_);
    // How far a wide border reaches beyond the box, plus one pixel: widths 1 and 2 give 1, width 6
    // gives 3. The box grows by that much on every side.
    const int aus = std::max(0, (randbreite_ - 2) / 2) + 1;
    return QRect(x0 - aus, y0 - aus, breite_ + 2 * aus, hoehe_ + 2 * aus);
}

void Form::Malen(QPainter& p) const {
    const int x0 = OrtPixel(links_), y0 = OrtPixel(oben_);
    const QColor farbe = ZuQColor(rand_);
    // The rectangle is four filled strips inside the box, each randbreite_ pixels thick; the
    // inside is left unpainted.
    if (art_ == Art::Rechteck) {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        const int w = breite_, h = hoehe_, d = randbreite_;
        p.drawRect(x0, y0, w, d);
        p.drawRect(x0, y0 + h - d, w, d);
        p.drawRect(x0, y0, d, h);
        p.drawRect(x0 + w - d, y0, d, h);
        p.setBrush(Qt::NoBrush);
        return;
    }
    // A circle in the square of the shorter side; a wide border is centred on the outline and
    // reaches (width - 2) / 2 pixels beyond it.
    const int aus = std::max(0, (randbreite_ - 2) / 2);
    // Side of the painted square. With width 10, height 6 and border 4, aus is 1 and d is 8.
    const int d = std::min(breite_, hoehe_) + 2 * aus;
    // mitte lies between pixel centres. A pixel is set when its centre lies within the ring of
    // outer radius d/2 and thickness randbreite_. For d 8 and border 4 the inner radius is 0, so
    // the whole disc is filled.
    const double mitte = (d - 1) / 2.0, aussen = d / 2.0, innen = aussen - randbreite_;
    p.setPen(farbe);
    std::vector<QPoint> punkte;
    punkte.reserve(static_cast<std::size_t>(d) * d);
    for (int j = 0; j < d; ++j)
        for (int i = 0; i < d; ++i) {
            const double r = std::hypot(i - mitte, j - mitte);
            // The square starts aus pixels up and left of the stored place, so a wide border
            // reaches outside the box by aus.
            if (r <= aussen && r > innen) punkte.emplace_back(x0 - aus + i, y0 - aus + j);
        }
    // The whole ring is drawn in one drawPoints call, not one call per pixel.
    p.drawPoints(punkte.data(), static_cast<int>(punkte.size()));
}

}  // namespace plat
