// Drawing helpers shared by the 3D panel and the 3D label.
#include "Text3D.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace {

QFont WithPixelSize(QFont font, int pixels) {
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// One piece of a line between tabs, at its x offset from the line's start.
struct TextRun {
    qreal x;
    QString text;
};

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
    const qreal tab = std::max<qreal>(1, qRound(8 * metrics.averageCharWidth()));
    LineRuns result;
    qreal x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            x = (std::floor(x / tab) + 1) * tab;
        const QString& piece = pieces[i];
        result.runs.push_back({x, piece});
        x += metrics.horizontalAdvance(mnemonics ? StripMnemonics(piece) : piece);
    }
    result.width = qRound(x);
    return result;
}

QStringList SplitLines(const QString& text) {
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return unified.split(QLatin1Char('\n'));
}

int LineLeft(const QRect& rect, int width, int flags) {
    if (flags & Qt::AlignRight)
        return rect.left() + rect.width() - width;
    if (flags & Qt::AlignHCenter)
        return rect.left() + (rect.width() - width) / 2;
    return rect.left();
}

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
            path->addText(QPointF(x, top + ascent), font, plain);
        } else {
            canvas.drawText(QRectF(x, top, 1, 1),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | mnemonic, run.text);
        }
    }
}

} // namespace

QFont FontOfHeight(QFont font, int height) {
    if (height < 0)
        return WithPixelSize(font, -height);
    if (height == 0)
        return font;
    const int atHundred = LineHeight(WithPixelSize(font, 100));
    int pixels = std::max(1, qRound(height * 100.0 / std::max(1, atHundred)));
    while (pixels > 1 && LineHeight(WithPixelSize(font, pixels)) > height)
        --pixels;
    // Bounded: a font that ignores the pixel size must not keep this loop going.
    while (pixels < 4 * height && LineHeight(WithPixelSize(font, pixels + 1)) <= height)
        ++pixels;
    return WithPixelSize(font, pixels);
}

QFont BoldFontOfHeight(const QString& family, int height) {
    QFont font(family);
    font.setBold(true);
    return FontOfHeight(font, height);
}

int LineHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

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

int TextWidth(const QFont& font, const QString& line, int flags) {
    return SplitRuns(font, line, flags).width;
}

QRect MeasureText(const QFont& font, const QRect& rect, int flags, const QString& text) {
    if (flags & Qt::TextWordWrap) {
        const QRect limit(rect.left(), rect.top(), std::max(1, rect.width()), 1 << 20);
        const QRect bounds = QFontMetrics(font).boundingRect(limit, flags | Qt::AlignTop, text);
        return QRect(rect.left(), rect.top(), std::max(rect.width(), bounds.width()),
                     bounds.height());
    }
    const QStringList lines = SplitLines(text);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, TextWidth(font, line, flags));
    return QRect(rect.left(), rect.top(), width, int(lines.size()) * LineHeight(font));
}

void DrawText(QPainter& canvas, const QRect& rect, int flags, const QString& text,
              QPainterPath* path) {
    if (text.isEmpty())
        return;
    if (!path) {
        canvas.save();
        canvas.setClipRect(rect.isValid() ? rect : QRect(), Qt::IntersectClip);
    }
    if ((flags & Qt::TextWordWrap) && !path) {
        canvas.drawText(rect, (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, text);
    } else {
        // Paths are only asked for unwrapped lines; a wrapped text there keeps its line breaks.
        const int step = LineHeight(canvas.font());
        int top = rect.top();
        for (const QString& line : SplitLines(text)) {
            DrawLine(canvas, rect, top, flags, line, path);
            top += step;
        }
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

LineMeasure FontLineMeasure(const QFont& base, int flags) {
    return [base, flags](const QString& line, int fontHeight) {
        return TextWidth(FontOfHeight(base, fontHeight), line, flags);
    };
}

int ScaledFontHeight(const QStringList& lines, const QSize& textRect, const LineMeasure& measure) {
    if (lines.isEmpty())
        return 0;
    int height = (textRect.height() - 4) / int(lines.size());
    qsizetype widest = 0;
    int width = measure(lines[0], height);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int w = measure(lines[i], height);
        if (w > width) {
            width = w;
            widest = i;
        }
    }
    if (width > textRect.width()) {
        do {
            if (height >= -5 && height <= 5)
                break;
            height += height > 5 ? -2 : 2;
            width = measure(lines[widest], height);
        } while (width >= textRect.width());
    }
    return height;
}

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
        const QRect lineRect(tr.left(), top, tr.width(), std::max(0, bottom - top));
        for (const TextCopy& copy : copies) {
            canvas.setPen(copy.color);
            DrawText(canvas, lineRect.translated(copy.offset, copy.offset), flags, line, target);
        }
        canvas.setPen(look.color);
        DrawText(canvas, lineRect, flags, line, target);
        top += step;
    }
    if (look.outline) {
        canvas.setCompositionMode(QPainter::CompositionMode(look.outlineMode));
        canvas.strokePath(path, look.outlinePen);
    }
    canvas.restore();
}

void Frame3D(QPainter& canvas, QRect& rect, QColor top, QColor bottom, int width) {
    for (int ring = 0; ring < width; ++ring) {
        const int l = rect.left(), t = rect.top();
        const int r = l + rect.width(), b = t + rect.height(); // exclusive
        if (r > l && b > t) {
            canvas.fillRect(l, t, r - 1 - l, 1, top);
            canvas.fillRect(l, t, 1, b - 1 - t, top);
            canvas.fillRect(r - 1, t, 1, b - t, bottom);
            canvas.fillRect(l, b - 1, r - l, 1, bottom);
        }
        rect.adjust(1, 1, -1, -1);
    }
}

void DrawPolyline(QPainter& canvas, const std::vector<QPoint>& points, QColor color) {
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        if (a.y() == b.y() && a.x() != b.x()) {
            const int from = a.x() < b.x() ? a.x() : b.x() + 1;
            canvas.fillRect(from, a.y(), std::abs(b.x() - a.x()), 1, color);
        } else if (a.x() == b.x() && a.y() != b.y()) {
            const int from = a.y() < b.y() ? a.y() : b.y() + 1;
            canvas.fillRect(a.x(), from, 1, std::abs(b.y() - a.y()), color);
        }
    }
}

void FrameRect(QPainter& canvas, const QRect& rect, QColor color) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
    canvas.fillRect(l, t, w, 1, color);
    canvas.fillRect(l, t + h - 1, w, 1, color);
    canvas.fillRect(l, t, 1, h, color);
    canvas.fillRect(l + w - 1, t, 1, h, color);
}
