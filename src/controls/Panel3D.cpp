// TCustomPanel3D: properties, layout of the frame and children, and double-buffered painting.
#include "controls/Panel3D.h"

#include "controls/ControlsAccessible.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace {

// Paints a framed panel and keeps its layout in step with its properties. Setters store a value
// and request a repaint; those that alter the frame go through FrameChanged, which may also resize
// the panel to its picture and resets the contents margins for child layouts. On a paint event the
// window border goes straight to the screen, while Paint fills an off-screen buffer in client
// coordinates: background, picture, outer bevel, inner bevel, the OnPaint signal, then either the
// caption or the text lines. The small helpers at the top translate pen and bevel enums into Qt
// terms and derive the transparent copy of the picture.
QPainter::CompositionMode RasterOp(TPenMode mode) {
    switch (mode) {
    case TPenMode::pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case TPenMode::pmWhite:
        return QPainter::RasterOp_SetDestination;
    case TPenMode::pmNop:
        return QPainter::CompositionMode_Destination;
    case TPenMode::pmNot:
        return QPainter::RasterOp_NotDestination;
    case TPenMode::pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case TPenMode::pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case TPenMode::pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    // Reached only by a value outside the enumerators; it then behaves like pmCopy.
    return QPainter::CompositionMode_SourceOver;
}

// psInsideFrame has no Qt counterpart and shares the solid line with psSolid.
Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psClear:
        return Qt::NoPen;
    case TPenStyle::psSolid:
    case TPenStyle::psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

// Swapping the two colours turns a raised edge into a lowered one. Each cut but bvLowered gets the
// raised colours, bvSpace included, so callers filter out bvNone themselves. Frame3D shrinks rect
// by width on each side, which is how the next bevel lands inside this one.
void Bevel(QPainter& canvas, QRect& rect, TBevelCut cut, int width) {
    const QColor highlight = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    if (cut == TBevelCut::bvLowered)
        Frame3D(canvas, rect, shadow, highlight, width);
    else
        Frame3D(canvas, rect, highlight, shadow, width);
}

// A picture is transparent by the colour of its bottom-left pixel, whatever its format: also a
// picture stored with an alpha channel has its key colour left out.
QImage ClearKeyColour(const QImage& picture) {
    // Converting first gives one 32-bit QRgb per pixel, which the scan line cast below relies on.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the comparison, so only red, green and blue decide a
    // match. The picture must not be null, or there would be no bottom-left pixel to read;
    // ShownPicture checks that.
    const QRgb key = result.pixel(0, result.height() - 1) | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return result;
}

} // namespace

TCustomPanel3D::TCustomPanel3D(QWidget* parent)
    : QWidget(parent), ControlColor(static_cast<QWidget&>(*this)) {
    InstallControlsAccessibility();
    resize(185, 41);
    // Every pixel is painted from the off-screen buffer, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Sets the contents margins for the default frame: one raised bevel of width 1 and no border
    // give a margin of 1 on each side. There is no picture yet, so the size set above stays.
    FrameChanged();
}

TCustomPanel3D::~TCustomPanel3D() = default;

void TCustomPanel3D::SetAlignmentHorz(TAlignment value) {
    m_AlignmentHorz = value;
    update();
}

void TCustomPanel3D::SetAlignmentVert(TAlignmentVert value) {
    m_AlignmentVert = value;
    update();
}

void TCustomPanel3D::SetBevelInner(TBevelCut value) {
    m_BevelInner = value;
    FrameChanged();
}

void TCustomPanel3D::SetBevelOuter(TBevelCut value) {
    m_BevelOuter = value;
    FrameChanged();
}

// Values below 1 are raised to 1. A side without a bevel is expressed by bvNone, not by a width of
// 0.
void TCustomPanel3D::SetBevelWidth(int value) {
    m_BevelWidth = std::max(1, value);
    FrameChanged();
}

void TCustomPanel3D::SetBorderStyle(TBorderStyle value) {
    m_BorderStyle = value;
    FrameChanged();
}

