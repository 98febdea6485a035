// TCustomLabel3D / TLabel3D: a label drawn on its parent's surface with a 3D text effect, one of
// seven border styles, auto-size and an accelerator that gives the focus to another control.
#pragma once

#include "controls/ControlColor.h"
#include "controls/Text3D.h"
#include "controls/TextStrings.h"
#include "controls/TextStyle.h"
#include "platform/Colors.h"

#include <QPainter> // the paint signal's argument
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QShortcut;

enum class TLabelBorderStyle : std::uint8_t {
    sbsNone,
    sbsSingle,
    sbsLowered,
    sbsRaised,
    sbsFrame,
    sbsInFrame,
    sbsBorder
};

// A transparent child widget without focus stands for the windowless control: with Transparent
// it leaves the parent's drawing untouched where it paints nothing.
class TCustomLabel3D : public QWidget, public ControlColor {
    Q_OBJECT

public:
    explicit TCustomLabel3D(QWidget* parent = nullptr);
    ~TCustomLabel3D() override;

    TAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool value);
    TLabelBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TLabelBorderStyle value);
    // Cleared by itself when that widget is destroyed.
    QWidget* FocusControl() const { return m_FocusControl; }
    void SetFocusControl(QWidget* value);
    TTextLayout Layout() const { return m_Layout; }
    void SetLayout(TTextLayout value);
    bool ShowAccelChar() const { return m_ShowAccelChar; }
    void SetShowAccelChar(bool value);
    TTextStrings& Text() { return m_Text; }
    const TTextStrings& Text() const { return m_Text; }
    void SetText(const QStringList& lines);
    void SetText(const TTextStrings& lines) { SetText(lines.Lines()); }
    int TextOffsetHorz() const { return m_TextOffsetHorz; }
    void SetTextOffsetHorz(int value); // 0 .. 50
    int TextOffsetVert() const { return m_TextOffsetVert; }
    void SetTextOffsetVert(int value); // 0 .. 50
    bool TextScale() const { return m_TextScale; }
    void SetTextScale(bool value);
    TColor TextShadowColor() const { return m_TextShadowColor; }
    void SetTextShadowColor(TColor value);
    int TextShadowWidth() const { return m_TextShadowWidth; }
    void SetTextShadowWidth(int value); // 1 .. 15
    TTextStyle TextStyle() const { return m_TextStyle; }
    void SetTextStyle(TTextStyle value);
    bool WordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return m_Transparent; }
    void SetTransparent(bool value);

    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);

    // Sizes the label to its caption plus the margins (and the shadow's depth) when AutoSize.
    void FitToCaption();
    // A character offered as a possible accelerator: gives the focus to FocusControl when it is
    // the caption's accelerator; true when taken. Alt+accelerator reaches it as a shortcut of the
    // window, also while the label is hidden.
    bool DialogChar(QChar ch);

signals:
    // Raised at the end of painting.
    void OnPaint(QPainter* canvas);

protected:
    // The text that is drawn and measured.
    virtual QString LabelText() const { return m_Caption; }
    virtual void Paint(QPainter& canvas);

    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int CaptionFlags() const;
    QRect MeasureCaption(const QRect& rect, int flags) const;
    void DrawCaption(QPainter& canvas, const QRect& rect, int flags);
    void DrawBorder(QPainter& canvas);
    void DrawLines(QPainter& canvas);
    void UpdateShortcut();

    TAlignment m_Alignment = TAlignment::taLeftJustify;
    bool m_AutoSize = false;
    TLabelBorderStyle m_BorderStyle = TLabelBorderStyle::sbsNone;
    QPointer<QWidget> m_FocusControl;
    TTextLayout m_Layout = TTextLayout::tlTop;
    bool m_ShowAccelChar = true;
    TTextStrings m_Text{this};
    int m_TextOffsetHorz = 5;
    int m_TextOffsetVert = 0;
    bool m_TextScale = false;
    TColor m_TextShadowColor = clWhite;
    int m_TextShadowWidth = 1;
    TTextStyle m_TextStyle = TTextStyle::taNone;
    bool m_WordWrap = false;
    bool m_Transparent = false;

    QString m_Caption;
    QPointer<QShortcut> m_Shortcut;
};

// The label as the windows use it; every property is already public on TCustomLabel3D.
class TLabel3D : public TCustomLabel3D {
    Q_OBJECT

public:
    explicit TLabel3D(QWidget* parent = nullptr) : TCustomLabel3D(parent) {}
};
