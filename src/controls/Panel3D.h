// TCustomPanel3D / TPanel3D: a container that paints a background, a picture, two bevels and
// text lines with a 3D effect, optional font scaling and an optional stroked outline.
#pragma once

#include "controls/ControlColor.h"
#include "controls/Text3D.h"
#include "controls/TextStrings.h"
#include "controls/TextStyle.h"
#include "platform/Colors.h"

#include <QImage>
#include <QPainter> // the paint signal's argument
#include <QWidget>
#include <cstdint>

enum class TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle : std::uint8_t { bsNone, bsSingle };
// Raster operations of the outline pen.
enum class TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum class TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

class TCustomPanel3D : public QWidget, public ControlColor {
    Q_OBJECT

public:
    explicit TCustomPanel3D(QWidget* parent = nullptr);
    ~TCustomPanel3D() override;

    TAlignment AlignmentHorz() const { return m_AlignmentHorz; }
    void SetAlignmentHorz(TAlignment value);
    TAlignmentVert AlignmentVert() const { return m_AlignmentVert; }
    void SetAlignmentVert(TAlignmentVert value);
    TBevelCut BevelInner() const { return m_BevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return m_BevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return m_BevelWidth; }
    void SetBevelWidth(int value); // 1 and up
    // bsSingle draws a one-pixel black border, or with Ctl3D a two-pixel sunken edge, around
    // the client area, as a window border would.
    TBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    int BorderWidth() const { return m_BorderWidth; }
    void SetBorderWidth(int value); // 0 and up
    bool Ctl3D() const { return m_Ctl3D; }
    void SetCtl3D(bool value);

    const QImage& Picture() const { return m_Picture; }
    void SetPicture(const QImage& value);
    TAlignment PictureAlignmentHorz() const { return m_PictureAlignmentHorz; }
    void SetPictureAlignmentHorz(TAlignment value);
    TAlignmentVert PictureAlignmentVert() const { return m_PictureAlignmentVert; }
    void SetPictureAlignmentVert(TAlignmentVert value);
    bool PictureAll() const { return m_PictureAll; }
    void SetPictureAll(bool value);
    bool PictureAutoSize() const { return m_PictureAutoSize; }
    void SetPictureAutoSize(bool value);
    bool PictureCenter() const { return m_PictureCenter; }
    void SetPictureCenter(bool value);
    bool PictureDock() const { return m_PictureDock; }
    void SetPictureDock(bool value);
    bool PictureFullRepaint() const { return m_PictureFullRepaint; }
    void SetPictureFullRepaint(bool value);
    bool PictureStretch() const { return m_PictureStretch; }
    void SetPictureStretch(bool value);
    bool PictureTransparent() const { return m_PictureTransparent; }
    void SetPictureTransparent(bool value);

    TTextStrings& Text() { return m_Text; }
    const TTextStrings& Text() const { return m_Text; }
    void SetText(const QStringList& lines);
    void SetText(const TTextStrings& lines) { SetText(lines.Lines()); }
    std::uint8_t TextAbstand() const { return m_TextAbstand; }
    void SetTextAbstand(std::uint8_t value);
    bool TextOutline() const { return m_TextOutline; }
    void SetTextOutline(bool value);
    TColor TextOutlineColor() const { return m_TextOutlineColor; }
    void SetTextOutlineColor(TColor value);
    TPenMode TextOutlineMode() const { return m_TextOutlineMode; }
    void SetTextOutlineMode(TPenMode value);
    TPenStyle TextOutlineStyle() const { return m_TextOutlineStyle; }
    void SetTextOutlineStyle(TPenStyle value);
    std::uint8_t TextOutlineWidth() const { return m_TextOutlineWidth; }
    void SetTextOutlineWidth(std::uint8_t value);
    bool TextScale() const { return m_TextScale; }
    void SetTextScale(bool value);
    TColor TextShadowColor() const { return m_TextShadowColor; }
    void SetTextShadowColor(TColor value);
    std::uint8_t TextShadowWidth() const { return m_TextShadowWidth; }
    void SetTextShadowWidth(std::uint8_t value);
    TTextStyle TextStyle() const { return m_TextStyle; }
    void SetTextStyle(TTextStyle value);

    // Drawn instead of the text lines while not empty. Before the panel is first polished
    // (shown or grabbed), a caption moves into an empty Text as its only line.
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);

    int FrameInset() const;
    QRect TextRect() const;
    QRect PictureRect() const;
    void FitToPicture();

    // The text-scaling loop measures through this seam; empty restores the real font metrics.
    void SetLineMeasure(LineMeasure measure);

signals:
    // Raised while painting, after the bevels and before the text.
    void OnPaint(QPainter* canvas);
    // Raised after a change of position or size.
    void OnResize();

protected:
    virtual void Paint(QPainter& canvas);
    void DrawPicture(QPainter& canvas);
    void DrawTextLines(QPainter& canvas);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    int NonClientWidth() const;
    int AlignInset() const;
    void FrameChanged();
    void PictureChanged();
    const QImage& ShownPicture();

    TAlignment m_AlignmentHorz = TAlignment::taCenter;
    TAlignmentVert m_AlignmentVert = TAlignmentVert::taMiddleJustify;
    TBevelCut m_BevelInner = TBevelCut::bvNone;
    TBevelCut m_BevelOuter = TBevelCut::bvRaised;
    int m_BevelWidth = 1;
    TBorderStyle m_BorderStyle = TBorderStyle::bsNone;
    int m_BorderWidth = 0;
    bool m_Drawing = false;
    QImage m_Picture;
    QImage m_TransparentPicture; // m_Picture with its key colour cleared, made on demand
    TAlignment m_PictureAlignmentHorz = TAlignment::taLeftJustify;
    TAlignmentVert m_PictureAlignmentVert = TAlignmentVert::taTopJustify;
    bool m_PictureAll = false;
    bool m_PictureAutoSize = false;
    bool m_PictureCenter = false;
    bool m_PictureDock = false;
    bool m_PictureFullRepaint = true;
    bool m_PictureStretch = false;
    bool m_PictureTransparent = false;
    TTextStrings m_Text{this};
    std::uint8_t m_TextAbstand = 0;
    bool m_TextOutline = false;
    TColor m_TextOutlineColor = clWhite;
    TPenMode m_TextOutlineMode = TPenMode::pmCopy;
    TPenStyle m_TextOutlineStyle = TPenStyle::psSolid;
    std::uint8_t m_TextOutlineWidth = 0;
    bool m_TextScale = false;
    TColor m_TextShadowColor = clGray;
    std::uint8_t m_TextShadowWidth = 1;
    TTextStyle m_TextStyle = TTextStyle::taShadow;

    QString m_Caption;
    bool m_Ctl3D = true;
    bool m_Created = false;
    LineMeasure m_LineMeasure;
};

// The panel as the windows use it; every property is already public on TCustomPanel3D.
class TPanel3D : public TCustomPanel3D {
    Q_OBJECT

public:
    explicit TPanel3D(QWidget* parent = nullptr) : TCustomPanel3D(parent) {}
};