void TCustomPanel3D::SetBorderWidth(int value) {
    m_BorderWidth = std::max(0, value);
    FrameChanged();
}

void TCustomPanel3D::SetCtl3D(bool value) {
    m_Ctl3D = value;
    FrameChanged();
}

void TCustomPanel3D::SetPicture(const QImage& value) {
    m_Picture = value;
    // The cached transparent copy belongs to the old picture. Without this reset ShownPicture
    // would keep returning it, as it rebuilds the copy only when it is null.
    m_TransparentPicture = QImage();
    PictureChanged();
}

void TCustomPanel3D::SetPictureAlignmentHorz(TAlignment value) {
    m_PictureAlignmentHorz = value;
    update();
}

void TCustomPanel3D::SetPictureAlignmentVert(TAlignmentVert value) {
    m_PictureAlignmentVert = value;
    update();
}

void TCustomPanel3D::SetPictureAll(bool value) {
    m_PictureAll = value;
    FitToPicture();
    update();
}

void TCustomPanel3D::SetPictureAutoSize(bool value) {
    m_PictureAutoSize = value;
    if (value)
        FitToPicture();
    update();
}

void TCustomPanel3D::SetPictureCenter(bool value) {
    m_PictureCenter = value;
    update();
}

// Tiling and stretching exclude each other: turning one on clears the other, while turning one off
// leaves the other as it is.
void TCustomPanel3D::SetPictureDock(bool value) {
    m_PictureDock = value;
    if (value)
        m_PictureStretch = false;
    update();
}

void TCustomPanel3D::SetPictureFullRepaint(bool value) {
    m_PictureFullRepaint = value;
    // Without a full repaint Qt must keep what is painted and repaint only what a resize uncovers.
    setAttribute(Qt::WA_StaticContents, !value);
}

void TCustomPanel3D::SetPictureStretch(bool value) {
    m_PictureStretch = value;
    if (value)
        m_PictureDock = false;
    update();
}

void TCustomPanel3D::SetPictureTransparent(bool value) {
    m_PictureTransparent = value;
    update();
}

void TCustomPanel3D::SetText(const QStringList& lines) {
    m_Text.Assign(lines);
    update();
    // Sent after the lines are assigned, so whoever reacts to it finds the new text.
    NotifyNameChanged(this);
}

void TCustomPanel3D::SetTextAbstand(std::uint8_t value) {
    m_TextAbstand = value;
    update();
}

void TCustomPanel3D::SetTextOutline(bool value) {
    m_TextOutline = value;
    update();
}

void TCustomPanel3D::SetTextOutlineColor(TColor value) {
    m_TextOutlineColor = value;
    update();
}

void TCustomPanel3D::SetTextOutlineMode(TPenMode value) {
    m_TextOutlineMode = value;
    update();
}

void TCustomPanel3D::SetTextOutlineStyle(TPenStyle value) {
    m_TextOutlineStyle = value;
    update();
}

void TCustomPanel3D::SetTextOutlineWidth(std::uint8_t value) {
    m_TextOutlineWidth = value;
    update();
}

void TCustomPanel3D::SetTextScale(bool value) {
    m_TextScale = value;
    update();
}

void TCustomPanel3D::SetTextShadowColor(TColor value) {
    m_TextShadowColor = value;
    update();
}

void TCustomPanel3D::SetTextShadowWidth(std::uint8_t value) {
    m_TextShadowWidth = value;
    update();
}

void TCustomPanel3D::SetTextStyle(TTextStyle value) {
    m_TextStyle = value;
    update();
}

// An empty caption hands the drawing back to the text lines, since Paint chooses between the two
// by this string alone.
void TCustomPanel3D::SetCaption(const QString& value) {
    m_Caption = value;
    update();
}

// Distance from the client edge to the text and picture area. An outer bevel counts one pixel more
// than it paints: with BorderWidth 3, both bevels on and BevelWidth 2 the result is 3 + 3 + 2 = 8,
// where AlignInset gives 7. Change the two together when a new frame part is added.
int TCustomPanel3D::FrameInset() const {
    int inset = m_BorderWidth;
    if (m_BevelOuter != TBevelCut::bvNone)
        inset += m_BevelWidth + 1;
    if (m_BevelInner != TBevelCut::bvNone)
        inset += m_BevelWidth;
    return inset;
}

