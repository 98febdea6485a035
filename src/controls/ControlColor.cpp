/*
 * Stores a control's background and font colours as roles of its own palette, converting between
 * TColor and QColor on the way. While parentColor_ is set the background role is left out, so it
 * resolves from the parent, and color_ only remembers the last own colour. Turning ParentColor off
 * puts that remembered colour back into the palette.
 */
#include "controls/ControlColor.h"

#include <QPalette>
#include <QWidget>

namespace {

TColor TColorFrom(const QColor& color) {
    return RGBColor(color.red(), color.green(), color.blue());
}

void SetOwnColor(QWidget& control, QPalette::ColorRole role, TColor color) {
    QPalette colours = control.palette();
    colours.setColor(role, ToQColor(color));
    control.setPalette(colours);
}

// Drops the role from the widget's own palette, keeping the others, so it resolves from the
// parent again.
void ClearOwnColor(QWidget& control, QPalette::ColorRole role) {
    const QPalette own = control.palette();
    QPalette colours;
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto other = QPalette::ColorRole(r);
        // Only roles the widget has set are copied. Copying an inherited one would pin it here and
        // cut it off from later changes in the parent.
        if (other != role && own.isBrushSet(QPalette::Active, other))
            colours.setBrush(other, own.brush(other));
    }
    control.setPalette(colours);
}

} // namespace

QColor ActiveColor(const QWidget& control, QPalette::ColorRole role) {
    return control.palette().color(QPalette::Active, role);
}

TColor ControlColor::Color() const {
    return parentColor_ ? TColorFrom(ActiveColor(owner_, QPalette::Window)) : color_;
}

void ControlColor::SetColor(TColor value) {
    color_ = value;
    parentColor_ = false;
    SetOwnColor(owner_, QPalette::Window, value);
}

void ControlColor::SetParentColor(bool value) {
    parentColor_ = value;
    if (value)
        ClearOwnColor(owner_, QPalette::Window);
    else
        SetOwnColor(owner_, QPalette::Window, color_);
}

TColor ControlColor::FontColor() const {
    return TColorFrom(ActiveColor(owner_, QPalette::WindowText));
}

void ControlColor::SetFontColor(TColor value) {
    SetOwnColor(owner_, QPalette::WindowText, value);
}
