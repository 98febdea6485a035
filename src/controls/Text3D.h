// Drawing helpers shared by the 3D controls: font heights, text runs with mnemonic prefixes,
// tabs and word wrap, the 3D text effect, the text-scaling search, frames and polylines.
#pragma once

#include "controls/TextStyle.h"
#include "platform/Colors.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QPainterPath;
class QWidget;

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
// The order is kept from the forms: bottom is 1, middle is 2.
enum class TAlignmentVert : std::uint8_t { taTopJustify, taBottomJustify, taMiddleJustify };
enum class TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

// --- Fonts -------------------------------------------------------------------------------------

// A font height as the forms give it: negative is the character height (Qt's pixel size, the em
// without internal leading), positive is the cell height (ascent + descent); the positive case
// picks the largest pixel size whose cell is not higher. 0 keeps the font's size.
QFont FontOfHeight(QFont font, int height);
// The bold font of the family at that height, as the windows' forms set their fonts.
QFont BoldFontOfHeight(const QString& family, int height);
// Ascent + descent in whole pixels: the step from one text line to the next.
int LineHeight(const QFont& font);

// --- Text with Qt's flags ----------------------------------------------------------------------

// Flags understood below: Qt::AlignLeft / AlignRight / AlignHCenter, Qt::TextShowMnemonic,
// Qt::TextExpandTabs, Qt::TextWordWrap. Text always starts at the rectangle's top. Tabs are
// expanded the same way with every alignment and also in wrapped text.

// "&x" -> "x", "&&" -> "&": what a path of the text must contain.
QString StripMnemonics(const QString& text);
// The character after the last single "&", or a null QChar.
QChar AccelChar(const QString& text);
// Width of a single line as drawn: shown mnemonic prefixes take no room and tabs jump to every
// eighth average character width, whatever the alignment (Qt expands them only when left-aligned).
int TextWidth(const QFont& font, const QString& line, int flags);
// The rectangle the text takes when drawn into rect with flags: left and top stay; several lines
// (line breaks or word wrap) get the height of all lines, and with word wrap the width stays.
QRect MeasureText(const QFont& font, const QRect& rect, int flags, const QString& text);
// Draws the text in the painter's pen colour into rect, clipped to it, transparent background.
// With path, nothing is painted: the glyph outlines are added to the path instead.
void DrawText(QPainter& canvas, const QRect& rect, int flags, const QString& text,
              QPainterPath* path = nullptr);
int AlignmentFlag(TAlignment alignment);

// --- 3D text effect ----------------------------------------------------------------------------

struct TextCopy {
    int offset; // x and y alike
    QColor color;
    bool operator==(const TextCopy&) const = default;
};
// The copies drawn before the text itself, in drawing order. A solid shadow (the label's caption)
// is shadowWidth copies at +1 .. +shadowWidth; otherwise one copy at +shadowWidth.
std::vector<TextCopy> EffectCopies(TTextStyle style, QColor shadowColor, int shadowWidth,
                                   bool solidShadow);

// --- Text lines with scaling -------------------------------------------------------------------

// The seam of the text-scaling loop: the width of a line drawn with the given font height.
using LineMeasure = std::function<int(const QString& line, int fontHeight)>;
// A measure through the real font metrics of base at each height, with the given text flags.
LineMeasure FontLineMeasure(const QFont& base, int flags);

// The scaled font height for lines in a text rectangle: starts at the cell height
// (height - 4) div lines and moves 2 toward zero while the widest line (the first of the greatest
// width) is wider than the rectangle, stopping between -5 and 5. Only heights on those steps are
// measured, but not every one of them: the widths are taken to grow with the height.
int ScaledFontHeight(const QStringList& lines, const QSize& textRect, const LineMeasure& measure);

struct TextLinesLook {
    QRect textRect;
    TAlignment horz = TAlignment::taCenter;
    TAlignmentVert vert = TAlignmentVert::taMiddleJustify;
    bool scale = false;
    TTextStyle style = TTextStyle::taNone;
    QColor shadowColor;
    int shadowWidth = 1;
    QColor color;
    bool outline = false;
    QPen outlinePen;
    int outlineMode = 0; // a QPainter::CompositionMode
};
// Draws one text line per entry, first line placed by vert, each with its effect copies; with
// outline only the stroked glyph outlines of all copies and lines are shown.
void DrawTextLines(QPainter& canvas, const QFont& font, const QStringList& lines,
                   const TextLinesLook& look, const LineMeasure& measure);

// --- Frames ------------------------------------------------------------------------------------

// width one-pixel rings from the outside in: top row and left column in top, right column and
// bottom row in bottom (the top-right and bottom-left corners too); rect shrinks by width.
void Frame3D(QPainter& canvas, QRect& rect, QColor top, QColor bottom, int width);
// A polyline of axis-parallel segments that leaves out its last point, as the raster rule does.
void DrawPolyline(QPainter& canvas, const std::vector<QPoint>& points, QColor color);
// A one-pixel frame just inside rect.
void FrameRect(QPainter& canvas, const QRect& rect, QColor color);

// --- Colours ------------------------------------------------------------------------------------
