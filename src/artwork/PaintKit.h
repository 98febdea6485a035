// Small drawing helpers shared by the artwork: fonts, centred glyph outlines, soft shadows,
// deterministic noise and the red stripes of the program's mark.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace Artwork::Kit {

// Only fonts every installation has through fontconfig, unhinted, so outlines match everywhere.
inline constexpr const char* SansFamily = "DejaVu Sans";
inline constexpr const char* SerifFamily = "Liberation Serif";

QFont MakeFont(const char* family, qreal pixelSize, bool bold, bool italic = false);

// Outline of text centred on centre: horizontally on its ink, vertically on the capital height,
// so letters with tails (Q, J) sit on the same baseline as the rest.
QPainterPath CenteredText(const QString& text, const QFont& font, QPointF centre);

// Shrinks an outline about its centre until it is at most maxWidth wide.
void FitWidth(QPainterPath& path, qreal maxWidth);

// An opaque picture of the given size filled with colour.
QImage NewOpaque(int width, int height, QColor fill);
// A transparent picture with straight (not premultiplied) alpha.
QImage NewTransparent(int width, int height);

// Paints a blurred copy of path (in the painter's current coordinates) shifted by offset.
void SoftShadow(QPainter& painter, const QPainterPath& path, QPointF offset, int blurRadius,
                QColor color);

// Blurs a premultiplied ARGB picture in place with three box passes (close to a Gaussian).
void BoxBlur(QImage& image, int radius);

// Repeatable integer hash of a lattice point; the same input gives the same value everywhere.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// Hash mapped to [0, 1).
double Hash01(int x, int y, std::uint32_t seed);

// Mixes two colours: t = 0 gives a, t = 1 gives b.
QColor Mix(QColor a, QColor b, double t);

// Three parallel red bars rising to the right, filling box; the program's mark.
void RedStripes(QPainter& painter, const QRectF& box);

} // namespace Artwork::Kit
