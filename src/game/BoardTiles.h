// The three tiles of the board and the drawing of one place from them.
#pragma once

#include "game/BoardLayout.h"
#include "game/GameView.h"

#include <QImage>

class PictureList;
class QPainter;

// The window colour of the board: black.
inline const QColor BoardColor(0, 0, 0);

// A tileSize x tileSize tile in the window colour, 24 bits per pixel.
QImage MakePlainTile(int tileSize);

// The card back: the picture stretched into its box with nearest-neighbour sampling, or the
// plain tile when there is no picture.
QImage MakeBackTile(int tileSize, const QImage* picture);

// Draws a picture stretched into target, dropping or repeating pixels, never blending.
void DrawStretched(QPainter& painter, const QRect& target, const QImage& picture);

struct BoardTiles {
    QImage back;
    QImage face;
    QImage empty;
};

// Draws one place in its state; facePicture is null when the place's face has no picture.
void DrawPlace(QPainter& painter, const BoardLayout& layout, int place, TileState state,
               bool removePairs, const BoardTiles& tiles, const QImage* facePicture);
