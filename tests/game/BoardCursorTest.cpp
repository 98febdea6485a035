// Where the keyboard cursor goes: row by row, past the places it may not stop on.
#include "game/BoardCursor.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct Case {
    const char* name;
    // -1 stands for no cursor yet. Any first move then looks for the first place that may be
    // stopped on, whatever its direction: Up gives 0 on a full board.
    int from;
    CursorMove move;
    std::set<int> skipped; // places the cursor may not stop on
    int expected;
};

// 20 places in 5 columns and 4 rows:
//   0  1  2  3  4
//   5  6  7  8  9
//  10 11 12 13 14
//  15 16 17 18 19
TEST(BoardCursorTest, MovesOverTheTwentyPlaceBoard) {
    const Grid grid{5, 4};
    // Down and up first follow the column, however far: from 2 with 7 removed the cursor reaches
    // 12. Only when the column is empty that way does it look sideways in the next row. With 7,
    // 12, 17 and 6 removed, the nearest to column 2 is 8; with 8 gone too, 5 and 9 are both two
    // columns away and 5 wins. The first-row and last-row moves choose within their row in the
    // same way.
    const Case cases[] = {
        {"right", 0, CursorMove::Right, {}, 1},
        {"right from a row's end goes on in the next row", 4, CursorMove::Right, {}, 5},
        {"right at the last place stays", 19, CursorMove::Right, {}, 19},
        {"left from a row's start goes back to the row above", 5, CursorMove::Left, {}, 4},
        {"left at the first place stays", 0, CursorMove::Left, {}, 0},
        {"down keeps the column", 2, CursorMove::Down, {}, 7},
        {"down in the last row stays", 17, CursorMove::Down, {}, 17},
        {"up keeps the column", 12, CursorMove::Up, {}, 7},
        {"up in the first row stays", 3, CursorMove::Up, {}, 3},
        {"home", 13, CursorMove::First, {}, 0},
        {"end", 3, CursorMove::Last, {}, 19},
        {"page up goes to the first row in the column", 18, CursorMove::FirstRow, {}, 3},
        {"page down goes to the last row in the column", 1, CursorMove::LastRow, {}, 16},
        // Found pairs that were taken away are skipped.
        {"right skips removed places", 0, CursorMove::Right, {1, 2}, 3},
        {"right skips across the row end", 3, CursorMove::Right, {4, 5, 6}, 7},
        {"left skips removed places", 7, CursorMove::Left, {6, 5, 4}, 3},
        {"down skips a row whose column is removed", 2, CursorMove::Down, {7}, 12},
        {"down with the column gone takes the nearest place of the next row",
         2,
         CursorMove::Down,
         {7, 12, 17, 6},
         8},
        {"a tie goes to the left", 2, CursorMove::Down, {7, 12, 17, 6, 8}, 5},
        {"up skips removed places", 17, CursorMove::Up, {12}, 7},
        {"home goes to the first place left", 10, CursorMove::First, {0, 1, 2}, 3},
        {"end goes to the last place left", 0, CursorMove::Last, {19, 18}, 17},
        {"page up goes to the topmost row with a place",
         17,
         CursorMove::FirstRow,
         {0, 1, 2, 3, 4},
         7},
        {"page down goes to the lowest row with a place",
         2,
         CursorMove::LastRow,
         {15, 16, 17, 18, 19, 12},
         11},
        {"nothing to the right: the cursor stays", 17, CursorMove::Right, {18, 19}, 17},
        // No cursor yet: the first key places it on the first place.
        {"a first key of a game", -1, CursorMove::Right, {}, 0},
        {"a first key of a game past removed places", -1, CursorMove::Right, {0, 1}, 2},
        {"a first up of a game", -1, CursorMove::Up, {}, 0},
    };
    for (const Case& c : cases) {
        // Reads the set of the current case by reference, so it is made anew for each case.
        const auto stop = [&](int place) { return c.skipped.count(place) == 0; };
        EXPECT_EQ(MoveCursor(grid, 20, c.from, c.move, stop), c.expected) << c.name;
    }
}

TEST(BoardCursorTest, NoPlaceToStopOnGivesNoCursor) {
    // Refuses even the place the cursor is on, 7 below. That separates this from a move with
    // nothing ahead, where the cursor stays: here it has nowhere to be, and the result is -1.
    const auto none = [](int) { return false; };
    for (CursorMove move : {CursorMove::Right, CursorMove::First, CursorMove::LastRow})
        EXPECT_EQ(MoveCursor(Grid{5, 4}, 20, 7, move, none), -1);
    // A board without places gives -1 even though the predicate would accept anything.
    EXPECT_EQ(MoveCursor(Grid{5, 4}, 0, -1, CursorMove::Right, [](int) { return true; }), -1);
}

TEST(BoardCursorTest, EveryMoveOnEveryBoardStaysOnAPlaceThatMayBeStoppedOn) {
    // The five boards of the game, with every third place taken away.
    const Grid grids[] = {{5, 4}, {8, 5}, {10, 6}, {10, 8}, {10, 10}};
    const CursorMove moves[] = {CursorMove::Left,     CursorMove::Right,  CursorMove::Up,
                                CursorMove::Down,     CursorMove::First,  CursorMove::Last,
                                CursorMove::FirstRow, CursorMove::LastRow};
    for (const Grid& grid : grids) {
        const int places = grid.columns * grid.rows;
        // Removes 1, 4, 7 and so on; place 0 is kept on every board. None of the widths 5, 8 and
        // 10 is a multiple of 3, so the gaps fall in different columns from row to row and the
        // vertical moves have to step around them.
        const auto stop = [](int place) { return place % 3 != 1; };
        for (int from = 0; from < places; ++from) {
            // A cursor only ever stands on a place that may be stopped on, so removed places are
            // not used as a start.
            if (!stop(from))
                continue;
            for (CursorMove move : moves) {
                const int to = MoveCursor(grid, places, from, move, stop);
                // The range is checked first and ends the test if it fails, since asking the
                // predicate about a place off the board would prove nothing. Staying put also
                // passes, as the start itself is allowed.
                ASSERT_GE(to, 0);
                ASSERT_LT(to, places);
                EXPECT_TRUE(stop(to)) << places << " places, from " << from;
            }
        }
    }
}

} // namespace
