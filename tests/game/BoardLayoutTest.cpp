/*
 * Checks the board's geometry, its drawing and the picture shuffle against fixed pixel and order
 * values. GridFor turns a card count into columns and rows, BoardLayout::For fits square tiles of
 * one size into a paint box, and PlaceRect and PlaceAt map between place numbers and pixels. The
 * picture rectangles are relative to their tile, so the drawing test probes the canvas at the
 * place's corner plus an offset. The shuffle test passes its seeds in, so a change in the order of
 * draws shows up as a failure.
 */
#include "game/BoardLayout.h"
#include "game/BoardTiles.h"
#include "game/FaceShuffle.h"
#include "piclist/PictureList.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The paint box on a 1024 x 768 screen: 2-pixel borders and the 55-pixel footer.
const QSize PaintBox1024(1020, 709);

// The tile side is the smaller whole quotient of width by columns and height by rows. For 20 cards
// 1020 / 5 = 204 and 709 / 4 = 177, so 177 wins, and half of the 135 spare pixels puts the left
// edge at 67. An odd rest in height does not split the same way in every row: 97 spare pixels give
// top 48 with 60 cards, but 5 give top 3 with 80.
TEST(BoardLayoutTest, TileSizeAndOriginForEachCardCountOn1024x768) {
    struct Case {
        int cards, columns, rows, tile, left, top;
    };
    const Case cases[] = {{20, 5, 4, 177, 67, 1},
                          {40, 8, 5, 127, 2, 37},
                          {60, 10, 6, 102, 0, 48},
                          {80, 10, 8, 88, 70, 3},
                          {100, 10, 10, 70, 160, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const Grid grid = GridFor(c.cards);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        const BoardLayout layout = BoardLayout::For(grid, PaintBox1024);
        EXPECT_EQ(layout.tileSize, c.tile);
        EXPECT_EQ(layout.boardLeft, c.left);
        EXPECT_EQ(layout.boardTop, c.top);
    }
}

// Places count row by row from 0, so the column is place % columns and the row place / columns.
// With 8 columns, place 13 is column 5, row 1; a layout that swapped the two would pass at place 0
// but fail here.
TEST(BoardLayoutTest, PlaceRectanglesWhereColumnAndRowDiffer) {
    struct Case {
        int cards, place, left, top, tile;
    };
    const Case cases[] = {{20, 4, 67 + 4 * 177, 1, 177},
                          {20, 9, 67 + 4 * 177, 1 + 177, 177},
                          {20, 19, 67 + 4 * 177, 1 + 3 * 177, 177},
                          {40, 13, 2 + 5 * 127, 37 + 127, 127},
                          {60, 23, 3 * 102, 48 + 2 * 102, 102},
                          {80, 71, 70 + 88, 3 + 7 * 88, 88},
                          {100, 37, 160 + 7 * 70, 5 + 3 * 70, 70}};
    for (const Case& c : cases) {
        const BoardLayout layout = BoardLayout::For(GridFor(c.cards), PaintBox1024);
        EXPECT_EQ(layout.PlaceRect(c.place), QRect(c.left, c.top, c.tile, c.tile))
            << c.cards << " cards, place " << c.place;
    }
}

TEST(BoardLayoutTest, HoverBoundaries) {
    const BoardLayout layout = BoardLayout::For(GridFor(20), PaintBox1024); // 177 at (67, 1)
    // One past the last tile: column 952 and row 709. Column 951 still hits place 4, but row 707
    // is the lowest that hits a card, although the tiles reach down to row 708.
    const int right = 67 + 5 * 177;
    const int bottom = 1 + 4 * 177;
    struct Case {
        int x, y, place;
    };
    const Case cases[] = {
        {67, 1, 0},
        {66, 1, -1},
        {67, 0, -1},
        {right - 1, 1, 4},
        {right, 1, -1},
        {67 + 177, 1 + 177, 6},
        {67, bottom - 2, 15},
        {67, bottom - 1, -1}, // the lowest pixel row counts as outside
        {right - 1, bottom - 2, 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.PlaceAt(c.x, c.y), c.place) << c.x << ", " << c.y;
}

// A margin of 2 stays free on each side, so a 177 tile leaves 173. The height becomes 173 / 300 *
// 200 = 115.3, rounded to 115, and (177 - 115) / 2 = 31 is the top.
TEST(BoardLayoutTest, CardBackFillsOneDimensionAndCentresTheOther) {
    EXPECT_EQ(BackPictureRect(177, QSize(300, 200)), QRect(2, 31, 173, 115));
    // 100 / 200 * 101 = 50.5 goes to the even neighbour 50.
    EXPECT_EQ(BackPictureRect(104, QSize(200, 101)), QRect(2, 27, 100, 50));
    // A tall picture fills the height instead, and the spare width is halved: (104 - 50) / 2 = 27.
    EXPECT_EQ(BackPictureRect(104, QSize(50, 100)), QRect(27, 2, 50, 100));
}

TEST(BoardLayoutTest, FacePictureBoxKeepsAspectRatio) {
    // Open: margin 4, found: margin 1; larger pictures shrink, smaller ones grow.
    EXPECT_EQ(FacePictureRect(177, true, QSize(200, 150)), QRect(4, 25, 169, 127));
    // The height limits here: 177 - 2 = 175, and 175 / 200 * 150 = 131.25 gives width 131.
    EXPECT_EQ(FacePictureRect(177, false, QSize(150, 200)), QRect(23, 1, 131, 175));
    EXPECT_EQ(FacePictureRect(250, false, QSize(200, 200)), QRect(1, 1, 248, 248));
    EXPECT_EQ(FacePictureRect(250, true, QSize(200, 100)), QRect(4, 64, 242, 121));
    // 102 / 204 * 101 = 50.5 goes to the even neighbour 50, not 51.
    EXPECT_EQ(FacePictureRect(104, false, QSize(204, 101)).size(), QSize(102, 50));
}

// Rounding ties upwards would turn 50.5 into 51 and fail; 66.6 is no tie and goes to the nearest
// number.
TEST(BoardLayoutTest, RoundHalfEvenGoesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(50.5), 50);
    EXPECT_EQ(RoundHalfEven(51.5), 52);
    EXPECT_EQ(RoundHalfEven(66.6), 67);
}

// Each source pixel covers 50 tile columns, red 2 to 51 and blue 52 to 101. The probes on both
// sides of that seam would show mixed colours if the scaling were smooth.
TEST(BoardTilesTest, BackTileStretchesWithoutBlending) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage tile = MakeBackTile(104, &picture); // box 100 x 50 at (2, 27)
    EXPECT_EQ(tile.size(), QSize(104, 104));
    EXPECT_EQ(tile.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(tile.pixel(2, 27), qRgb(255, 0, 0));
    EXPECT_EQ(tile.pixel(51, 50), qRgb(255, 0, 0));
    EXPECT_EQ(tile.pixel(52, 50), qRgb(0, 0, 255));
    EXPECT_EQ(tile.pixel(101, 76), qRgb(0, 0, 255));
    EXPECT_EQ(tile.pixel(101, 77), qRgb(0, 0, 0));
    EXPECT_EQ(MakeBackTile(104, nullptr).pixel(52, 52), qRgb(0, 0, 0));
}

TEST(BoardTilesTest, OpenPlaceHasRedFrameAroundItsPicture) {
    const BoardLayout layout = BoardLayout::For(GridFor(20), PaintBox1024);
    const BoardTiles tiles{MakePlainTile(177), MakePlainTile(177), MakePlainTile(177)};
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    QImage canvas(PaintBox1024, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The painter ends with this block, so the drawing is finished before the pixels are read.
        QPainter painter(&canvas);
        DrawPlace(painter, layout, 6, TileState::Open, false, tiles, &picture);
    }
    // Corner of place 6, which is column 1, row 1. From here the picture takes offsets 4 to 172,
    // and the frame the two pixels on either side: 2 and 3, 173 and 174.
    const int x = 67 + 177, y = 1 + 177;
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 200, 0), black = qRgb(0, 0, 0);
    struct Probe {
        int dx, dy;
        QRgb colour;
    };
    const Probe probes[] = {{1, 50, black},   {2, 50, red},   {3, 50, red},   {4, 50, green},
                            {172, 50, green}, {173, 50, red}, {174, 50, red}, {175, 50, black},
                            {50, 2, red},     {50, 4, green}, {50, 174, red}, {50, 175, black}};
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.pixel(x + p.dx, y + p.dy), p.colour) << p.dx << ", " << p.dy;
}

TEST(FaceShuffleTest, OrderFollowsTheGeneratorAndKeepsEveryPicture) {
    // The draws are 1, 2, 0, 0. Taking those positions out of the shrinking list 0 1 2 3 gives 1,
    // 3, 0, 2.
    Random random;
    // Computed from the formula: seed 1000; draws below 4, 3, 2, 1.
    EXPECT_EQ(ShuffleOrder(4, random, 1000), (std::vector<int>{1, 3, 0, 2}));
    PictureList pictures;
    // The red value labels each picture, so a lost or doubled one is noticed after the shuffle.
    for (int i = 0; i < 30; ++i) {
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(qRgb(i, 0, 0));
        pictures.Append(picture);
    }
    ShufflePictures(pictures, random, 123456);
    std::vector<int> reds;
    for (const QImage& p : pictures)
        reds.push_back(qRed(p.pixel(0, 0)));
    std::vector<int> sorted = reds;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    // An unchanged order would also pass the check above.
    EXPECT_NE(reds, sorted);
}

} // namespace