// For the default panel of 185 x 41 the inset is 2 (bevel 1 plus the extra pixel), which gives a
// rectangle at (2, 2) of 181 x 37. TextAbstand widens the inset on all four sides.
QRect TCustomPanel3D::TextRect() const {
    const int inset = FrameInset() + m_TextAbstand;
    return QRect(inset, inset, width() - 2 * inset, height() - 2 * inset);
}

// Works in client coordinates, that is, inside the window border. The modes are tested by rank:
// stretch or dock fill the framed area, then centre ignores the frame, and only then do the two
// alignments count.
QRect TCustomPanel3D::PictureRect() const {
    const int nc = NonClientWidth();
    const int cw = width() - 2 * nc, ch = height() - 2 * nc;
    const int pw = m_Picture.width(), ph = m_Picture.height();
    // With PictureAll the picture starts right behind the outer bevel and runs under the border
    // and the inner bevel, which Paint draws on top of it later.
    int d = FrameInset();
    if (m_PictureAll)
        d = m_BevelOuter != TBevelCut::bvNone ? m_BevelWidth : 0;
    if (m_PictureStretch || m_PictureDock)
        return QRect(d, d, std::max(0, cw - 2 * d), std::max(0, ch - 2 * d));
    // Example: a 100 x 20 picture in a 185 x 41 client area lands at (42, 10). A picture larger
    // than the area gets a negative origin, so its middle stays visible.
    if (m_PictureCenter)
        return QRect((cw - pw) / 2, (ch - ph) / 2, pw, ph);
    int left = d;
    if (m_PictureAlignmentHorz == TAlignment::taRightJustify)
        left = cw - d - 1 - pw; // one pixel short of the frame, as the windows expect
    else if (m_PictureAlignmentHorz == TAlignment::taCenter)
        left = (cw - pw) / 2;
    int top = d;
    if (m_PictureAlignmentVert == TAlignmentVert::taBottomJustify)
        top = ch - d - ph;
    else if (m_PictureAlignmentVert == TAlignmentVert::taMiddleJustify)
        top = (ch - ph) / 2;
    return QRect(left, top, pw, ph);
}

// Does nothing without PictureAutoSize or with an empty picture. Otherwise a 100 x 40 picture with
// a margin of 2 makes the panel 104 x 44. The call from resizeEvent comes to rest because resizing
// to the size already held raises no further resize.
void TCustomPanel3D::FitToPicture() {
    if (!m_PictureAutoSize || m_Picture.width() <= 0 || m_Picture.height() <= 0)
        return;
    const int margin = m_PictureAll ? m_BevelWidth : FrameInset();
    resize(m_Picture.width() + 2 * margin, m_Picture.height() + 2 * margin);
}

void TCustomPanel3D::SetLineMeasure(LineMeasure measure) {
    m_LineMeasure = std::move(measure);
    update();
}

// Draws in client coordinates with the origin inside the window border; paintEvent moves the
// result into place. The order matters: the picture may reach under the frame, so the bevels
// follow it, and r shrinks step by step until it is the area left for the caption.
void TCustomPanel3D::Paint(QPainter& canvas) {
    QRect r(QPoint(0, 0), size() - QSize(2, 2) * NonClientWidth());
    canvas.fillRect(r, ActiveColor(*this, QPalette::Window));
    if (!m_Picture.isNull())
        DrawPicture(canvas);
    if (m_BevelOuter != TBevelCut::bvNone)
        Bevel(canvas, r, m_BevelOuter, m_BevelWidth);
    r.adjust(m_BorderWidth, m_BorderWidth, -m_BorderWidth, -m_BorderWidth);
    if (m_BevelInner != TBevelCut::bvNone)
        Bevel(canvas, r, m_BevelInner, m_BevelWidth);
    // The rectangle, font and pen used for the text are set after this signal, so a handler's own
    // pen or font does not carry over into the caption.
    emit OnPaint(&canvas);
    if (m_Caption.isEmpty()) {
        DrawTextLines(canvas);
        return;
    }
    canvas.setFont(font());
    // The font colour in every state: a disabled panel's text does not turn grey.
    canvas.setPen(ActiveColor(*this, QPalette::WindowText));
    const int h = LineHeight(font());
    // Centres one line in what the bevels left. Default panel with a line height of 16: r starts
    // at 1 and is 39 high, so (1 + 1 + 39 - 16) / 2 = 12. The caption ignores AlignmentVert, which
    // applies to the text lines only.
    const int top = (r.top() + r.top() + r.height() - h) / 2;
    const int flags = AlignmentFlag(m_AlignmentHorz) | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    DrawText(canvas, QRect(r.left(), top, r.width(), h), flags, m_Caption);
}

