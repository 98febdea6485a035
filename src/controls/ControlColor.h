// Color, ParentColor and the font colour of a custom control. They live in the widget's palette
// (the Window and WindowText roles), so children inherit them as they would a parent's colour
// and font.
#pragma once

#include "platform/Colors.h"

#include <QColor>
#include <QPalette>

class QWidget;

// A colour of the control as its properties hold it: the same whether the control is enabled,
// disabled or in an inactive window (the palette's other colour groups play no part).
QColor ActiveColor(const QWidget& control, QPalette::ColorRole role);

// The colour properties every custom control has; the control inherits them.
class ControlColor {
public:
    // Background: with ParentColor the parent's (palette Window role), else the own one.
    TColor Color() const;
    // Setting a colour turns ParentColor off.
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // Font.Color: the palette's WindowText role, inherited by children like the font.
    TColor FontColor() const;
    void SetFontColor(TColor value);

protected:
    explicit ControlColor(QWidget& owner) : owner_(owner) {}
    ~ControlColor() = default;

private:
    QWidget& owner_;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};
