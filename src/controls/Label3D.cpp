// TCustomLabel3D: properties, auto-size, accelerator and painting on the parent's surface.
#include "controls/Label3D.h"

#include "controls/ControlsAccessible.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

// The label starts at 100 by 21 pixels and keeps that size until a fit or a caller changes it. The
// opaque attribute has to mirror m_Transparent: set, it tells Qt that Paint covers every pixel, so
// nothing of the parent is drawn beneath.
TCustomLabel3D::TCustomLabel3D(QWidget* parent)
    : QWidget(parent), ControlColor(static_cast<QWidget&>(*this)) {
    InstallControlsAccessibility();
    resize(100, 21);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_Transparent);
}

TCustomLabel3D::~TCustomLabel3D() {
    delete m_Shortcut; // held by the window, which may outlive the label
}

// No refit here: alignment has no part in the size, it only decides which edge stays put at the
// next fit.
void TCustomLabel3D::SetAlignment(TAlignment value) {
    if (value == m_Alignment)
        return;
    m_Alignment = value;
    update();
}

// Switching auto-size off leaves the label at its current size, since FitToCaption then returns at
// once.
void TCustomLabel3D::SetAutoSize(bool value) {
    if (value == m_AutoSize)
        return;
    m_AutoSize = value;
    FitToCaption();
}

void TCustomLabel3D::SetBorderStyle(TLabelBorderStyle value) {
    if (value == m_BorderStyle)
        return;
    m_BorderStyle = value;
    update();
}

void TCustomLabel3D::SetFocusControl(QWidget* value) {
    m_FocusControl = value;
    UpdateShortcut();
}

void TCustomLabel3D::SetLayout(TTextLayout value) {
    m_Layout = value;
    update();
}

void TCustomLabel3D::SetShowAccelChar(bool value) {
    if (value == m_ShowAccelChar)
        return;
    m_ShowAccelChar = value;
    UpdateShortcut();
    update();
}

// The fit does not measure these lines, so a new set only needs a repaint.
void TCustomLabel3D::SetText(const QStringList& lines) {
    m_Text.Assign(lines);
    update();
}

void TCustomLabel3D::SetTextOffsetHorz(int value) {
    // Clamping comes before the comparison, so asking for 60 when the offset is already 50 counts
    // as no change.
    value = std::clamp(value, 0, 50);
    if (value == m_TextOffsetHorz)
        return;
    m_TextOffsetHorz = value;
    m_AutoSize ? FitToCaption() : update();
}

void TCustomLabel3D::SetTextOffsetVert(int value) {
    value = std::clamp(value, 0, 50);
    if (value == m_TextOffsetVert)
        return;
    m_TextOffsetVert = value;
    m_AutoSize ? FitToCaption() : update();
}

void TCustomLabel3D::SetTextScale(bool value) {
    if (value == m_TextScale)
        return;
    m_TextScale = value;
    update();
}

void TCustomLabel3D::SetTextShadowColor(TColor value) {
    m_TextShadowColor = value;
    update();
}

void TCustomLabel3D::SetTextShadowWidth(int value) {
    m_TextShadowWidth = std::clamp(value, 1, 15);
    m_AutoSize ? FitToCaption() : update();
}

void TCustomLabel3D::SetTextStyle(TTextStyle value) {
    m_TextStyle = value;
    update();
}

// The explicit repaint covers the cases where the fit does nothing or ends at the same size.
void TCustomLabel3D::SetWordWrap(bool value) {
    if (value == m_WordWrap)
        return;
    m_WordWrap = value;
    FitToCaption();
    update();
}

