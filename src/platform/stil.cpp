#include "platform/stil.h"

#include <QStyleOption>

namespace plat {

Stil::Stil(QStyle* basis) : QProxyStyle(basis) {}

void Stil::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const {
    // Fusion highlights a menu bar entry only while it is pressed or its menu is open (selected and
    // sunken); the entry that the keyboard or the mouse has selected is merely selected and would
    // look like every other. Our entries open no menu, so they all get the pressed look.
    if (element == CE_MenuBarItem && (option->state & State_Selected)) {
        if (const auto* eintrag = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem gewaehlt(*eintrag);
            gewaehlt.state |= State_Sunken;
            QProxyStyle::drawControl(element, &gewaehlt, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void Stil::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Fusion draws a scroll bar alike with and without the focus. Along its edge goes the frame of a
    // focused text box: steady, the same after the tab key and after a click, gone with the focus;
    // arrows, track and thumb stay as they are.
    if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
        QStyleOptionFrame rahmen;
        rahmen.QStyleOption::operator=(*option);
        rahmen.lineWidth = 1;
        rahmen.midLineWidth = 0;
        proxy()->drawPrimitive(PE_FrameLineEdit, &rahmen, painter, widget);
    }
}

}  // namespace plat
