/*
 * Paints the board one place at a time from prebuilt square tiles. DrawPlace copies the tile that
 * suits the place's state and stops there for a hidden or removed card. Otherwise it adds a red
 * frame if the card is open and stretches the face picture on top.
 */
#include "game/BoardTiles.h"

#include <QPainter>
#include <QPen>

QImage MakePlainTile(int tileSize) {
    // A size of zero or less gives a null image, on which fill does nothing.
    QImage tile(std::max(tileSize, 0), std::max(tileSize, 0), QImage::Format_RGB888);
    tile.fill(BoardColor);
    return tile;
}

void DrawStretched(QPainter& painter, const QRect& target, const QImage& picture) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
}

QImage MakeBackTile(int tileSize, const QImage* picture) {
    QImage tile = MakePlainTile(tileSize);
    if (!picture || picture->isNull() || tileSize <= 4)
        return tile;
    QPainter painter(&tile);
    DrawStretched(painter, BackPictureRect(tileSize, picture->size()), *picture);
    return tile;
}

void DrawPlace(QPainter& painter, const BoardLayout& layout, int place, TileState state,
               bool removePairs, const BoardTiles& tiles, const QImage* facePicture) {
    const QRect square = layout.PlaceRect(place);
    if (state == TileState::Back) {
        painter.drawImage(square.topLeft(), tiles.back);
        return;
    }
    if (state == TileState::Found && removePairs) {
        painter.drawImage(square.topLeft(), tiles.empty);
        return;
    }
    // Found cards that stay on the board come here too and get their picture without the frame.
    painter.drawImage(square.topLeft(), tiles.face);
    const bool open = state == TileState::Open;
    if (open) {
        // The 2-pixel pen is centred on the rectangle (x+3, y+3)-(x+size-2, y+size-2) with
        // right and bottom excluded, so it covers the columns x+2, x+3 and x+size-4, x+size-3;
        // the open picture's box (margin 4) lies exactly inside it.
        const int size = layout.tileSize;
        // With size 60 at column 0, outer covers columns 2 to 57 and the black fill 4 to 55.
        const QRect outer(square.left() + 2, square.top() + 2, size - 4, size - 4);
        painter.fillRect(outer, QColor(255, 0, 0));
        painter.fillRect(outer.adjusted(2, 2, -2, -2), BoardColor);
    }
    if (!facePicture || facePicture->isNull())
        return;
    const QRect box = FacePictureRect(layout.tileSize, open, facePicture->size());
    DrawStretched(painter, box.translated(square.topLeft()), *facePicture);
}