void TCustomLabel3D::SetTransparent(bool value) {
    if (value == m_Transparent)
        return;
    m_Transparent = value;
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

// The caption is stored first because the steps after it work from the label's text. A new caption
// of equal size causes no resize, hence the separate repaint.
void TCustomLabel3D::SetCaption(const QString& value) {
    m_Caption = value;
    UpdateShortcut();
    FitToCaption();
    update();
    NotifyNameChanged(this);
}

// Size is the text plus a margin on both sides plus room for the shadow: text 40 wide, offset 2
// and a taShadow width of 3 give 4 + 40 + 3 = 47. Other styles reserve no shadow room.
void TCustomLabel3D::FitToCaption() {
    if (!m_AutoSize)
        return;
    const int shadow = m_TextStyle == TTextStyle::taShadow ? m_TextShadowWidth : 0;
    // A word-wrapped caption is measured in the width it is drawn in, so the size stays put.
    QRect r = rect();
    // At width 100, offset 5 and shadow 3 the text gets 87 pixels; a line that fills them leads
    // back to 100. The lower bound of 1 keeps the width positive when the margins use up a narrow
    // label.
    if (m_WordWrap)
        r.setWidth(std::max(1, width() - 2 * m_TextOffsetHorz - shadow));
    int flags = Qt::TextExpandTabs | (m_WordWrap ? int(Qt::TextWordWrap) : 0);
    // An empty caption measures as one blank so that every fit gives the same size.
    const QString text = LabelText().isEmpty() ? QStringLiteral(" ") : LabelText();
    if (m_ShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    // A lone "&" would be taken as a mnemonic mark and measure as nothing; the added blank gives
    // it a character to mark.
    const QString measured =
        m_ShowAccelChar && text == QLatin1String("&") ? QStringLiteral("& ") : text;
    const QRect m = MeasureText(font(), r, flags, measured);
    const int w = 2 * m_TextOffsetHorz + m.width() + shadow;
    const int h = 2 * m_TextOffsetVert + m.height() + shadow;
    // Right-justified labels keep their right edge: at x 200 and width 100, a new width of 60
    // moves x to 240, so the edge stays at 300. The others, centred ones included, keep their left
    // edge.
    const int left = m_Alignment == TAlignment::taRightJustify ? x() + width() - w : x();
    setGeometry(left, y(), w, h);
}

// Returns true only when the focus was handed over. Case is ignored in the comparison.
bool TCustomLabel3D::DialogChar(QChar ch) {
    if (!m_FocusControl || !isEnabled() || !m_ShowAccelChar)
        return false;
    const QChar accel = AccelChar(LabelText());
    // The null test must come first, or a null character would match a caption that has no
    // accelerator.
    if (accel.isNull() || accel.toUpper() != ch.toUpper())
        return false;
    QWidget* target = m_FocusControl;
    // setFocus disregards the focus policy, and on a hidden widget it takes effect once that
    // widget is shown, so both are ruled out beforehand.
    if (!target->isEnabled() || !target->isVisible() || target->focusPolicy() == Qt::NoFocus)
        return false;
    target->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// Painting goes from back to front: background, border, text, then the OnPaint handlers, which can
// draw over everything.
void TCustomLabel3D::Paint(QPainter& canvas) {
    if (!m_Transparent)
        canvas.fillRect(rect(), ActiveColor(*this, QPalette::Window));
    DrawBorder(canvas);

    // The rectangle's right and bottom start at the corner pixels, one short of the edges.
    int left = m_TextOffsetHorz, top = m_TextOffsetVert;
    int right = width() - 1 - m_TextOffsetHorz, bottom = height() - 1 - m_TextOffsetVert;
    const int flags = CaptionFlags();
    // Top layout keeps the whole area unmeasured; the others shrink it to the text and then move
    // it down. With height 50, offset 2 and a measured bottom of 15, bottom layout shifts by 33,
    // so the text ends at 48, and centre layout shifts by 17.
    if (m_Layout != TTextLayout::tlTop) {
        const QRect m = MeasureCaption(QRect(left, top, right - left, bottom - top), flags);
        right = m.left() + m.width();
        bottom = m.top() + m.height();
        const int dy = m_Layout == TTextLayout::tlBottom ? height() - bottom - m_TextOffsetVert
                                                         : (height() - bottom) / 2;
        top += dy;
        bottom += dy;
    }
    int dx = 0;
    // This also evens out the missing corner pixel: width 100 and offset 5 give an unmeasured
    // right of 94, so the shift is 1 and the text ends at 95, the margin.
    if (m_Alignment == TAlignment::taRightJustify)
        dx = width() - right - m_TextOffsetHorz;
    else if (m_Alignment == TAlignment::taCenter)
        dx = (width() - right) / 2;
    const QRect tr(left + dx, top, right - left, bottom - top);

    // Caption and lines exclude each other: the lines show only while the label text is empty, and
    // they use their own rectangle instead of tr.
    if (!LabelText().isEmpty())
        DrawCaption(canvas, tr, flags);
    else
        DrawLines(canvas);
    // The painter lives only for the current paint event, so a handler must not keep the pointer.
    emit OnPaint(&canvas);
}

void TCustomLabel3D::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        FitToCaption();
    if (event->type() == QEvent::EnabledChange && m_Shortcut)
        m_Shortcut->setEnabled(isEnabled());
    // A new parent can mean a new window, and the shortcut belongs to the window, so it is rebuilt
    // there.
    if (event->type() == QEvent::ParentChange)
        UpdateShortcut();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TCustomLabel3D::paintEvent(QPaintEvent*) {
    // Qt's backing store already composes the parent and this label off screen.
    QPainter canvas(this);
    Paint(canvas);
}

// Paint measures and draws with this one set of flags, so both break lines and treat "&" alike.
int TCustomLabel3D::CaptionFlags() const {
    return AlignmentFlag(m_Alignment) | Qt::TextExpandTabs |
           (m_WordWrap ? int(Qt::TextWordWrap) : 0) |
           (m_ShowAccelChar ? int(Qt::TextShowMnemonic) : 0);
}

QRect TCustomLabel3D::MeasureCaption(const QRect& rect, int flags) const {
    QString text = LabelText();
    if (text.isEmpty())
        return rect;
    if (m_ShowAccelChar && text == QLatin1String("&"))
        text = QStringLiteral("& ");
    return MeasureText(font(), rect, flags, text);
}

void TCustomLabel3D::DrawCaption(QPainter& canvas, const QRect& rect, int flags) {
    const QString text = LabelText();
    canvas.setFont(font());
    // Disabled text looks engraved whatever the style: a light copy one pixel down and right, then
    // the dark text over it.
    if (!isEnabled()) {
        canvas.setPen(ToQColor(clBtnHighlight));
        DrawText(canvas, rect.translated(1, 1), flags, text);
        canvas.setPen(ToQColor(clBtnShadow));
        DrawText(canvas, rect, flags, text);
        return;
    }
    const auto copies =
        EffectCopies(m_TextStyle, ToQColor(m_TextShadowColor), m_TextShadowWidth, true);
    // The copies go first so that the text itself lies on top of them.
    for (const TextCopy& copy : copies) {
        canvas.setPen(copy.color);
        DrawText(canvas, rect.translated(copy.offset, copy.offset), flags, text);
    }
    canvas.setPen(ActiveColor(*this, QPalette::WindowText));
    DrawText(canvas, rect, flags, text);
}

void TCustomLabel3D::DrawBorder(QPainter& canvas) {
    const int l = 0, t = 0, rt = width() - 1, b = height() - 1; // the corner pixels
    const QColor highlight = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    switch (m_BorderStyle) {
    case TLabelBorderStyle::sbsNone:
        break;
    case TLabelBorderStyle::sbsSingle:
        DrawPolyline(canvas, {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, t}}, Qt::black);
        break;
    case TLabelBorderStyle::sbsLowered:
    case TLabelBorderStyle::sbsRaised: {
        const bool lowered = m_BorderStyle == TLabelBorderStyle::sbsLowered;
        DrawPolyline(canvas, {{l, b}, {l, t}, {rt, t}}, lowered ? shadow : highlight);
        DrawPolyline(canvas, {{l, b}, {rt, b}, {rt, t}}, lowered ? highlight : shadow);
        break;
    }
    case TLabelBorderStyle::sbsFrame:
    // Both frames are one pixel smaller than the label and offset by one: at width 100 they span
    // columns 1 to 99 and 0 to 98. The second is drawn over the first where they cross.
    case TLabelBorderStyle::sbsInFrame: {
        const bool groove = m_BorderStyle == TLabelBorderStyle::sbsFrame;
        FrameRect(canvas, QRect(l + 1, t + 1, rt - l, b - t), groove ? shadow : highlight);
        FrameRect(canvas, QRect(l, t, rt - l, b - t), groove ? highlight : shadow);
        break;
    }
    // Two nested outlines, dark at the top and left, light at the bottom and right, give a sunken
    // edge two pixels deep.
    case TLabelBorderStyle::sbsBorder:
        DrawPolyline(canvas, {{l, b}, {l, t}, {rt, t}}, shadow);
        DrawPolyline(canvas, {{l + 1, b - 1}, {l + 1, t + 1}, {rt - 1, t + 1}},
                     ToQColor(cl3DDkShadow));
        DrawPolyline(canvas, {{l, b}, {rt, b}, {rt, t}}, highlight);
        DrawPolyline(canvas, {{l + 1, b - 1}, {rt - 1, b - 1}, {rt - 1, t + 1}},
                     ToQColor(cl3DLight));
        break;
    }
}

void TCustomLabel3D::DrawLines(QPainter& canvas) {
    if (m_Text.Count() == 0)
        return;
    TextLinesLook look;
    look.textRect = QRect(m_TextOffsetHorz, m_TextOffsetVert, width() - 2 * m_TextOffsetHorz,
                          height() - 2 * m_TextOffsetVert);
    look.horz = m_Alignment;
    look.vert = m_Layout == TTextLayout::tlTop      ? TAlignmentVert::taTopJustify
                : m_Layout == TTextLayout::tlCenter ? TAlignmentVert::taMiddleJustify
                                                    : TAlignmentVert::taBottomJustify;
    look.scale = m_TextScale;
    look.style = m_TextStyle;
    look.shadowColor = ToQColor(m_TextShadowColor);
    look.shadowWidth = m_TextShadowWidth;
    // Lines have no disabled look: the font colour in every state.
    look.color = ActiveColor(*this, QPalette::WindowText);
    // Lines treat "&" as a mnemonic mark whatever m_ShowAccelChar says, and they are not wrapped.
    const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs;
    DrawTextLines(canvas, font(), m_Text.Lines(), look, FontLineMeasure(font(), flags));
}

// Rebuilds the shortcut from scratch whenever the caption, the target, the accelerator setting or
// the parent changes. The old one goes first, since two shortcuts on one key would be ambiguous
// and neither would raise activated. Without a target or an accelerator none is created.
void TCustomLabel3D::UpdateShortcut() {
    delete m_Shortcut;
    const QChar accel = AccelChar(LabelText());
    if (!m_FocusControl || !m_ShowAccelChar || accel.isNull())
        return;
    // The window holds the shortcut: Qt offers none to a hidden widget, and a hidden label's
    // accelerator still moves the focus. A disabled label leaves the key to other controls.
    m_Shortcut = new QShortcut(QKeySequence(int(Qt::ALT) | accel.toUpper().unicode()), window());
    m_Shortcut->setContext(Qt::WindowShortcut);
    m_Shortcut->setEnabled(isEnabled());
    // The accelerator is read again when the key is pressed, and DialogChar checks the target's
    // state at that moment. Naming the label as context ends the connection with it.
    connect(m_Shortcut, &QShortcut::activated, this,
            [this] { DialogChar(AccelChar(LabelText())); });
}
