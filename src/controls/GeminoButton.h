// TCustomGeminoButton / TGeminoButton: a focusable button drawn from bitmaps, with a hit mask,
// caption colours per look, push buttons and switches that form radio groups.
#pragma once

#include "controls/ControlColor.h"
#include "controls/Text3D.h" // TAlignment, TTextLayout
#include "controls/TextStyle.h"
#include "platform/Colors.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QAction;
class QMenu;

// Button: a push button, never down. Schalter: a switch that clicks move down and up.
enum class TButtTyp : std::uint8_t { Button, Schalter };

class TCustomGeminoButton : public QWidget, public ControlColor {
    Q_OBJECT

public:
    // Which edge the button keeps to; only CanAutoSize reads it (Qt places widgets itself).
    enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

    explicit TCustomGeminoButton(QWidget* parent = nullptr);
    ~TCustomGeminoButton() override;

    // --- Caption, colours, cursor, menu -------------------------------------------------------
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    // The cursor shown over the active area; QWidget::setCursor sets it too.
    QCursor Cursor() const { return m_Cursor; }
    void SetCursor(const QCursor& value);
    // Opened at the pointer on a right click inside the button; not owned.
    QMenu* PopupMenu() const;
    void SetPopupMenu(QMenu* menu);
    // Runs on a click when no handler is connected to clicked(); not owned.
    QAction* Action() const;
    void SetAction(QAction* action);

    // --- Bitmaps (copied in) -------------------------------------------------------------------
    const QImage& ButtNormal() const { return m_ButtNormal; }
    void SetButtNormal(const QImage& value);
    const QImage& ButtMarkiert() const { return m_ButtMarkiert; }
    void SetButtMarkiert(const QImage& value);
    const QImage& ButtGedrueckt() const { return m_ButtGedrueckt; }
    void SetButtGedrueckt(const QImage& value);
    // Only black pixels react to the pointer; stretched to the button at every resize.
    const QImage& ButtMaske() const { return m_ButtMaske; }
    void SetButtMaske(const QImage& value);
    bool ButtTransparent() const { return m_ButtTransparent; }
    void SetButtTransparent(bool value);

    // --- Switch behaviour ----------------------------------------------------------------------
    TButtTyp ButtTyp() const { return m_ButtTyp; }
    void SetButtTyp(TButtTyp value) { m_ButtTyp = value; }
    bool Down() const { return m_Down; }
    void SetDown(bool value);
    int GroupIndex() const { return m_GroupIndex; }
    void SetGroupIndex(int value);
    bool AllowAllUp() const { return m_AllowAllUp; }
    void SetAllowAllUp(bool value);

