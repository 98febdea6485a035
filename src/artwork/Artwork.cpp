// The larger pictures: the start-up scene, the about box's logo and its stone background.
#include "artwork/Artwork.h"
#include "artwork/PaintKit.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace Artwork {
namespace {

using namespace Kit;

// Value noise on an nx by ny lattice stretched over the picture; lattice indices wrap, so the
// noise joins itself at the picture's edges in both directions.
double WrappedNoise(int x, int y, int width, int height, int nx, int ny, std::uint32_t seed) {
    const double u = static_cast<double>(x) * nx / width;
    const double v = static_cast<double>(y) * ny / height;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double fu = smooth(u - i);
    const double fv = smooth(v - j);
    auto at = [&](int a, int b) { return Hash01(a % nx, b % ny, seed); };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * fu;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fu;
    return top + (bottom - top) * fv;
}

// Draws picture as a card lying on the table, turned by angle degrees, with a shadow. A turn
// below 1 shows it half flipped: narrower, its far edge shorter than its near one.
void PlaceCard(QPainter& p, const QImage& picture, QPointF centre, qreal size, qreal angle,
               qreal turn) {
    // Area-averaged shrinking first: a direct draw would alias the fine back patterns.
    const int pixels = static_cast<int>(size + 0.5);
    const QImage small =
        picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qreal half = size / 2;
    const qreal near = half * (1 + (1 - turn) * 0.12);
    const qreal far = half * (1 - (1 - turn) * 0.22);
    const qreal w = half * turn;
    QTransform tilt;
    QTransform::quadToQuad(
        QPolygonF{QPointF(0, 0), QPointF(pixels, 0), QPointF(pixels, pixels), QPointF(0, pixels)},
        QPolygonF{QPointF(-w, -near), QPointF(w, -far), QPointF(w, far), QPointF(-w, near)}, tilt);
    p.save();
    p.setTransform(tilt * QTransform().translate(centre.x(), centre.y()).rotate(angle));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, pixels, pixels), pixels * 0.06, pixels * 0.06);
    SoftShadow(p, outline, QPointF(3, 4), 3, QColor(0, 0, 0, 140));
    p.setClipPath(outline);
    p.drawImage(0, 0, small);
    p.restore();
}

void Sparkle(QPainter& p, QPointF centre, qreal radius) {
    QPolygonF star;
    for (int k = 0; k < 8; ++k) {
        const qreal a = k * std::numbers::pi / 4;
        const qreal r = k % 2 == 0 ? radius : radius * 0.28;
        star << centre + QPointF(std::sin(a), -std::cos(a)) * r;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawPolygon(star);
}

} // namespace

QImage SplashPicture() {
    QImage image = NewOpaque(250, 168, QColor(24, 92, 56));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Green baize: a lit centre, darker rim and a fine fixed-seed weave.
    QRadialGradient felt(QPointF(125, 70), 170);
    felt.setColorAt(0.0, QColor(54, 146, 90));
    felt.setColorAt(1.0, QColor(12, 58, 34));
    p.fillRect(image.rect(), felt);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = static_cast<int>(Hash01(x, y, 7) * 14) - 7;
            line[x] = qRgb(qBound(0, qRed(line[x]) + d, 255), qBound(0, qGreen(line[x]) + d, 255),
                           qBound(0, qBlue(line[x]) + d, 255));
        }
    }

    // Face-down cards still in play around the matching pair just turned up.
    const QImage back = CardBack(0);
    PlaceCard(p, back, QPointF(30, 36), 44, -12, 1.0);
    PlaceCard(p, back, QPointF(78, 28), 44, 6, 1.0);
    PlaceCard(p, back, QPointF(220, 34), 44, 10, 1.0);
    PlaceCard(p, back, QPointF(222, 132), 44, -8, 1.0);
    PlaceCard(p, back, QPointF(28, 134), 44, 7, 1.0);
    const QImage twin = LetterPicture('G' - 'A');
    PlaceCard(p, twin, QPointF(86, 98), 82, -9, 1.0);
    PlaceCard(p, twin, QPointF(168, 92), 82, 8, 0.62);

    p.setPen(QPen(QColor(255, 255, 255, 150), 2, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath swing(QPointF(198, 60));
    swing.quadTo(QPointF(214, 80), QPointF(204, 110));
    p.drawPath(swing);
    Sparkle(p, QPointF(127, 52), 9);
    Sparkle(p, QPointF(140, 140), 6);
    Sparkle(p, QPointF(118, 146), 4);
    Sparkle(p, QPointF(146, 38), 4);
    return image;
}

QImage Logo() {
    QImage image = NewOpaque(253, 173, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF mark(70, 14, 113, 86);
    RedStripes(p, mark);

    QPainterPath name =
        CenteredText(QStringLiteral("Gemino"), MakeFont(SansFamily, 50, true), QPointF(126.5, 134));
    FitWidth(name, 221);
    SoftShadow(p, name, QPointF(2, 3), 2, QColor(0, 0, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 44, 52));
    p.drawPath(name);
    p.fillRect(QRectF(16, 162, 221, 3), QColor(196, 24, 28));
    return image;
}

QImage StoneTexture() {
    constexpr int width = 256;
    constexpr int height = 77;
    // Lattice sizes divide the picture into nearly square cells at every scale.
    struct Octave {
        int nx, ny;
        double weight;
    };
    constexpr Octave octaves[] = {{6, 2, 0.34},   {12, 4, 0.26},  {24, 7, 0.18},
                                  {48, 14, 0.12}, {96, 29, 0.06}, {192, 58, 0.04}};
    const QColor dark(180, 160, 124);
    const QColor light(238, 226, 198);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double cloud = 0;
            for (std::uint32_t k = 0; const Octave& o : octaves)
                cloud += o.weight * WrappedNoise(x, y, width, height, o.nx, o.ny, 11 + k++);
            // Thin veins where a second noise crosses its middle value.
            const double vein = std::abs(WrappedNoise(x, y, width, height, 16, 5, 41) +
                                         0.4 * WrappedNoise(x, y, width, height, 48, 14, 42) - 0.7);
            double shade = (cloud - 0.5) * 1.6 + 0.55;
            if (vein < 0.03)
                shade -= (0.03 - vein) * 8;
            const double grain = Hash01(x, y, 3);
            shade += (grain - 0.5) * 0.18;
            if (grain > 0.988)
                shade -= 0.3;
            else if (grain < 0.006)
                shade += 0.2;
            const QColor c = Mix(dark, light, qBound(0.0, shade, 1.0));
            line[x] = c.rgb();
        }
    }
    return image;
}

} // namespace Artwork
