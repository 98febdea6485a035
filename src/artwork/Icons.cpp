// The two small icons: the program's mark and the winner's handshake.
#include "artwork/Artwork.h"
#include "artwork/PaintKit.h"

#include <QLinearGradient>
#include <QPolygonF>

namespace Artwork {

using namespace Kit;

QImage ProgramIcon() {
    QImage image = NewTransparent(32, 32);
    QPainter p(&image);
    RedStripes(p, QRectF(1, 3, 30, 26));
    return image;
}

namespace {

// A finger or thumb: a capsule between two points.
QPainterPath Capsule(QPointF from, QPointF to, qreal thickness) {
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath line(from);
    line.lineTo(to);
    return stroker.createStroke(line);
}

} // namespace

QImage WinnerIcon() {
    QImage image = NewTransparent(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 128 grid: whole numbers there are quarter pixels.
    p.scale(0.25, 0.25);
    p.translate(0, -14);
    const QPen outline(QColor(96, 52, 28), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor skinLeft(250, 206, 164);
    const QColor skinRight(214, 150, 100);

    p.setPen(outline);
    p.setBrush(QColor(52, 100, 196));
    p.drawPolygon(QPolygonF{{-4, 78}, {22, 64}, {36, 98}, {-4, 118}});
    p.setBrush(QColor(204, 56, 44));
    p.drawPolygon(QPolygonF{{132, 78}, {106, 64}, {92, 98}, {132, 118}});
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{18, 62}, {32, 56}, {46, 92}, {32, 100}});
    p.drawPolygon(QPolygonF{{110, 62}, {96, 56}, {82, 92}, {96, 100}});

    // The left hand reaches under; the right hand's fingers wrap over its back.
    QPainterPath palm(QPointF(32, 58));
    palm.cubicTo(QPointF(54, 48), QPointF(84, 44), QPointF(100, 54));
    palm.cubicTo(QPointF(110, 62), QPointF(104, 82), QPointF(90, 84));
    palm.lineTo(QPointF(44, 92));
    palm.closeSubpath();
    p.setBrush(skinLeft);
    p.drawPath(palm);

    QPainterPath back(QPointF(96, 56));
    back.cubicTo(QPointF(86, 50), QPointF(78, 52), QPointF(74, 58));
    back.lineTo(QPointF(72, 92));
    back.lineTo(QPointF(84, 94));
    back.closeSubpath();
    p.setBrush(skinRight);
    p.drawPath(back);
    for (int k = 2; k >= 0; --k) {
        const qreal y = 62 + k * 12;
        p.drawPath(Capsule(QPointF(84, y), QPointF(42 + k * 2, y + 2), 12));
    }
    p.setBrush(skinLeft);
    p.drawPath(Capsule(QPointF(40, 58), QPointF(72, 44), 12));
    return image;
}

} // namespace Artwork