void TCustomPanel3D::DrawPicture(QPainter& canvas) {
    // The previous value is put back at the end, so a nested call does not clear the mark of the
    // outer one. While it is set, PictureChanged requests no repaint.
    const bool wasDrawing = m_Drawing;
    m_Drawing = true;
    const QImage& picture = ShownPicture();
    const QRect area = PictureRect();
    canvas.save();
    // Intersecting keeps any clip already on the canvas. It also trims the last tiles: with an
    // area 100 wide and a picture 40 wide, tiles start at offsets 0, 40 and 80, and the last shows
    // only 20 pixels.
    canvas.setClipRect(area, Qt::IntersectClip);
    if (m_PictureStretch) {
        canvas.drawImage(area, picture); // nearest neighbour: no smooth transform is set
    } else if (m_PictureDock) {
        const int pw = picture.width(), ph = picture.height();
        // The size tests guard the loops, which would never advance with a tile of width or height
        // 0.
        for (int y = area.top(); pw > 0 && ph > 0 && y < area.top() + area.height(); y += ph)
            for (int x = area.left(); x < area.left() + area.width(); x += pw)
                canvas.drawImage(x, y, picture);
    } else {
        canvas.drawImage(area.topLeft(), picture);
    }
    canvas.restore();
    m_Drawing = wasDrawing;
}

// Gathers the properties into one look structure and leaves the drawing to the shared function of
// the same name; the leading :: below is needed to reach that one instead of calling this method
// again.
void TCustomPanel3D::DrawTextLines(QPainter& canvas) {
    if (m_Text.Count() == 0)
        return;
    TextLinesLook look;
    look.textRect = TextRect();
    look.horz = m_AlignmentHorz;
    look.vert = m_AlignmentVert;
    look.scale = m_TextScale;
    look.style = m_TextStyle;
    look.shadowColor = ToQColor(m_TextShadowColor);
    look.shadowWidth = m_TextShadowWidth;
    look.color = ActiveColor(*this, QPalette::WindowText);
    look.outline = m_TextOutline;
    look.outlinePen =
        QPen(ToQColor(m_TextOutlineColor), m_TextOutlineWidth, QtPenStyle(m_TextOutlineStyle));
    look.outlineMode = RasterOp(m_TextOutlineMode);
    // The default measure uses the same mnemonic and tab flags as the drawing, so a scaled font is
    // chosen for the text as it will appear.
    const LineMeasure measure =
        m_LineMeasure ? m_LineMeasure
                      : FontLineMeasure(font(), Qt::TextShowMnemonic | Qt::TextExpandTabs);
    ::DrawTextLines(canvas, font(), m_Text.Lines(), look, measure);
}

bool TCustomPanel3D::event(QEvent* event) {
    // The first polish stands for the creation of the window: the caption given so far becomes
    // the first text line.
    if (event->type() == QEvent::Polish && !m_Created) {
        // Keeps later polish events, such as those after a style change, from moving a caption
        // that was set on the finished panel.
        m_Created = true;
        // Lines set beforehand win: the caption is then dropped rather than appended.
        if (m_Text.Count() == 0)
            m_Text.Add(m_Caption);
        // Emptying the caption is what makes Paint draw the lines from now on.
        SetCaption(QString());
    }
    return QWidget::event(event);
}

