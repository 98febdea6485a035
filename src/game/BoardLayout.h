// Where the places of the board lie and how the pictures fit into them.
#pragma once

#include <QRect>
#include <QSize>

struct Grid {
    int columns = 0;
    int rows = 0;
};

// Columns and rows for a card count of 20, 40, 60, 80 or 100.
Grid GridFor(int cardCount);

// Places the board inside a paint box of the given size.
struct BoardLayout {
    Grid grid;
    int tileSize = 0;
    int boardLeft = 0;
    int boardTop = 0;

    static BoardLayout For(Grid grid, QSize paintBox);

    QRect PlaceRect(int place) const;
    // The place under the point, or -1; the lowest pixel row of the board counts as outside.
    int PlaceAt(int x, int y) const;
};

// Integer nearest to value, an exact half going to the even neighbour.
int RoundHalfEven(double value);

// The card back's box inside a tile: filled in one dimension, centred in the other.
QRect BackPictureRect(int tileSize, QSize picture);

// The face picture's box for an open (margin 4) or found (margin 1) card, relative to the tile;
// the box is fitted to the picture's aspect ratio, for smaller pictures as for larger ones.
QRect FacePictureRect(int tileSize, bool open, QSize picture);
