// The bitmap button: construction, properties, switch groups and size. Pointer, keyboard,
// focus and cursor handling are in GeminoButtonInput.cpp, the face in GeminoButtonPaint.cpp.
#include "controls/GeminoButton.h"

#include "controls/ControlsAccessible.h"

#include "controls/Panel3D.h" // TBevelCut's values

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace {

// Caption look setters store and repaint only when the value differs.
template <typename T> bool Store(T& field, T value) {
    // The result tells the caller whether a repaint is due. Both arguments must have the same type
    // for T to be deduced.
    if (field == value)
        return false;
    field = value;
    return true;
}

// The look bitmaps are plain 24-bit pictures; alpha plays no part.
QImage OwnCopy(const QImage& image) {
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// QWidget comes first in the base list, so the widget ControlColor keeps a reference to is already
// constructed.
TCustomGeminoButton::TCustomGeminoButton(QWidget* parent)
    : QWidget(parent), ControlColor(static_cast<QWidget&>(*this)) {
    InstallControlsAccessibility();
    resize(101, 25);
    // Without tracking, Qt reports pointer moves only while a button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    // Qt must not focus on every press: only a press on the active area takes the focus.
    setFocusPolicy(Qt::TabFocus);
    // Qt no longer clears the background before painting, so the face has to cover every pixel of
    // the button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_PollTimer.setInterval(10);
    connect(&m_PollTimer, &QTimer::timeout, this, &TCustomGeminoButton::PollStep);
}

TCustomGeminoButton::~TCustomGeminoButton() {
    m_PollTimer.stop();
    ResetAppCursor();
}

// --- Properties ------------------------------------------------------------------------------

void TCustomGeminoButton::SetCaption(const QString& value) {
    if (value == m_Caption)
        return;
    m_Caption = value;
    // Must follow the assignment, because the access key is marked in the caption itself.
    RegrabAccelerator();
    update();
    NotifyNameChanged(this);
}

void TCustomGeminoButton::SetCursor(const QCursor& value) {
    m_Cursor = value;
    ApplyWidgetCursor(true);
}

QMenu* TCustomGeminoButton::PopupMenu() const {
    // m_PopupMenu is a QPointer: it turns null when the menu is deleted elsewhere, so callers have
    // to test the result.
    return m_PopupMenu;
}

void TCustomGeminoButton::SetPopupMenu(QMenu* menu) {
    m_PopupMenu = menu;
}

QAction* TCustomGeminoButton::Action() const {
    return m_Action;
}

void TCustomGeminoButton::SetAction(QAction* action) {
    m_Action = action;
}

void TCustomGeminoButton::SetButtNormal(const QImage& value) {
    m_ButtNormal = OwnCopy(value);
    update();
}

void TCustomGeminoButton::SetButtMarkiert(const QImage& value) {
    m_ButtMarkiert = OwnCopy(value);
}

void TCustomGeminoButton::SetButtGedrueckt(const QImage& value) {
    m_ButtGedrueckt = OwnCopy(value);
    if (m_Pressed)
        update();
}

void TCustomGeminoButton::SetButtMaske(const QImage& value) {
    m_ButtMaske = OwnCopy(value);
    // Stretches the new mask to the present size at once, so that its pixels line up with the
    // button's without waiting for the next resize; this also schedules the repaint.
    Resize();
}

void TCustomGeminoButton::SetButtTransparent(bool value) {
    if (value == m_ButtTransparent)
        return;
    m_ButtTransparent = value;
    update();
}

void TCustomGeminoButton::SetDown(bool value) {
    if (m_ButtTyp == TButtTyp::Button || value == m_Down)
        return;
    m_Down = value;
    // Index 0 means no group. The others are called with false, which skips this branch, so the
    // recursion ends after one level.
    if (value && m_GroupIndex != 0)
        for (TCustomGeminoButton* other : GroupButtons())
            other->SetDown(false);
    // repaint() draws at once instead of waiting for the event loop; the buttons released above
    // have already redrawn themselves the same way.
    repaint();
}

void TCustomGeminoButton::SetAllowAllUp(bool value) {
    if (value == m_AllowAllUp)
        return;
    // Stored before it is passed on, since that ends the recursion: A sets B, B sets C, and their
    // calls back to A stop at the equality test above.
    m_AllowAllUp = value;
    for (TCustomGeminoButton* other : GroupButtons())
        other->SetAllowAllUp(value);
}

void TCustomGeminoButton::SetGroupIndex(int value) {
    if (value == m_GroupIndex)
        return;
    m_GroupIndex = value;
    if (!parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* button = qobject_cast<TCustomGeminoButton*>(child);
        if (button && button->m_GroupIndex == value) {
            m_AllowAllUp = button->m_AllowAllUp;
            return;
        }
    }
}

void TCustomGeminoButton::SetTabStop(bool value) {
    m_TabStop = value;
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

void TCustomGeminoButton::SetAutoSize(bool value) {
    if (value == m_AutoSize)
        return;
    // Turning AutoSize off leaves the button at its current size; turning it on fits the button
    // right away.
    m_AutoSize = value;
    if (value) {
        int w = width(), h = height();
        CanAutoSize(w, h);
        resize(w, h);
    }
}

// The arguments come in as the current size and only the free dimensions are replaced. For a 101 x
// 25 button with an 80 x 20 picture, alNone gives 80 x 20, alTop 101 x 20 and alLeft 80 x 25,
// while alClient changes nothing. Without a picture both values stay as they are.
bool TCustomGeminoButton::CanAutoSize(int& newWidth, int& newHeight) const {
    if (m_ButtNormal.isNull())
        return true;
    if (m_Align == TAlign::alNone || m_Align == TAlign::alLeft || m_Align == TAlign::alRight)
        newWidth = m_ButtNormal.width();
    if (m_Align == TAlign::alNone || m_Align == TAlign::alTop || m_Align == TAlign::alBottom)
        newHeight = m_ButtNormal.height();
    return true;
}

void TCustomGeminoButton::SetAlignment(TAlignment value) {
    if (Store(m_Alignment, value))
        update();
}

void TCustomGeminoButton::SetTextLayout(TTextLayout value) {
    if (Store(m_TextLayout, value))
        update();
}

void TCustomGeminoButton::SetTextOffsetHorz(std::uint8_t value) {
    if (Store(m_TextOffsetHorz, value))
        update();
}

void TCustomGeminoButton::SetTextOffsetVert(std::uint8_t value) {
    if (Store(m_TextOffsetVert, value))
        update();
}

void TCustomGeminoButton::SetTextShow(bool value) {
    if (Store(m_TextShow, value))
        update();
}

void TCustomGeminoButton::SetTextStyle(TTextStyle value) {
    if (Store(m_TextStyle, value))
        update();
}

void TCustomGeminoButton::SetTextWordWrap(bool value) {
    if (Store(m_TextWordWrap, value))
        update();
}

void TCustomGeminoButton::SetTextShadowColor(TColor value) {
    if (Store(m_TextShadowColor, value))
        update();
}

void TCustomGeminoButton::SetTextMarkiertColor(TColor value) {
    if (Store(m_TextMarkiertColor, value))
        update();
}

void TCustomGeminoButton::SetTextMarkiertShadowColor(TColor value) {
    if (Store(m_TextMarkiertShadowColor, value))
        update();
}

void TCustomGeminoButton::SetTextGedruecktColor(TColor value) {
    if (Store(m_TextGedruecktColor, value))
        update();
}

void TCustomGeminoButton::SetTextGedruecktShadowColor(TColor value) {
    if (Store(m_TextGedruecktShadowColor, value))
        update();
}

std::vector<TCustomGeminoButton*> TCustomGeminoButton::GroupButtons() const {
    std::vector<TCustomGeminoButton*> group;
    if (!parentWidget())
        return group;
    // Only direct children of the same parent count, and qobject_cast skips other kinds of widget.
    // Index 0 is matched like any other, which is why SetDown tests for it first.
    for (QObject* child : parentWidget()->children()) {
        auto* button = qobject_cast<TCustomGeminoButton*>(child);
        if (button && button != this && button->m_GroupIndex == m_GroupIndex)
            group.push_back(button);
    }
    return group;
}

void TCustomGeminoButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    // The colour setters of ControlColor only change the palette; their repaint comes about here.
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TCustomGeminoButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_AutoSize) {
        int w = width(), h = height();
        CanAutoSize(w, h);
        // A visible widget gets its resize event from within resize(), and in that nested run the
        // size already fits, so it goes on to Resize(). A hidden widget gets the event only when
        // shown, so this run carries on and stretches the mask to the new size itself.
        if (QSize(w, h) != size()) {
            resize(w, h);
            if (isVisible())
                return; // the resize above has run this handler with the final size
        }
    }
    Resize();
}

// Fits the hit mask to the button. FastTransformation picks existing pixels instead of blending
// them, so black stays exactly black and no grey edges arise; that matters because only black
// pixels react to the pointer.
void TCustomGeminoButton::Resize() {
    // Each resize stretches the already stretched mask again; a collapsed button keeps it.
    if (!m_ButtMaske.isNull() && width() > 0 && height() > 0)
        m_ButtMaske = m_ButtMaske.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
}

// --- TGeminoButton ---------------------------------------------------------------------------

TGeminoButton::TGeminoButton(QWidget* parent) : TCustomGeminoButton(parent) {}
