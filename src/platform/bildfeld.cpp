/*
 * Implements the picture box. A user scale maps single-precision coordinates to pixels of an inner
 * image layer, which Line, PSet and Print draw into. PSet hands on only its changed pixels, while
 * Line and Print ask for a repaint of the whole widget. paintEvent stacks border, background
 * colour, optional background picture, layer and the visible lines and shapes. Anzeige stacks the
 * same layers without the border. Mouse events reach the handlers in user units with button and
 * shift codes. A click is a press followed by a release inside the widget.
 */
#include "platform/bildfeld.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/einfach.h"
#include "platform/pixel.h"

namespace plat {

using pixel::Endlich;
using pixel::OrtPixel;
using pixel::PixelIndex;

namespace {

// Clips the segment (x1,y1)-(x2,y2) to the rectangle [xmin,xmax] x [ymin,ymax] (Cohen-Sutherland).
// A clipped end is set onto the edge itself and only its other coordinate is interpolated, so
// ends far out (up to the single-precision range) still give exact places on the edges.
bool Kappen(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
            double ymax) {
    // Outcode bits: 1 left of xmin, 2 right of xmax, 4 above ymin, 8 below ymax; 0 means inside.
    auto code = [&](double x, double y) {
        return (x < xmin ? 1 : 0) | (x > xmax ? 2 : 0) | (y < ymin ? 4 : 0) | (y > ymax ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    // The round limit bounds the loop; an end still outside after the last round makes the call
    // answer false.
    for (int runde = 0; runde < 8; ++runde) {
        // Both ends inside: the segment is accepted as it now stands.
        if (!(c1 | c2)) return true;
        // Both ends beyond the same edge: no part of the segment can be visible.
        if (c1 & c2) return false;
        // Whichever end is outside is clipped first, end 1 before end 2.
        const int c = c1 ? c1 : c2;
        double x, y;
        if (c & 1) {
            x = xmin;
            // With xmin 0 and ends (-10,0) and (10,20), the first end moves to (0,10).
            y = y1 + (y2 - y1) * ((xmin - x1) / (x2 - x1));
        } else if (c & 2) {
            x = xmax;
            y = y1 + (y2 - y1) * ((xmax - x1) / (x2 - x1));
        } else if (c & 4) {
            y = ymin;
            x = x1 + (x2 - x1) * ((ymin - y1) / (y2 - y1));
        } else {
            y = ymax;
            x = x1 + (x2 - x1) * ((ymax - y1) / (y2 - y1));
        }
        // A place that came out infinite or NaN rejects the segment.
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        // c equals c1 only when end 1 was outside, because c was taken from c1 whenever c1 was
        // non-zero.
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
}

int KnopfCode(Qt::MouseButton b) {
    // The pressed button as onMouseDown receives it: 1 left, 2 right, 4 middle, 0 for any other.
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int UmschaltCode(Qt::KeyboardModifiers m) {
    // Shift state bits: 1 Shift, 2 Ctrl, 4 Alt; any other modifier is ignored.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// ---- Bildfeld ---------------------------------------------------------------------------

Bildfeld::Bildfeld(QWidget* eltern, int breite, int hoehe, bool flach, Farbe hintergrund, Farbe vordergrund)
    : QWidget(eltern),
      rand_(flach ? 1 : 2),
      flach_(flach),
      ebene_(std::max(1, breite - 2 * (flach ? 1 : 2)), std::max(1, hoehe - 2 * (flach ? 1 : 2)),
             QImage::Format_ARGB32_Premultiplied),
      backColor_(hintergrund),
      foreColor_(vordergrund) {
    // The widget gets the outer size, while the layer is that size less the border on each side,
    // at least one pixel each way. A sunken 100 by 80 picture has a 96 by 76 layer.
    resize(breite, hoehe);
    ebene_.fill(Qt::transparent);
    // The design scale: twips of the inner area.
    Skala(0, 0, ebene_.width() * 15.0, ebene_.height() * 15.0);
    setMouseTracking(true);
    // Mouse events stop here and do not reach the parent.
    setAttribute(Qt::WA_NoMousePropagation);
    // paintEvent fills every pixel itself, so the toolkit does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Bildfeld::~Bildfeld() = default;

void Bildfeld::Skala(double links, double oben, double rechts, double unten) {
    links_ = links;
    oben_ = oben;
    rechts_ = rechts;
    unten_ = unten;
}

double Bildfeld::NachPixelX(double x) const {
    // A linear map: with a scale from 0 to 1500 on a 100-pixel layer, x 750 gives pixel 50. Equal
    // edges divide by zero and give a non-finite value, which the drawing calls check.
    return (x - links_) * ebene_.width() / (rechts_ - links_);
}
double Bildfeld::NachPixelY(double y) const {
    return (y - oben_) * ebene_.height() / (unten_ - oben_);
}
double Bildfeld::NachEinheitX(double px) const {
    return links_ + px * (rechts_ - links_) / ebene_.width();
}
double Bildfeld::NachEinheitY(double py) const {
    return oben_ + py * (unten_ - oben_) / ebene_.height();
}

QPointF Bildfeld::NachEinheiten(QPointF pos) const {
    // The pixel under the pointer is floored, then shifted from widget to layer coordinates, so
    // any point inside a layer pixel maps to that pixel's left or top edge.
    const double px = std::floor(pos.x()) - rand_, py = std::floor(pos.y()) - rand_;
    return {NachEinheitX(px), NachEinheitY(py)};
}

void Bildfeld::Cls() {
    // Lines, shapes and the background picture stay; the text position returns to 0,0.
    ebene_.fill(Qt::transparent);
    currentX_ = currentY_ = 0;
    update();
}

bool Bildfeld::Line(float x1, float y1, float x2, float y2, std::optional<Farbe> farbe) {
    double ax = NachPixelX(x1), bx = NachPixelX(x2), ay = NachPixelY(y1), by = NachPixelY(y2);
    // A non-finite end draws nothing and the call answers false.
    if (!Endlich(ax, bx) || !Endlich(ay, by)) return false;
    // The clip rectangle reaches a pen width plus two pixels beyond the layer, so wide pens and
    // caps at the edge still paint fully.
    const double spiel = drawWidth_ + 2.0;
    // A segment wholly outside draws nothing, yet still counts as drawn.
    if (!Kappen(ax, ay, bx, by, -spiel, -spiel, ebene_.width() + spiel, ebene_.height() + spiel)) return true;
    QPainter p(&ebene_);
    QPen stift(ZuQColor(farbe.value_or(foreColor_)));
    stift.setWidth(drawWidth_);
    stift.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setPen(stift);
    // A one-pixel line runs through pixel centres, so both end pixels are set.
    const double versatz = drawWidth_ > 1 ? 0.0 : 0.5;
    p.drawLine(QPointF(std::floor(ax) + versatz, std::floor(ay) + versatz),
               QPointF(std::floor(bx) + versatz, std::floor(by) + versatz));
    update();
    return true;
}

bool Bildfeld::PSet(float x, float y) {
    const double px = NachPixelX(x), py = NachPixelY(y);
    if (!Endlich(px, py)) return false;
    // A square of drawWidth_ pixels around the point's pixel: width 3 at pixel 10 covers 9 to 11,
    // width 4 covers 9 to 12.
    const int i = PixelIndex(px) - (drawWidth_ - 1) / 2, j = PixelIndex(py) - (drawWidth_ - 1) / 2;
    const QRect r = QRect(i, j, drawWidth_, drawWidth_).intersected(ebene_.rect());
    // Off the layer there is nothing to paint, yet the call succeeded.
    if (r.isEmpty()) return true;
    QPainter p(&ebene_);
    p.fillRect(r, ZuQColor(foreColor_));
    // Only the changed pixels go on, which AufInnenflaeche may collect or send at the display's
    // pace.
    AufInnenflaeche(r);
    return true;
}

bool Bildfeld::Print(const QString& text) {
    const double px = NachPixelX(currentX_), py = NachPixelY(currentY_);
    if (!Endlich(px, py)) return false;
    QPainter p(&ebene_);
    QFont f = font();
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(ZuQColor(foreColor_));
    const QFontMetrics fm(f);
    const int x = PixelIndex(px), y = PixelIndex(py);
    // The current position is the top of the text line, so the baseline lies one ascent lower.
    p.drawText(QPoint(x, y + fm.ascent()), text);
    // The current position moves on to the start of the next line.
    currentX_ = Einfach(NachEinheitX(x));
    currentY_ = Einfach(NachEinheitY(y + fm.height()));
    update();
    return true;
}

void Bildfeld::SetBackColor(Farbe f) {
    backColor_ = f;
    update();
}

void Bildfeld::SetPicture(const QImage& bild) {
    // Converted to RGB32, so the picture is opaque and hides the background colour wherever it
    // reaches.
    hintergrundBild_ = bild.convertToFormat(QImage::Format_RGB32);
    update();
}

void Bildfeld::RemovePicture() {
    // Without a picture nothing changes, so no repaint is asked for.
    if (!hintergrundBild_) return;
    hintergrundBild_.reset();
    update();
}

Linie* Bildfeld::NeueLinie(double x1, double y1, double x2, double y2, Farbe farbe, int breite) {
    // The picture keeps ownership in aufleger_. The returned pointer refers to the heap object,
    // which growth of the vector does not move.
    aufleger_.push_back(std::make_unique<Linie>(*this, x1, y1, x2, y2, farbe, breite));
    return static_cast<Linie*>(aufleger_.back().get());
}

Form* Bildfeld::NeueForm(Form::Art art, double links, double oben, int breite, int hoehe, Farbe rand,
                         int randbreite) {
    aufleger_.push_back(std::make_unique<Form>(*this, art, links, oben, breite, hoehe, rand, randbreite));
    return static_cast<Form*>(aufleger_.back().get());
}

void Bildfeld::SetzeKindOrt(QWidget* kind, float links, float oben) {
    // The control stands at the pixel that shows the place (in whole twips, as lines and shapes).
    const auto pixel = [](double p) { return OrtPixel(std::clamp(p, -1.0e6, 1.0e6)); };
    const double px = NachPixelX(links), py = NachPixelY(oben);
    // A place with no finite pixel keeps the control's current position on that axis.
    const int x = std::isfinite(px) ? pixel(px) : kind->x() - rand_;
    const int y = std::isfinite(py) ? pixel(py) : kind->y() - rand_;
    // Widget coordinates include the border.
    kind->move(x + rand_, y + rand_);
}

float Bildfeld::KindLeft(const QWidget* kind) const {
    // The control's pixel place, border removed, read through the current scale.
    return Einfach(NachEinheitX(kind->x() - rand_));
}
float Bildfeld::KindTop(const QWidget* kind) const {
    return Einfach(NachEinheitY(kind->y() - rand_));
}

QImage Bildfeld::Anzeige() const {
    // The same layers in the same order as paintEvent, without the border.
    QImage bild(ebene_.size(), QImage::Format_RGB32);
    QPainter p(&bild);
    p.fillRect(bild.rect(), ZuQColor(backColor_));
    if (hintergrundBild_) p.drawImage(0, 0, *hintergrundBild_);
    p.drawImage(0, 0, ebene_);
    for (const auto& a : aufleger_)
        if (a->Visible()) a->Malen(p);
    return bild;
}

void Bildfeld::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Painting is clipped to the damaged region, so a partial update repaints only its part.
    p.setClipRegion(e->region());
    // Border: a flat grey line, or a sunken edge.
    if (flach_) {
        p.setPen(QColor(100, 100, 100));
        p.drawRect(0, 0, width() - 1, height() - 1);
    } else {
        // Bevel: darker lines top and left, lighter ones bottom and right, two pixels deep.
        p.setPen(QColor(160, 160, 160));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(QColor(105, 105, 105));
        p.drawLine(1, 1, width() - 2, 1);
        p.drawLine(1, 1, 1, height() - 2);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.setPen(QColor(227, 227, 227));
        p.drawLine(1, height() - 2, width() - 2, height() - 2);
        p.drawLine(width() - 2, 1, width() - 2, height() - 2);
    }
    // From here on the painter works in layer pixels, the coordinates of Bereich and Malen.
    p.translate(rand_, rand_);
    p.setClipRect(QRect(QPoint(0, 0), ebene_.size()), Qt::IntersectClip);
    // The background colour goes first, so transparent parts of the layer and of the picture show
    // it.
    p.fillRect(QRect(QPoint(0, 0), ebene_.size()), ZuQColor(backColor_));
    if (hintergrundBild_) p.drawImage(0, 0, *hintergrundBild_);
    p.drawImage(0, 0, ebene_);
    // Only the lines and shapes that reach into the area being repainted.
    const QRegion innen = e->region().translated(-rand_, -rand_);
    for (const auto& a : aufleger_)
        if (a->Visible() && innen.intersects(a->Bereich())) a->Malen(p);
}

void Bildfeld::mousePressEvent(QMouseEvent* e) {
    gedrueckt_ = true;
    // Remembers the press point as the grip of a drag begun after it.
    griff_ = e->position().toPoint();
    const QPointF u = NachEinheiten(e->position());
    if (onMouseDown)
        onMouseDown(KnopfCode(e->button()), UmschaltCode(e->modifiers()), EinfachEndlich(u.x()),
                    EinfachEndlich(u.y()));
}

void Bildfeld::mouseMoveEvent(QMouseEvent* e) {
    const QPointF u = NachEinheiten(e->position());
    // The buttons held during the move, in the same bits as KnopfCode; several can be set at once.
    int knoepfe = 0;
    if (e->buttons() & Qt::LeftButton) knoepfe |= 1;
    if (e->buttons() & Qt::RightButton) knoepfe |= 2;
    if (e->buttons() & Qt::MiddleButton) knoepfe |= 4;
    if (onMouseMove)
        onMouseMove(knoepfe, UmschaltCode(e->modifiers()), EinfachEndlich(u.x()), EinfachEndlich(u.y()));
}

void Bildfeld::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a press on this widget and a release inside its rectangle; releasing outside
    // cancels it.
    const bool klick = gedrueckt_ && rect().contains(e->position().toPoint());
    // Cleared even without a handler, so a later release with no press is not a click.
    gedrueckt_ = false;
    if (klick && onClick) onClick();
}

}  // namespace plat