// Font and colours are read afresh in each paint, so a repaint is enough and nothing needs
// recomputing.
void TCustomPanel3D::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TCustomPanel3D::paintEvent(QPaintEvent* event) {
    const int nc = NonClientWidth();
    const QRect client = rect().adjusted(nc, nc, -nc, -nc);
    QPainter screen(this);
    screen.setClipRegion(event->region());
    if (nc == 1) {
        FrameRect(screen, rect(), Qt::black);
    } else if (nc == 2) {
        // Frame3D shrinks edge, so the second call draws the inner of the two rings.
        QRect edge = rect();
        Frame3D(screen, edge, ToQColor(clBtnShadow), ToQColor(clBtnHighlight), 1);
        Frame3D(screen, edge, ToQColor(cl3DDkShadow), ToQColor(cl3DLight), 1);
    }
    if (client.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The buffer holds device pixels while Paint keeps using logical ones: at a ratio of 1.5, a
    // client area of 100 x 40 gets a 150 x 60 image.
    QImage buffer(client.size() * ratio, QImage::Format_RGB32);
    buffer.setDevicePixelRatio(ratio);
    {
        // The block ends the painter before the image is drawn to the screen.
        QPainter canvas(&buffer);
        Paint(canvas);
    }
    screen.drawImage(client.topLeft(), buffer);
}

// With a full repaint or a caption everything is redrawn. Otherwise Qt repaints only what the
// resize uncovers, and the strips below add the places where the old right and bottom frame edges
// stood. The signal comes last, when the base class has handled the event.
void TCustomPanel3D::resizeEvent(QResizeEvent* event) {
    FitToPicture();
    if (m_PictureFullRepaint || !m_Caption.isEmpty()) {
        update();
    } else {
        const int b = AlignInset();
        const int w = event->oldSize().width(), h = event->oldSize().height();
        // The first resize carries an invalid old size of -1, which marks no strip; neither does a
        // panel with an inset of 0.
        if (b > 0 && w >= 0 && h >= 0) {
            // Example: old width 185 and inset 1 mark columns 183 and 184, the old bevel and one
            // pixel beside it.
            if (width() != w)
                update(QRect(w - b - 1, 0, b + 1, h));
            if (height() != h)
                update(QRect(0, h - b - 1, w, b + 1));
        }
    }
    QWidget::resizeEvent(event);
    emit OnResize();
}

// A plain move raises OnResize too, so handlers must not assume that the size has changed.
void TCustomPanel3D::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit OnResize();
}

int TCustomPanel3D::NonClientWidth() const {
    if (m_BorderStyle != TBorderStyle::bsSingle)
        return 0;
    return m_Ctl3D ? 2 : 1;
}

// Width of the frame as actually painted, without the extra pixel of FrameInset. It places the
// child layout and the strips in resizeEvent.
int TCustomPanel3D::AlignInset() const {
    int inset = m_BorderWidth;
    if (m_BevelOuter != TBevelCut::bvNone)
        inset += m_BevelWidth;
    if (m_BevelInner != TBevelCut::bvNone)
        inset += m_BevelWidth;
    return inset;
}

void TCustomPanel3D::FrameChanged() {
    FitToPicture();
    update();
    // Children are laid out by any QLayout inside the contents rectangle, i.e. inside the frame.
    const int margin = NonClientWidth() + AlignInset();
    setContentsMargins(margin, margin, margin, margin);
}

void TCustomPanel3D::PictureChanged() {
    if (!m_Drawing)
        update();
}

// Builds the transparent copy on first use and keeps it until SetPicture replaces the picture, so
// switching PictureTransparent off and on costs no second conversion. The reference points to a
// member and is meant for immediate use.
const QImage& TCustomPanel3D::ShownPicture() {
    if (!m_PictureTransparent || m_Picture.isNull())
        return m_Picture;
    if (m_TransparentPicture.isNull())
        m_TransparentPicture = ClearKeyColour(m_Picture);
    return m_TransparentPicture;
}
