/*
 * Computes the board's geometry in whole pixels. A card count selects a grid, the grid and the
 * paint area's size give a tile size and a board origin, and these convert places to rectangles
 * and points back to places. The two picture functions work inside a single tile, with coordinates
 * relative to its corner.
 */
#include "game/BoardLayout.h"

#include "game/CardCounts.h"

#include <algorithm>
#include <cmath>

// A card count not in the table falls back to the table's first grid.
Grid GridFor(int cardCount) {
    for (const CardCountGrid& count : CardCountGrids)
        if (count.cards == cardCount)
            return {count.columns, count.rows};
    return {CardCountGrids[0].columns, CardCountGrids[0].rows};
}

BoardLayout BoardLayout::For(Grid grid, QSize paintBox) {
    BoardLayout layout;
    layout.grid = grid;
    if (grid.columns <= 0 || grid.rows <= 0)
        return layout;
    // The tighter direction decides: 6 columns by 5 rows in 800 x 600 give min(120, 133) = 120, so
    // boardLeft is 40 and boardTop 0.
    layout.tileSize = std::min(paintBox.height() / grid.rows, paintBox.width() / grid.columns);
    // C++ division truncates toward zero, also for a board that fills the width exactly.
    layout.boardLeft = (paintBox.width() - 20 - grid.columns * layout.tileSize) / 2 + 10;
    layout.boardTop = (paintBox.height() - 20 - grid.rows * layout.tileSize) / 2 + 10;
    return layout;
}

QRect BoardLayout::PlaceRect(int place) const {
    return QRect(boardLeft + (place % grid.columns) * tileSize,
                 boardTop + (place / grid.columns) * tileSize, tileSize, tileSize);
}

int BoardLayout::PlaceAt(int x, int y) const {
    // Guards the divisions below against a zero tile size.
    if (tileSize <= 0)
        return -1;
    const bool over = boardLeft <= x && x < boardLeft + grid.columns * tileSize && boardTop <= y &&
                      y <= boardTop + grid.rows * tileSize - 2;
    // Must precede the division: truncation toward zero would put a point just left of the board
    // into column 0.
    if (!over)
        return -1;
    return ((y - boardTop) / tileSize) * grid.columns + (x - boardLeft) / tileSize;
}

// 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(double value) {
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

// The longer side fills the box and the other is centred: tile 100 and picture 200 x 100 give (2,
// 26, 96, 48).
QRect BackPictureRect(int tileSize, QSize picture) {
    const int box = tileSize - 4;
    const int w = picture.width();
    const int h = picture.height();
    if (h <= w) {
        const int height = RoundHalfEven(static_cast<double>(box) / w * h);
        return QRect(2, 2 + (box - height) / 2, box, height);
    }
    const int width = RoundHalfEven(static_cast<double>(box) / h * w);
    return QRect(2 + (box - width) / 2, 2, width, box);
}

QRect FacePictureRect(int tileSize, bool open, QSize picture) {
    const int margin = open ? 4 : 1;
    QRect box(margin, margin, tileSize - 2 * margin, tileSize - 2 * margin);
    const int w = picture.width();
    const int h = picture.height();
    // Pictures smaller than the box are enlarged the same way as larger ones are reduced, so a
    // picture never shows distorted.
    if (w <= 0 || h <= 0)
        return box;
    if (w >= h) {
        const int height = RoundHalfEven(static_cast<double>(box.width()) / w * h);
        box.setTop(box.top() + (box.height() - height) / 2);
        // setTop keeps the bottom edge and so changes the height; the height is therefore set
        // last.
        box.setHeight(height);
    } else {
        const int width = RoundHalfEven(static_cast<double>(box.height()) / h * w);
        box.setLeft(box.left() + (box.width() - width) / 2);
        box.setWidth(width);
    }
    return box;
}
