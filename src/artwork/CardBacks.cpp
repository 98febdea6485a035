// The default card backs: a white-edged card around a patterned panel. Patterns are laid out
// from the card's centre, so the frame cuts them evenly on all sides.
#include "artwork/Artwork.h"
#include "artwork/PaintKit.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <iterator>
#include <numbers>

namespace Artwork {
namespace {

using namespace Kit;

// Paints square card backs with QPainter. CardBack rejects a bad index, opens a painter on a new
// image, clips it to a rounded panel and calls the pattern function stored at that index in a
// table. The pattern functions keep no state and may draw past the panel, because the clip trims
// them. They may also change pen and brush at will, since CardBack restores the painter before it
// draws the frame. The table sets both the count and the numbering.
constexpr int Side = 200;
// Spans 9 to 191 both ways, so its centre is (100, 100), the 100 that the patterns below count
// from.
const QRectF Panel(9, 9, 182, 182);

void Stripes(QPainter& p) {
    p.fillRect(Panel, QColor(128, 14, 28));
    // Each line climbs 200 to the right, so the loop starts one card width to the left: the line
    // from x = -200 ends in the top left corner.
    for (int x = -Side; x < 2 * Side; x += 22) {
        p.setPen(QPen(QColor(214, 50, 54), 8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, Side), QPointF(x + Side, 0));
        p.setPen(QPen(QColor(236, 196, 110), 1.4));
        p.drawLine(QPointF(x + 11, Side), QPointF(x + 11 + Side, 0));
    }
}

void Checks(QPainter& p) {
    p.fillRect(Panel, QColor(232, 239, 250));
    const QColor band(40, 84, 170, 110);
    // Starts at -26, so the sixth band covers 94 to 106 and is centred on 100. The colour is
    // translucent, which makes the crossings darker.
    for (int c = 100 - 6 - 24 * 5; c < Side; c += 24) {
        p.fillRect(QRectF(c, 0, 12, Side), band);
        p.fillRect(QRectF(0, c, Side, 12), band);
    }
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    for (int c = 100 - 24 * 5; c < Side; c += 24) {
        p.drawLine(QPointF(c, 0), QPointF(c, Side));
        p.drawLine(QPointF(0, c), QPointF(Side, c));
    }
}

void Diamonds(QPainter& p) {
    // Harlequin: rhombi centred on a half-offset grid; columns alternate, so neighbours differ.
    const qreal w = 26;
    const qreal h = 36;
    const QColor shades[] = {QColor(18, 92, 58), QColor(72, 156, 92)};
    p.setPen(QPen(QColor(230, 200, 110), 1.2));
    // No ground fill is needed: the rhombi meet edge to edge, and their centres run from -17 to
    // 217 across and -26 to 226 down, past the panel on all sides.
    for (int row = -7; row <= 7; ++row) {
        for (int col = -9; col <= 9; ++col) {
            if ((row + col) % 2 != 0)
                continue;
            const QPointF c(100 + col * w / 2, 100 + row * h / 2);
            // A negative odd col gives -1 for col % 2; adding 2 keeps the index at 0 or 1, as in
            // -3 -> -1 -> 1.
            p.setBrush(shades[(col % 2 + 2) % 2]);
            p.drawPolygon(QPolygonF{c + QPointF(0, -h / 2), c + QPointF(w / 2, 0),
                                    c + QPointF(0, h / 2), c + QPointF(-w / 2, 0)});
        }
    }
}

QPainterPath Wave(qreal y, qreal amplitude, qreal length) {
    QPainterPath path;
    path.moveTo(0, y);
    for (int x = 0; x <= Side; x += 2) {
        // Measured from x = 100, so the curve is symmetrical about the card's centre.
        const qreal phase = (x - 100) / length * 2 * std::numbers::pi;
        path.lineTo(x, y + amplitude * std::cos(phase));
    }
    return path;
}

void Waves(QPainter& p) {
    const QColor deep(18, 52, 112);
    const QColor sea(34, 128, 168);
    p.fillRect(Panel, deep);
    // Order matters: each band is filled down to the card's bottom edge and the next one covers
    // all but its top 14 pixels.
    for (int k = -8; k <= 8; ++k) {
        QPainterPath band = Wave(100 + k * 14 - 7, 5, 40);
        band.lineTo(Side, Side);
        band.lineTo(0, Side);
        band.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(k % 2 == 0 ? sea : deep);
        p.drawPath(band);
        // The curve is an open path, which QPainter would fill as well if a brush were still set.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(210, 238, 250, 190), 1.5));
        p.drawPath(Wave(100 + k * 14 - 7, 5, 40));
    }
}

void Dots(QPainter& p) {
    p.fillRect(Panel, QColor(92, 38, 120));
    p.setPen(Qt::NoPen);
    for (int row = -6; row <= 6; ++row) {
        for (int col = -6; col <= 6; ++col) {
            // Odd rows shift by half a step, so with rows 17 apart a dot is about 20 from its
            // neighbours in all directions. Testing != 0 also catches negative odd rows.
            const QPointF c(100 + col * 20 + (row % 2 != 0 ? 10 : 0), 100 + row * 17);
            QRadialGradient dot(c - QPointF(2, 2), 7);
            dot.setColorAt(0.0, QColor(250, 236, 255));
            dot.setColorAt(1.0, QColor(196, 150, 220));
            p.setBrush(dot);
            p.drawEllipse(c, 6, 6);
            p.setBrush(QColor(160, 100, 190));
            p.drawEllipse(c + QPointF(10, 0), 1.8, 1.8);
        }
    }
}

void Lattice(QPainter& p) {
    p.fillRect(Panel, QColor(104, 18, 34));
    const QColor gold(226, 182, 84);
    // All dark lines go down before any gold one; drawn in pairs, a later dark line would cut
    // through the gold at the crossings.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(pass == 0 ? QPen(QColor(60, 8, 18), 5) : QPen(gold, 2.5));
        for (int k = -12; k <= 12; ++k) {
            const qreal c = 100 + k * 20;
            p.drawLine(QPointF(c - 120, -20), QPointF(c + 100, 200));
            p.drawLine(QPointF(c + 120, -20), QPointF(c - 100, 200));
        }
    }
    p.setPen(QPen(QColor(60, 8, 18), 1));
    p.setBrush(QColor(246, 220, 140));
    // Lines of both directions meet at height 100 every 20 pixels, and again 10 higher or lower
    // shifted by 10, so each stud sits on a crossing.
    for (int row = -6; row <= 6; ++row)
        for (int col = -6; col <= 6; ++col)
            p.drawEllipse(QPointF(100 + col * 20 + (row % 2 != 0 ? 10 : 0), 100 + row * 10), 2.8,
                          2.8);
}

void Scales(QPainter& p) {
    p.fillRect(Panel, QColor(120, 56, 20));
    const qreal r = 15;
    // Rows run from top to bottom and are 12 apart with a radius of 15, so each row overlaps the
    // one above and leaves the upper arcs showing.
    for (int row = -8; row <= 8; ++row) {
        for (int col = -5; col <= 5; ++col) {
            const QPointF c(100 + col * 2 * r + (row % 2 != 0 ? r : 0), 100 + row * r * 0.8);
            QRadialGradient fill(c + QPointF(0, r * 0.5), r * 1.2);
            fill.setColorAt(0.0, QColor(250, 196, 96));
            fill.setColorAt(1.0, QColor(200, 96, 30));
            p.setBrush(fill);
            p.setPen(QPen(QColor(110, 44, 12), 1.4));
            p.drawEllipse(c, r, r);
        }
    }
}

void Sunburst(QPainter& p) {
    const QPointF c(100, 100);
    p.fillRect(Panel, QColor(22, 34, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 62, 138));
    const int rays = 24;
    for (int k = 0; k < rays; k += 2) {
        const qreal a0 = 2 * std::numbers::pi * k / rays;
        const qreal a1 = 2 * std::numbers::pi * (k + 1) / rays;
        // A length of 160 keeps the wedge's straight outer edge beyond the panel's corners, which
        // are about 129 from the centre.
        p.drawPolygon(QPolygonF{c, c + QPointF(std::cos(a0), std::sin(a0)) * 160,
                                c + QPointF(std::cos(a1), std::sin(a1)) * 160});
    }
    const QColor gold(230, 190, 90);
    p.setBrush(Qt::NoBrush);
    for (const qreal radius : {34.0, 58.0, 82.0}) {
        p.setPen(QPen(gold, radius == 58.0 ? 3.0 : 1.5));
        p.drawEllipse(c, radius, radius);
    }
    QPolygonF star;
    for (int k = 0; k < 16; ++k) {
        const qreal a = 2 * std::numbers::pi * k / 16 - std::numbers::pi / 2;
        star << c + QPointF(std::cos(a), std::sin(a)) * (k % 2 == 0 ? 28 : 12);
    }
    QRadialGradient shine(c, 28);
    shine.setColorAt(0.0, QColor(255, 240, 180));
    shine.setColorAt(1.0, gold);
    p.setBrush(shine);
    p.setPen(QPen(QColor(120, 84, 20), 1));
    p.drawPolygon(star);
}

using Pattern = void (*)(QPainter&);
// The position here is the index CardBack takes. SplashPicture asks for back 0, so a new first
// entry also changes the start-up picture.
constexpr Pattern Patterns[] = {Stripes, Checks, Diamonds, Waves, Dots, Lattice, Scales, Sunburst};

} // namespace

int CardBackCount() {
    return static_cast<int>(std::size(Patterns));
}

QImage CardBack(int index) {
    if (index < 0 || index >= CardBackCount())
        return {};
    QImage image = NewOpaque(Side, Side, QColor(250, 248, 243));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(Panel, 12, 12);
    p.save();
    p.setClipPath(panel);
    Patterns[index](p);
    // A soft inner vignette gives the flat pattern some depth.
    QRadialGradient vignette(QPointF(100, 100), 135);
    // Clear up to about 74 pixels from the centre; the middle of a panel edge, 91 away, gets a
    // black of alpha 25 or so.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(Panel, vignette);
    // Drops the clip, which would otherwise cut off the outer half of the panel's outline.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawRoundedRect(Panel.adjusted(6, 6, -6, -6), 8, 8);
    p.setPen(QPen(QColor(70, 70, 80), 1.5));
    p.drawPath(panel);
    p.setPen(QPen(QColor(200, 196, 186), 1));
    // The half-pixel offset centres the 1-pixel line on the outermost pixels, so it stays sharp
    // under antialiasing.
    p.drawRect(QRectF(0.5, 0.5, Side - 1, Side - 1));
    return image;
}

} // namespace Artwork
