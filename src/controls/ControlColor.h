// Color, ParentColor and the font colour of a custom control. They live in the widget's palette
// (the Window and WindowText roles), so children inherit them as they would a parent's colour
// and font.
#pragma once

#include "Colors.h"

class QWidget;

class ControlColor {
public:
    explicit ControlColor(QWidget& owner) : owner_(owner) {}

    // With ParentColor the parent's colour, else the own one.
    TColor Color() const;
    // Setting a colour turns ParentColor off.
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TColor FontColor() const;
    void SetFontColor(TColor value);

private:
    QWidget& owner_;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};
