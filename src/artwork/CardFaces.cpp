// The default card faces: capital letters in two looks and digits in a third, so that no two
// cards can be mistaken for each other even at a glance.
#include "artwork/Artwork.h"
#include "artwork/PaintKit.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>

namespace Artwork {
namespace {

using namespace Kit;

// Paints the card faces as square images in three styles, with one index running through all of
// them. LetterPicture checks the index and passes a style-relative one to TileLetter,
// MedallionLetter or DiamondDigit, which rely on that check when they turn it into a character.
// Each takes its base colour from SpreadHue and mixes its lighter and darker tones from it, then
// paints from back to front: ground, shadow, shape, glyph. No state is shared, so an index leads
// to the same drawing steps each time.
constexpr int Side = 200;
constexpr int Letters = 26;
constexpr int Digits = 10;

// Weighted brightness from 0 to 1, with green counting most. Above 0.62 the callers switch from a
// white glyph to a dark one.
double Luminance(QColor c) {
    return (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0;
}

// Hues hop around the colour wheel so neighbouring letters never share a colour family.
QColor SpreadHue(int index, int count, int step, double shift, int saturation, int value) {
    // step must share no factor with count, or two indices would get the same hue. With 26 and 11,
    // indices 0, 1, 2, 3 take slots 0, 11, 22, 7, which are hues 0, 152, 304, 96. A shift of 0.5
    // lands midway between two such slots.
    const double slot = (index * step) % count + shift;
    return QColor::fromHsv(static_cast<int>(slot * 360.0 / count) % 360, saturation, value);
}

// The shadow has to come first. The 2-pixel edge is centred on the outline, so it widens the glyph
// by a pixel on each side.
void DrawGlyph(QPainter& p, const QPainterPath& glyph, QColor fill, QColor edge, QPointF shadow) {
    SoftShadow(p, glyph, shadow, 3, QColor(0, 0, 0, 120));
    p.setPen(QPen(edge, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(glyph);
}

// Sans capital on a glossy coloured tile.
QImage TileLetter(int index) {
    QImage image = NewOpaque(Side, Side, QColor(246, 243, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = SpreadHue(index, Letters, 11, 0.0, 205, 225);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(12, 12, 176, 176), 24, 24);
    SoftShadow(p, tile, QPointF(3, 5), 5, QColor(0, 0, 0, 110));
    QLinearGradient body(0, 12, 0, 188);
    body.setColorAt(0.0, Mix(base, Qt::white, 0.30));
    body.setColorAt(1.0, Mix(base, Qt::black, 0.30));
    p.fillPath(tile, body);

    // The clip holds only for the gloss; left on, it would trim the tile's outline drawn further
    // down.
    p.save();
    p.setClipPath(tile);
    QLinearGradient gloss(0, 12, 0, 100);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The ellipse is far wider than the tile and reaches down to y = 100, where the gradient runs
    // out, so the gloss ends in a shallow curve.
    p.drawEllipse(QRectF(-20, -70, 240, 170));
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 3));
    p.drawRoundedRect(QRectF(21, 21, 158, 158), 17, 17);
    p.setPen(QPen(Mix(base, Qt::black, 0.55), 1.5));
    p.drawPath(tile);

    // For example, A has hue 0 and a luminance near 0.39, so it is white; Y takes slot 264 % 26 =
    // 4, hue 55, and at about 0.77 turns dark.
    const bool light = Luminance(base) > 0.62;
    QPainterPath glyph = CenteredText(QString(QChar('A' + index)), MakeFont(SansFamily, 124, true),
                                      QPointF(100, 101));
    FitWidth(glyph, 140);
    DrawGlyph(p, glyph, light ? QColor(30, 34, 60) : Qt::white,
              light ? QColor(255, 255, 255, 200) : Mix(base, Qt::black, 0.6), QPointF(3, 4));
    return image;
}

// Serif capital in a round white medallion on a finely striped tinted ground.
QImage MedallionLetter(int index) {
    const QColor base = SpreadHue(index, Letters, 7, 0.5, 190, 175);
    QImage image = NewOpaque(Side, Side, Mix(base, Qt::white, 0.80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(Mix(base, Qt::white, 0.62), 3));
    // Starting at -200 lets the slanted lines reach the top left corner; the last, from x = 190,
    // passes close to the bottom right one.
    for (int x = -Side; x < Side; x += 10)
        p.drawLine(QPointF(x, Side), QPointF(x + Side, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mix(base, Qt::black, 0.15), 4));
    p.drawRoundedRect(QRectF(6, 6, 188, 188), 14, 14);

    const QPointF centre(100, 100);
    QPainterPath ring;
    ring.addEllipse(centre, 82, 82);
    SoftShadow(p, ring, QPointF(2, 4), 5, QColor(0, 0, 0, 120));
    // Both gradients have their centre up and left of the medallion's, matching the shadow that
    // falls down and to the right.
    QRadialGradient rim(QPointF(80, 70), 110);
    rim.setColorAt(0.0, Mix(base, Qt::white, 0.25));
    rim.setColorAt(1.0, Mix(base, Qt::black, 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawPath(ring);
    QRadialGradient face(QPointF(88, 80), 90);
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(1.0, QColor(238, 232, 218));
    p.setBrush(face);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // Covers the ring except for an outer band about 14 pixels wide, which remains as the rim.
    p.drawEllipse(centre, 68, 68);

    QPainterPath glyph = CenteredText(QString(QChar('A' + index)), MakeFont(SerifFamily, 112, true),
                                      QPointF(100, 102));
    FitWidth(glyph, 104);
    SoftShadow(p, glyph, QPointF(2, 2), 2, QColor(0, 0, 0, 70));
    p.setPen(Qt::NoPen);
    // No luminance test here: the glyph is on a near-white face whatever the hue, so darkening the
    // base colour is enough.
    p.setBrush(Mix(base, Qt::black, 0.30));
    p.drawPath(glyph);
    return image;
}

// Digit on a coloured diamond over a dark ground with gold corner stars.
QImage DiamondDigit(int digit) {
    QImage image = NewOpaque(Side, Side, QColor(30, 32, 42));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ground(QPointF(100, 100), 140);
    ground.setColorAt(0.0, QColor(66, 72, 92));
    ground.setColorAt(1.0, QColor(20, 22, 30));
    p.fillRect(image.rect(), ground);

    const QColor gold(232, 190, 80);
    for (const QPointF corner :
         {QPointF(26, 26), QPointF(174, 26), QPointF(26, 174), QPointF(174, 174)}) {
        QPolygonF star;
        for (int k = 0; k < 8; ++k) {
            // Even steps point straight up, right, down and left, odd ones diagonally; the short
            // diagonal radius gives a star with four points.
            const qreal r = k % 2 == 0 ? 13 : 4.5;
            const QPointF dir[] = {{0, -1}, {0.7071, -0.7071}, {1, 0},  {0.7071, 0.7071},
                                   {0, 1},  {-0.7071, 0.7071}, {-1, 0}, {-0.7071, -0.7071}};
            star << corner + dir[k] * r;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawPolygon(star);
    }

    const QColor base = SpreadHue(digit, Digits, 3, 0.25, 200, 230);
    const QPolygonF rhomb{QPointF(100, 8), QPointF(192, 100), QPointF(100, 192), QPointF(8, 100)};
    QPainterPath diamond;
    diamond.addPolygon(rhomb);
    // addPolygon leaves the path open, so without this the stroke would miss the fourth side and
    // its mitred corners. The inner rhombus needs no such step, as drawPolygon closes it.
    diamond.closeSubpath();
    SoftShadow(p, diamond, QPointF(0, 4), 6, QColor(0, 0, 0, 200));
    QLinearGradient body(60, 20, 140, 180);
    body.setColorAt(0.0, Mix(base, Qt::white, 0.35));
    body.setColorAt(1.0, Mix(base, Qt::black, 0.35));
    p.setBrush(body);
    p.setPen(QPen(gold, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(diamond);
    const QPolygonF inner{QPointF(100, 22), QPointF(178, 100), QPointF(100, 178), QPointF(22, 100)};
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.drawPolygon(inner);

    // Digit 7 has hue 45 and a luminance near 0.72, so it is dark; digit 0, with hue 9 and about
    // 0.47, is white.
    const bool light = Luminance(base) > 0.62;
    QPainterPath glyph = CenteredText(QString(QChar('0' + digit)), MakeFont(SansFamily, 112, true),
                                      QPointF(100, 100));
    FitWidth(glyph, 96);
    DrawGlyph(p, glyph, light ? QColor(30, 34, 60) : Qt::white,
              light ? QColor(255, 255, 255, 200) : QColor(20, 20, 30), QPointF(2, 3));
    return image;
}

} // namespace

int LetterPictureCount() {
    return 2 * Letters + Digits;
}

QImage LetterPicture(int index) {
    // A null image is the answer to an index out of range.
    if (index < 0 || index >= LetterPictureCount())
        return {};
    // The tests must stay in ascending order, as each relies on the one before. With 62 pictures,
    // 6 is the tile G, 30 the medallion E (30 - 26 = 4) and 55 the digit 3 (55 - 52).
    if (index < Letters)
        return TileLetter(index);
    if (index < 2 * Letters)
        return MedallionLetter(index - Letters);
    return DiamondDigit(index - 2 * Letters);
}

} // namespace Artwork
