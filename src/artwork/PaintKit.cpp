// Drawing helpers shared by the artwork.
#include "artwork/PaintKit.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <vector>

namespace Artwork::Kit {

QFont MakeFont(const char* family, qreal pixelSize, bool bold, bool italic) {
    QFont font{QString::fromLatin1(family)};
    // Whole pixels only: QFont rounds fractional pixel sizes anyway.
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging stops Qt from borrowing glyphs from another family when this one lacks a
    // character, so one outline does not mix fonts.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    font.setKerning(true);
    return font;
}

QPainterPath CenteredText(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The top of an H measures the capital height. It is negative, since the baseline is at y = 0
    // and y grows downwards.
    QPainterPath capital;
    capital.addText(0, 0, font, QStringLiteral("H"));
    const qreal capTop = capital.boundingRect().top();
    const QRectF ink = path.boundingRect();
    // With capTop = -20 and centre.y() = 50 the baseline lands on 60, so a capital covers 40 to
    // 60, whatever hangs below the baseline in the text itself.
    path.translate(centre.x() - ink.center().x(), centre.y() - capTop / 2);
    return path;
}

void FitWidth(QPainterPath& path, qreal maxWidth) {
    const QRectF ink = path.boundingRect();
    // An empty outline has width 0 and leaves here for any maxWidth from 0 up, which keeps the
    // division below away from zero.
    if (ink.width() <= maxWidth)
        return;
    const qreal scale = maxWidth / ink.width();
    QTransform fit;
    // The last call acts on the points first: the ink's centre moves to the origin, the outline is
    // scaled there and then moved back, so the centre stays put.
    fit.translate(ink.center().x(), ink.center().y());
    fit.scale(scale, scale);
    fit.translate(-ink.center().x(), -ink.center().y());
    path = fit.map(path);
}

QImage NewOpaque(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage NewTransparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Works in device pixels: the offset is added after the painter's transform and the blur runs on
// device pixels, so neither grows with the painter's scale. The finished layer is drawn with the
// transform reset so that it is not transformed twice.
void SoftShadow(QPainter& painter, const QPainterPath& path, QPointF offset, int blurRadius,
                QColor color) {
    // Only the shape's surroundings are blurred: three box passes spread it by three radii, so
    // past that margin the layer stays transparent. The shadow is that of a whole-picture layer
    // (to the rounding of the shifted outline) at a fraction of the work.
    const QTransform place =
        painter.transform() * QTransform::fromTranslate(offset.x(), offset.y());
    // A radius of 4 gives 3 * 4 + 2 = 14 pixels. A negative radius counts as 0, matching BoxBlur,
    // which then leaves the layer sharp.
    const int margin = 3 * std::max(blurRadius, 0) + 2;
    const QPaintDevice* device = painter.device();
    const QRect area = place.map(path)
                           .boundingRect()
                           .toAlignedRect()
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(QRect(0, 0, device->width(), device->height()));
    if (area.isEmpty())
        return;
    // Premultiplied alpha lets the blur average each channel on its own without transparent pixels
    // tinting the edges, and it spares BoxBlur a conversion.
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before BoxBlur writes to the layer's pixels directly.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setTransform(place * QTransform::fromTranslate(-area.x(), -area.y()));
        layerPainter.fillPath(path, color);
    }
    BoxBlur(layer, blurRadius);
    painter.save();
    painter.resetTransform();
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

namespace {

// One box pass along a line of count pixels, stride apart, edges clamped.
void BlurLine(QRgb* line, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    // The results overwrite the line, so the sums read from this copy; otherwise pixels leaving
    // the window would already be blurred and the running sums would drift.
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<std::size_t>(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    std::array<int, 4> sum{};
    auto add = [&](QRgb px, int sign) {
        sum[0] += sign * qAlpha(px);
        sum[1] += sign * qRed(px);
        sum[2] += sign * qGreen(px);
        sum[3] += sign * qBlue(px);
    };
    // Beyond either end the edge pixel repeats, so the sums cover exactly window samples even on a
    // line shorter than the window.
    auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    for (int i = -radius; i <= radius; ++i)
        add(at(i), 1);
    for (int i = 0; i < count; ++i) {
        // The division rounds down. In a premultiplied pixel no colour exceeds alpha, so the same
        // holds for the sums and for the result.
        line[i * stride] =
            qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        // Slides the window one pixel on: with radius 2, after pixel 5 is written pixel 3 leaves
        // and pixel 8 enters. The cost per pixel therefore does not depend on the radius.
        add(at(i - radius), -1);
        add(at(i + radius + 1), 1);
    }
}

} // namespace

void BoxBlur(QImage& image, int radius) {
    if (radius <= 0)
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    // Row length in pixels of four bytes; it is also the step from one pixel to the one below in
    // the column passes.
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    // The non-const bits() detaches a shared image, so other QImage copies keep their pixels.
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurLine(bits + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            BlurLine(bits + x, height, stride, radius, scratch);
    }
}

// All steps are unsigned 32-bit arithmetic, which wraps by definition, so negative coordinates and
// overflow are well defined. The rotation spreads x over other bits before y is mixed in.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Hash01(int x, int y, std::uint32_t seed) {
    // Keeps the upper 24 bits, so the largest result is (2^24 - 1) / 2^24 and 1.0 is not reached.
    return static_cast<double>(Hash(x, y, seed) >> 8) / static_cast<double>(1u << 24);
}

QColor Mix(QColor a, QColor b, double t) {
    // Adding 0.5 before the cast rounds to nearest: from 10 to 20 at t = 0.24 gives 12.9, cut to
    // 12, and t = 0.25 gives 13. t is not clamped, so callers keep it within 0 to 1.
    auto lerp = [t](int u, int v) { return static_cast<int>(u + (v - u) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

void RedStripes(QPainter& painter, const QRectF& box) {
    // Three bars with gaps of 60 % of a bar, each leaning by a third of its height.
    const qreal lean = box.height() / 3.0;
    // Three bars and two gaps of 0.6 make 4.2 bar widths. In a box 30 wide and 26 high the lean is
    // 8.67, a bar 5.08 and a gap 3.05, and the last bar's top corner meets the right edge.
    const qreal bar = (box.width() - lean) / 4.2;
    const qreal gap = bar * 0.6;
    // The gradient spans the whole box, so the bars share one run of colour instead of each
    // starting anew.
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, QColor(240, 52, 40));
    fill.setColorAt(1.0, QColor(184, 10, 16));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal left = box.left() + i * (bar + gap);
        const QPolygonF shape{QPointF(left, box.bottom()), QPointF(left + bar, box.bottom()),
                              QPointF(left + bar + lean, box.top()),
                              QPointF(left + lean, box.top())};
        painter.drawPolygon(shape);
    }
    painter.restore();
}

} // namespace Artwork::Kit