    // --- Focus and size ------------------------------------------------------------------------
    // Tab key reaches the button; a taken press focuses it either way.
    bool TabStop() const { return m_TabStop; }
    void SetTabStop(bool value);
    bool ButtShowFocus() const { return m_ButtShowFocus; }
    void SetButtShowFocus(bool value) { m_ButtShowFocus = value; }
    bool TextShowFocus() const { return m_TextShowFocus; }
    void SetTextShowFocus(bool value) { m_TextShowFocus = value; }
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool value);
    TAlign Align() const { return m_Align; }
    void SetAlign(TAlign value) { m_Align = value; }
    // The size AutoSize gives: ButtNormal's, per the edges Align leaves free. Always true.
    bool CanAutoSize(int& newWidth, int& newHeight) const;

    // --- Caption look --------------------------------------------------------------------------
    TAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TAlignment value);
    TTextLayout TextLayout() const { return m_TextLayout; }
    void SetTextLayout(TTextLayout value);
    std::uint8_t TextOffsetHorz() const { return m_TextOffsetHorz; }
    void SetTextOffsetHorz(std::uint8_t value);
    std::uint8_t TextOffsetVert() const { return m_TextOffsetVert; }
    void SetTextOffsetVert(std::uint8_t value);
    bool TextShow() const { return m_TextShow; }
    void SetTextShow(bool value);
    TTextStyle TextStyle() const { return m_TextStyle; }
    void SetTextStyle(TTextStyle value);
    bool TextWordWrap() const { return m_TextWordWrap; }
    void SetTextWordWrap(bool value);
    TColor TextShadowColor() const { return m_TextShadowColor; }
    void SetTextShadowColor(TColor value);
    TColor TextMarkiertColor() const { return m_TextMarkiertColor; }
    void SetTextMarkiertColor(TColor value);
    TColor TextMarkiertShadowColor() const { return m_TextMarkiertShadowColor; }
    void SetTextMarkiertShadowColor(TColor value);
    TColor TextGedruecktColor() const { return m_TextGedruecktColor; }
    void SetTextGedruecktColor(TColor value);
    TColor TextGedruecktShadowColor() const { return m_TextGedruecktShadowColor; }
    void SetTextGedruecktShadowColor(TColor value);

    // --- Pointer and keyboard state ------------------------------------------------------------
    bool HasFocus() const { return m_HasFocus; }
    bool Pressed() const { return m_Pressed; }
    bool SwallowUp() const { return m_SwallowUp; }
    bool Hover() const { return m_Hover; }
    bool Inside() const { return m_Inside; }
    bool KeyClick() const { return m_KeyClick; }
    // The hover poll runs while the pointer is over the active area.
    bool PollActive() const { return m_PollTimer.isActive(); }

    // Recomputes Inside and Hover from the pointer position.
    void UpdateHover();
    // One tick of the hover poll: the pointer-move handling at (0, 0).
    void PollStep();
    // A click as the mouse release raises it: subject to the pointer unless KeyClick is set.
    void Click();
    // A character the window offers as a possible accelerator (Space needs the focus).
    // Returns whether the button took it. Alt+accelerator and keys typed into the focused button
    // arrive here by themselves; a window may offer other unhandled keys.
    bool DialogChar(QChar ch);
    // Enter without Shift, Ctrl or Alt while the button has the focus.
    bool DialogKey(int key, Qt::KeyboardModifiers modifiers);
    // A click from the keyboard or from assistive technology: the pointer does not matter.
    void Press() { KeyboardClick(); }

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mouseMoved(Qt::KeyboardModifiers shift, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    // The pointer in global coordinates; a seam so the pointer can be stood in for.
    virtual QPoint PointerPos() const;
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void Resize();
    // Builds the whole face off-screen and copies it to the button in one step.
    virtual void Paint();

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Look {
        const QImage* bitmap;
        TColor text;
        TColor shadow;
    };
    Look SelectLook() const;
    QImage RenderFace() const;

    // The other buttons of this class under the same parent with the same GroupIndex.
    std::vector<TCustomGeminoButton*> GroupButtons() const;
    bool Focused() const;
    bool TakeFocus();
    bool CanFocus() const;
    void KeyboardClick();
    void RegrabAccelerator();
    void ApplyWidgetCursor(bool force = false);
    void SetAppCursor(const QCursor& cursor);
    void ResetAppCursor();
    void SetOwnerCursor();

    QString m_Caption;
    QImage m_ButtNormal, m_ButtMarkiert, m_ButtGedrueckt, m_ButtMaske;
    bool m_ButtTransparent = false;
    TButtTyp m_ButtTyp = TButtTyp::Button;
    bool m_Down = false;
    int m_GroupIndex = 0;
    bool m_AllowAllUp = false;
    bool m_TabStop = true;
    bool m_ButtShowFocus = false;
    bool m_TextShowFocus = false;
    bool m_AutoSize = false;
    TAlign m_Align = TAlign::alNone;
    TAlignment m_Alignment = TAlignment::taCenter;
    TTextLayout m_TextLayout = TTextLayout::tlCenter;
    std::uint8_t m_TextOffsetHorz = 0;
    std::uint8_t m_TextOffsetVert = 0;
    bool m_TextShow = true;
    TTextStyle m_TextStyle = TTextStyle::taNone;
    bool m_TextWordWrap = false;
    TColor m_TextShadowColor = clWhite;
    TColor m_TextMarkiertColor = clBlack;
    TColor m_TextMarkiertShadowColor = clWhite;
    TColor m_TextGedruecktColor = clBlack;
    TColor m_TextGedruecktShadowColor = clWhite;
    QCursor m_Cursor;
    QPointer<QMenu> m_PopupMenu;
    QPointer<QAction> m_Action;

    QTimer m_PollTimer;
    bool m_HasFocus = false;
    bool m_Pressed = false;
    bool m_SwallowUp = false;
    bool m_Hover = false;
    bool m_Inside = false;
    bool m_KeyClick = false;
    // A left press arrived here; its release may click (double presses do not).
    bool m_ClickPending = false;
    QPoint m_LastMovePos{-1, -1}; // where the last pointer move was reported
    // The window's focus rests here (survives deactivation and popups).
    bool m_FormFocus = false;
    bool m_OwnAppCursor = false;
    bool m_SettingCursor = false;
    int m_ShortcutId = 0;
};

class TGeminoButton : public TCustomGeminoButton {
    Q_OBJECT

public:
    explicit TGeminoButton(QWidget* parent = nullptr);
};
