// Where the keyboard cursor goes on the board: row by row as the places lie, past the places
// it may not stop on (found pairs that were taken away).
#pragma once

#include "game/BoardLayout.h"

#include <functional>

enum class CursorMove { Left, Right, Up, Down, First, Last, FirstRow, LastRow };

// The place the cursor reaches from place `from` of a board of `places` places laid out in
// grid, stopping only where stop(place) is true. Left and Right go through the places in
// reading order (from the end of a row to the start of the next); Up and Down go to the next
// place up or down the column, or where the column has none left, to the place nearest the
// column in the row above or below; First and Last to the first and last place;
// FirstRow and LastRow to the topmost and lowest row, nearest the column. A move that finds no
// place keeps `from`; a `from` of -1 (no cursor yet) gives the first place when nothing else
// is found. -1 when no place may be
// stopped on.
int MoveCursor(Grid grid, int places, int from, CursorMove move,
               const std::function<bool(int)>& stop);
