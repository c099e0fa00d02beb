#pragma once
// The application's look: the toolkit's Fusion style, with two marks a keyboard user needs that it
// leaves out.
#include <QProxyStyle>

namespace plat {

class Stil : public QProxyStyle {
    Q_OBJECT
  public:
    // Takes `basis` over; without one, the toolkit's default style.
    explicit Stil(QStyle* basis);

    // A menu bar entry that is selected (by the Alt key and the arrow keys, or under the mouse) is
    // drawn highlighted, as an opened one is.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    // A scroll bar with the focus carries the frame that marks a focused text box.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace plat
