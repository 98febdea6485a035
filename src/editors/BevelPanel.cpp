/*
 * Fills a panel through its palette and, if asked, draws a one-pixel bevel. ContentRect and
 * paintEvent both measure from border_, so they must change together.
 */
#include "editors/BevelPanel.h"

#include "platform/Colors.h"

#include <QPainter>

BevelPanel::BevelPanel(QWidget* parent, int border, bool loweredBevel)
    : QWidget(parent), border_(border), bevel_(loweredBevel) {
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
}

QRect BevelPanel::ContentRect() const {
    // Border 5 with a bevel gives 6 on each side, so a panel 100 wide leaves 88.
    const int inset = border_ + (bevel_ ? 1 : 0);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    if (!bevel_)
        return;
    // The one-pixel bevel frames the content: its highlight lies just right of and below it.
    const QRect r = rect().adjusted(border_, border_, -border_, -border_);
    QPainter painter(this);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the shadow, so the highlight takes the shared bottom-left and top-right corners.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
