// Drawing helpers shared by the 3D controls: text runs with mnemonic prefixes and tabs, word
// wrap, the 3D text effect, text lines, frames and polylines.
#include "controls/Text3D.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace {

// One piece of a line between tabs, at its x offset from the line's start.
struct TextRun {
    qreal x;
    QString text;
};

// The runs of one line in drawing order, with the rounded width of the whole line including its
// tab gaps.
struct LineRuns {
    std::vector<TextRun> runs;
    int width = 0;
};

// Windows expands tabs to every eighth average character width with any alignment; Qt expands
// them only for left alignment and with its own stop, so a line is cut at its tabs here.
LineRuns SplitRuns(const QFont& font, const QString& line, int flags) {
    const QFontMetricsF metrics(font);
    const bool mnemonics = flags & Qt::TextShowMnemonic;
    const QStringList pieces =
        (flags & Qt::TextExpandTabs) ? line.split(QLatin1Char('\t')) : QStringList{line};
    // The stop is at least 1, since x is divided by it below.
    const qreal tab = std::max<qreal>(1, qRound(8 * metrics.averageCharWidth()));
    LineRuns result;
    qreal x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each tab moves to the next stop strictly beyond x. With stops every 48 pixels, x = 50
        // goes to 96, and x = 48 also goes to 96, so a tab always leaves a gap.
        if (i > 0)
            x = (std::floor(x / tab) + 1) * tab;
        const QString& piece = pieces[i];
        result.runs.push_back({x, piece});
        // Prefix characters are not drawn, so they must not add to the width.
        x += metrics.horizontalAdvance(mnemonics ? StripMnemonics(piece) : piece);
    }
    result.width = qRound(x);
    return result;
}

// Empty text gives one empty line, and a trailing line break gives an empty last line. A lone
// carriage return is not a break and stays in its line.
QStringList SplitLines(const QString& text) {
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return unified.split(QLatin1Char('\n'));
}

// The lines of a text as drawn: split at line breaks and, with word wrap, between words so that
// every line fits the width (a word wider than that stands alone on its line). Measured with the
// same tab stops as drawn, so that wrapping and tab expansion agree for every alignment.
QStringList LayoutLines(const QFont& font, const QString& text, int width, int flags) {
    const QStringList paragraphs = SplitLines(text);
    if (!(flags & Qt::TextWordWrap))
        return paragraphs;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        QString line;
        qsizetype i = 0;
        // The first piece is taken whatever its width and keeps its leading blanks. A flag is used
        // because an empty line string alone would not tell whether a piece was taken.
        bool first = true;
        while (i < paragraph.size()) {
            // The next word with the blanks before it.
            const qsizetype blanksStart = i;
            while (i < paragraph.size() && paragraph[i] == QLatin1Char(' '))
                ++i;
            const qsizetype wordStart = i;
            while (i < paragraph.size() && paragraph[i] != QLatin1Char(' '))
                ++i;
            const QString piece = paragraph.mid(blanksStart, i - blanksStart);
            if (first) {
                line = piece;
                first = false;
            } else if (TextWidth(font, line + piece, flags) <= width) {
                // If "aa bb" fits and "aa bb cc" does not, the result is "aa bb" and "cc". Blanks
                // at the paragraph's end that no longer fit contain no word, so they match neither
                // branch and start no new line.
                line += piece;
            } else if (wordStart < i) {
                lines << line; // the blanks at a break are dropped
                line = paragraph.mid(wordStart, i - wordStart);
            }
        }
        // Also runs for an empty paragraph, which keeps blank lines in wrapped text.
        lines << line;
    }
    return lines;
}

// For a rectangle at 10 with width 100 and a line of 40, right alignment gives 70 and centring
// gives 40. A line wider than the rectangle starts left of it in both cases. The sum of left and
// width is used because QRect::right() is one less.
int LineLeft(const QRect& rect, int width, int flags) {
    if (flags & Qt::AlignRight)
        return rect.left() + rect.width() - width;
    if (flags & Qt::AlignHCenter)
        return rect.left() + (rect.width() - width) / 2;
    return rect.left();
}

