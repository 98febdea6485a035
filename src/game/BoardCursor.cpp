#include "game/BoardCursor.h"

#include <cstdlib>

namespace {

// The stop nearest column in row, -1 when the row has none; a tie goes to the left.
int NearestInRow(Grid grid, int places, int row, int column, const std::function<bool(int)>& stop) {
    int best = -1;
    for (int c = 0; c < grid.columns; ++c) {
        const int place = row * grid.columns + c;
        if (place >= places || !stop(place))
            continue;
        if (best == -1 || std::abs(c - column) < std::abs(best % grid.columns - column))
            best = place;
    }
    return best;
}

// The first row from `row` on in direction step (1 down, -1 up) that holds a stop.
int RowWithStop(Grid grid, int places, int row, int step, int column,
                const std::function<bool(int)>& stop) {
    const int rows = (places + grid.columns - 1) / grid.columns;
    for (int r = row; r >= 0 && r < rows; r += step) {
        const int place = NearestInRow(grid, places, r, column, stop);
        if (place != -1)
            return place;
    }
    return -1;
}

// The next stop in the column from row on in direction step; failing that, the stop nearest
// the column in the next row that has one.
int Vertical(Grid grid, int places, int row, int step, int column,
             const std::function<bool(int)>& stop) {
    const int rows = (places + grid.columns - 1) / grid.columns;
    for (int r = row; r >= 0 && r < rows; r += step) {
        const int place = r * grid.columns + column;
        if (place < places && stop(place))
            return place;
    }
    return RowWithStop(grid, places, row, step, column, stop);
}

int Scan(int places, int start, int step, const std::function<bool(int)>& stop) {
    for (int place = start; place >= 0 && place < places; place += step)
        if (stop(place))
            return place;
    return -1;
}

} // namespace

int MoveCursor(Grid grid, int places, int from, CursorMove move,
               const std::function<bool(int)>& stop) {
    if (grid.columns <= 0 || places <= 0)
        return -1;
    const int first = Scan(places, 0, 1, stop);
    if (first == -1)
        return -1;
    if (from < 0 || from >= places)
        from = -1;
    const int rows = (places + grid.columns - 1) / grid.columns;
    const int row = from == -1 ? -1 : from / grid.columns;
    const int column = from == -1 ? 0 : from % grid.columns;
    int to = -1;
    switch (move) {
    case CursorMove::Right:
        to = Scan(places, from + 1, 1, stop);
        break;
    case CursorMove::Left:
        to = from == -1 ? first : Scan(places, from - 1, -1, stop);
        break;
    case CursorMove::Down:
        to = Vertical(grid, places, row + 1, 1, column, stop);
        break;
    case CursorMove::Up:
        to = from == -1 ? first : Vertical(grid, places, row - 1, -1, column, stop);
        break;
    case CursorMove::First:
        to = first;
        break;
    case CursorMove::Last:
        to = Scan(places, places - 1, -1, stop);
        break;
    case CursorMove::FirstRow:
        to = RowWithStop(grid, places, 0, 1, column, stop);
        break;
    case CursorMove::LastRow:
        to = RowWithStop(grid, places, rows - 1, -1, column, stop);
        break;
    }
    if (to != -1)
        return to;
    // Nowhere to go: the cursor stays.
    return from != -1 ? from : first;
}
