// The bitmap button's face: look selection, stretched bitmap, placed caption with its 3D copies,
// the inverted focus rectangle; built off-screen and copied in one step.
#include "controls/GeminoButton.h"
#include "controls/Text3D.h"

#include <QPainter>
#include <algorithm>

namespace {

// Transparent drawing leaves out every pixel of the bottom-left pixel's colour.
QImage KeyedOut(const QImage& bitmap) {
    QImage keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return keyed;
}

// A dotted frame inside [left, right) x [top, bottom), drawn by inverting every other pixel, so a
// second draw restores it. The edges do not overlap, or the corners would invert twice.
void InvertFocusRect(QPainter& canvas, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setBrushOrigin(0, 0);
    const QBrush dots(Qt::white, Qt::Dense4Pattern);
    canvas.fillRect(QRect(left, top, w, 1), dots);
    if (h > 1)
        canvas.fillRect(QRect(left, bottom - 1, w, 1), dots);
    if (h > 2) {
        canvas.fillRect(QRect(left, top + 1, 1, h - 2), dots);
        if (w > 1)
            canvas.fillRect(QRect(right - 1, top + 1, 1, h - 2), dots);
    }
    canvas.restore();
}

} // namespace

TCustomGeminoButton::Look TCustomGeminoButton::SelectLook() const {
    const QImage* pressed = m_ButtGedrueckt.isNull() ? &m_ButtNormal : &m_ButtGedrueckt;
    const QImage* hover = m_ButtMarkiert.isNull() ? &m_ButtNormal : &m_ButtMarkiert;
    if (m_Down || (m_Hover && m_Pressed))
        return {pressed, m_TextGedruecktColor, m_TextGedruecktShadowColor};
    if (m_Hover || (m_HasFocus && m_ButtShowFocus))
        return {hover, m_TextMarkiertColor, m_TextMarkiertShadowColor};
    if (m_HasFocus && m_TextShowFocus)
        return {&m_ButtNormal, m_TextMarkiertColor, m_TextMarkiertShadowColor};
    return {&m_ButtNormal, FontColor(), m_TextShadowColor};
}

QImage TCustomGeminoButton::RenderFace() const {
    const int W = width(), H = height();
    if (W <= 0 || H <= 0)
        return {};
    const Look look = SelectLook();
    QImage face(W, H, QImage::Format_RGB32);
    face.fill(ActiveColor(*this, QPalette::Window));
    QPainter canvas(&face);
    canvas.setFont(font());

    // The look's bitmap covers the whole button whatever its size (nearest neighbour).
    if (!look.bitmap->isNull())
        canvas.drawImage(face.rect(), m_ButtTransparent ? KeyedOut(*look.bitmap) : *look.bitmap);

    // Caption rectangle: measured from the offsets in whole pixels as the panel and the label
    // measure, then moved by layout and alignment.
    const int flags = AlignmentFlag(m_Alignment) | Qt::TextExpandTabs | Qt::TextShowMnemonic |
                      (m_TextWordWrap ? int(Qt::TextWordWrap) : 0);
    const int left = m_TextOffsetHorz, top = m_TextOffsetVert;
    const QRect measured =
        MeasureText(font(), QRect(left, top, W - 2 * m_TextOffsetHorz, H - 2 * m_TextOffsetVert),
                    flags, m_Caption);
    const int right = left + measured.width(), bottom = top + measured.height();
    int dy = 0, dx = 0;
    switch (m_TextLayout) {
    case TTextLayout::tlTop:
        break;
    case TTextLayout::tlCenter:
        dy = (H - bottom) / 2;
        break;
    case TTextLayout::tlBottom:
        dy = H - bottom - m_TextOffsetVert;
        break;
    }
    switch (m_Alignment) {
    case TAlignment::taLeftJustify:
        break;
    case TAlignment::taCenter:
        dx = (W - right) / 2;
        break;
    case TAlignment::taRightJustify:
        dx = W - right - m_TextOffsetHorz;
        break;
    }
    const QRect tr(left + dx, top + dy, std::max(0, right - left), std::max(0, bottom - top));

    if (m_TextShow) {
        // Drawn like the panel's and label's text: tabs expand to the same stops with every
        // alignment and in wrapped captions.
        auto draw = [&](int offset, const QColor& colour) {
            canvas.setPen(colour);
            DrawText(canvas, tr.translated(offset, offset), flags, m_Caption);
        };
        if (isEnabled()) {
            // The button's shadow is a single copy one pixel away in the look's shadow colour.
            for (const TextCopy& copy : EffectCopies(m_TextStyle, ToQColor(look.shadow), 1, false))
                draw(copy.offset, copy.color);
            draw(0, ToQColor(look.text));
        } else {
            // Engraved, whatever the style and the look.
            draw(1, ToQColor(clBtnHighlight));
            draw(0, ToQColor(clBtnShadow));
        }
    }
    if (m_HasFocus && m_TextShowFocus)
        InvertFocusRect(canvas, tr.left() - 2, tr.top(), tr.left() + tr.width() + 2,
                        tr.top() + tr.height());
    return face;
}

void TCustomGeminoButton::Paint() {
    const QImage face = RenderFace();
    if (face.isNull())
        return;
    QPainter screen(this);
    screen.drawImage(0, 0, face);
}

void TCustomGeminoButton::paintEvent(QPaintEvent*) {
    Paint();
}