// Draws the line's runs with the canvas font, or, when path is given, adds their glyph outlines to
// it and paints nothing. Both ways share the same positions, but the path carries no underline for
// the accelerator.
void DrawLine(QPainter& canvas, const QRect& rect, int top, int flags, const QString& line,
              QPainterPath* path) {
    const QFont& font = canvas.font();
    const LineRuns runs = SplitRuns(font, line, flags);
    const int left = LineLeft(rect, runs.width, flags);
    const int ascent = QFontMetrics(font).ascent();
    const int mnemonic = (flags & Qt::TextShowMnemonic) ? int(Qt::TextShowMnemonic) : 0;
    for (const TextRun& run : runs.runs) {
        const qreal x = qRound(left + run.x);
        if (path) {
            const QString plain = mnemonic ? StripMnemonics(run.text) : run.text;
            // addText expects the baseline, whereas drawText below takes the top of the line,
            // hence the ascent.
            path->addText(QPointF(x, top + ascent), font, plain);
        } else {
            // The rectangle serves only as an anchor: its size of 1 x 1 does not matter with
            // TextDontClip, and the alignment is already contained in x.
            canvas.drawText(QRectF(x, top, 1, 1),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | mnemonic, run.text);
        }
    }
}

} // namespace

// Each & is dropped and the character after it is kept unexamined, so "&Save && Exit" becomes
// "Save & Exit". A single & at the very end has nothing to mark and stays.
QString StripMnemonics(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

// The last marked character wins: "&A&B" yields B. A doubled && is skipped as a pair, so "&&A" has
// no accelerator, and the null character is returned when none is found.
QChar AccelChar(const QString& text) {
    QChar accel;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            accel = text[i + 1];
        ++i;
    }
    return accel;
}

// Uses the same splitting as DrawLine, so measured and drawn widths agree as long as the flags are
// the same.
int TextWidth(const QFont& font, const QString& line, int flags) {
    return SplitRuns(font, line, flags).width;
}

// Only the width of rect limits the text; its height is ignored. Two lines of 60 and 80 pixels at
// a line height of 16 in a rectangle 100 wide give 80 x 32, or 100 x 32 with word wrap.
QRect MeasureText(const QFont& font, const QRect& rect, int flags, const QString& text) {
    const QStringList lines = LayoutLines(font, text, rect.width(), flags);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, TextWidth(font, line, flags));
    // Wrapped text keeps the rectangle's width unless a single word is wider.
    if (flags & Qt::TextWordWrap)
        width = std::max(width, rect.width());
    return QRect(rect.left(), rect.top(), width, int(lines.size()) * LineHeight(font));
}

// Draws with the font and pen the caller has set on the canvas. When collecting into a path it
// neither clips nor changes the canvas, so the outlines may extend beyond rect.
void DrawText(QPainter& canvas, const QRect& rect, int flags, const QString& text,
              QPainterPath* path) {
    if (text.isEmpty())
        return;
    if (!path) {
        canvas.save();
        // Intersecting respects a clip the caller has set; restore removes this one again.
        canvas.setClipRect(rect.isValid() ? rect : QRect(), Qt::IntersectClip);
    }
    const int step = LineHeight(canvas.font());
    int top = rect.top();
    for (const QString& line : LayoutLines(canvas.font(), text, rect.width(), flags)) {
        DrawLine(canvas, rect, top, flags, line, path);
        top += step;
    }
    if (!path)
        canvas.restore();
}

