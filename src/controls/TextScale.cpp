// Font heights as the forms give them and the text-scaling search of the 3D panel and label.
#include "controls/Text3D.h"

#include <QFontMetrics>
#include <QHash>
#include <QPair>
#include <algorithm>

namespace {

QFont WithPixelSize(QFont font, int pixels) {
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// The largest pixel size whose cell (ascent + descent) is not higher than height. Every size
// tried loads the font anew, which is slow at the sizes a tall panel scales through, so each
// font and height is searched once.
int CellPixelSize(const QFont& font, int height) {
    static QHash<QPair<QString, int>, int> cache;
    const QPair<QString, int> key(WithPixelSize(font, 100).key(), height);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    const int atHundred = LineHeight(WithPixelSize(font, 100));
    int pixels = std::max(1, qRound(height * 100.0 / std::max(1, atHundred)));
    while (pixels > 1 && LineHeight(WithPixelSize(font, pixels)) > height)
        --pixels;
    // Bounded: a font that ignores the pixel size must not keep this loop going.
    while (pixels < 4 * height && LineHeight(WithPixelSize(font, pixels + 1)) <= height)
        ++pixels;
    if (cache.size() > 4096)
        cache.clear();
    cache.insert(key, pixels);
    return pixels;
}

} // namespace

QFont FontOfHeight(QFont font, int height) {
    if (height < 0)
        return WithPixelSize(font, -height);
    if (height == 0)
        return font;
    return WithPixelSize(font, CellPixelSize(font, height));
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

LineMeasure FontLineMeasure(const QFont& base, int flags) {
    return [base, flags](const QString& line, int fontHeight) {
        return TextWidth(FontOfHeight(base, fontHeight), line, flags);
    };
}

int ScaledFontHeight(const QStringList& lines, const QSize& textRect, const LineMeasure& measure) {
    if (lines.isEmpty())
        return 0;
    const int start = (textRect.height() - 4) / int(lines.size());
    qsizetype widest = 0;
    int width = measure(lines[0], start);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int w = measure(lines[i], start);
        if (w > width) {
            width = w;
            widest = i;
        }
    }
    if (width <= textRect.width() || (start >= -5 && start <= 5))
        return start;
    // The shrinking walks the heights start + step * k toward zero and ends at the first one
    // where the widest line is narrower than the rectangle, or at the first one within -5 .. 5
    // (step last). The width grows with the height, so halving the steps finds the same height
    // as walking them, with a handful of measurements instead of one per step.
    const int step = start > 5 ? -2 : 2;
    const int last = start > 5 ? (start - 5 + 1) / 2 : (-5 - start + 1) / 2;
    int low = 1, high = last;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (measure(lines[widest], start + step * middle) < textRect.width())
            high = middle;
        else
            low = middle + 1;
    }
    return start + step * low;
}