int AlignmentFlag(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

// Lists the copies to draw beneath the text, in drawing order; each offset applies to both x and
// y. A shadow of width 3 is one copy at 3, or with solidShadow copies at 1, 2 and 3 that fill the
// gap. Outer and inner differ only in which side gets the light colour.
std::vector<TextCopy> EffectCopies(TTextStyle style, QColor shadowColor, int shadowWidth,
                                   bool solidShadow) {
    switch (style) {
    case TTextStyle::taShadow: {
        if (!solidShadow)
            return {{shadowWidth, shadowColor}};
        std::vector<TextCopy> copies;
        for (int offset = 1; offset <= shadowWidth; ++offset)
            copies.push_back({offset, shadowColor});
        return copies;
    }
    case TTextStyle::taOuter:
        return {{-1, Qt::white}, {1, Qt::black}};
    case TTextStyle::taInner:
        return {{-1, Qt::black}, {1, Qt::white}};
    case TTextStyle::taNone:
        break;
    }
    return {};
}

// Picks the font, places the block of lines, then draws each line with its effect copies beneath
// it. With an outline nothing is painted in the loop: copies and text are collected in one path,
// so only the outline pen's colour shows.
void DrawTextLines(QPainter& canvas, const QFont& font, const QStringList& lines,
                   const TextLinesLook& look, const LineMeasure& measure) {
    if (lines.isEmpty())
        return;
    const QRect& tr = look.textRect;
    const QFont used =
        look.scale ? FontOfHeight(font, ScaledFontHeight(lines, tr.size(), measure)) : font;
    const int step = LineHeight(used);
    const int count = int(lines.size());
    const int bottom = tr.top() + tr.height();
    // Example with 3 lines, a step of 16 and a rectangle 100 high at 0: top alignment starts at 0,
    // the middle at (100 - 48) / 2 = 26, and the bottom at 100 - 3 * 18 = 46. Bottom alignment
    // reserves two extra pixels per line, yet the lines still advance by 16.
    int top = tr.top();
    if (look.vert == TAlignmentVert::taBottomJustify)
        top = bottom - count * (step + 2);
    else if (look.vert == TAlignmentVert::taMiddleJustify)
        top = tr.top() + (tr.height() - count * step) / 2;

    canvas.save();
    canvas.setFont(used);
    QPainterPath path;
    QPainterPath* target = look.outline ? &path : nullptr;
    const int flags = AlignmentFlag(look.horz) | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    const auto copies = EffectCopies(look.style, look.shadowColor, look.shadowWidth, false);
    for (const QString& line : lines) {
        // Each line may use the height down to the bottom of the text rectangle, which is where
        // DrawText clips it. The maximum avoids a negative height for lines that start below the
        // bottom.
        const QRect lineRect(tr.left(), top, tr.width(), std::max(0, bottom - top));
        for (const TextCopy& copy : copies) {
            canvas.setPen(copy.color);
            // The clip rectangle moves along with the copy, so a shadow may reach past the text
            // rectangle by its offset.
            DrawText(canvas, lineRect.translated(copy.offset, copy.offset), flags, line, target);
        }
        canvas.setPen(look.color);
        DrawText(canvas, lineRect, flags, line, target);
        top += step;
    }
    // Stroked once after the loop, so the raster operation is applied to the collected outlines
    // together. The composition mode is undone by the restore below.
    if (look.outline) {
        canvas.setCompositionMode(QPainter::CompositionMode(look.outlineMode));
        canvas.strokePath(path, look.outlinePen);
    }
    canvas.restore();
}

// Draws nested one-pixel rings and leaves rect as the area inside them, which callers use to stack
// frames. Rect shrinks even when it is too small to draw a ring.
void Frame3D(QPainter& canvas, QRect& rect, QColor top, QColor bottom, int width) {
    for (int ring = 0; ring < width; ++ring) {
        const int l = rect.left(), t = rect.top();
        const int r = l + rect.width(), b = t + rect.height(); // exclusive
        if (r > l && b > t) {
            // The top and left edges stop one pixel short, so the top-right and bottom-left
            // corners take the bottom colour. On a 10 x 5 rectangle the top edge covers columns 0
            // to 8, the right edge all 5 rows.
            canvas.fillRect(l, t, r - 1 - l, 1, top);
            canvas.fillRect(l, t, 1, b - 1 - t, top);
            canvas.fillRect(r - 1, t, 1, b - t, bottom);
            canvas.fillRect(l, b - 1, r - l, 1, bottom);
        }
        rect.adjust(1, 1, -1, -1);
    }
}

// Fills horizontal and vertical segments pixel by pixel; other segments and repeated points draw
// nothing. Each segment includes its start and leaves out its end, so the next segment paints the
// shared corner and the final point stays unpainted.
void DrawPolyline(QPainter& canvas, const std::vector<QPoint>& points, QColor color) {
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        if (a.y() == b.y() && a.x() != b.x()) {
            // Going from 0 to 5 fills columns 0 to 4; going from 5 to 0 fills 1 to 5, hence the +
            // 1.
            const int from = a.x() < b.x() ? a.x() : b.x() + 1;
            canvas.fillRect(from, a.y(), std::abs(b.x() - a.x()), 1, color);
        } else if (a.x() == b.x() && a.y() != b.y()) {
            const int from = a.y() < b.y() ? a.y() : b.y() + 1;
            canvas.fillRect(a.x(), from, 1, std::abs(b.y() - a.y()), color);
        }
    }
}

// The border lies inside rect, which unlike in Frame3D is left unchanged. The corners are filled
// twice, which shows only with a translucent colour.
void FrameRect(QPainter& canvas, const QRect& rect, QColor color) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
    canvas.fillRect(l, t, w, 1, color);
    canvas.fillRect(l, t + h - 1, w, 1, color);
    canvas.fillRect(l, t, 1, h, color);
    canvas.fillRect(l + w - 1, t, 1, h, color);
}
