// The board sizes the game knows: their card counts and grids.
#pragma once

#include <array>

struct CardCountGrid {
    int cards;
    int columns;
    int rows;
};

// Every card count with its grid, smallest first: the menu offers them in this order.
inline constexpr std::array<CardCountGrid, 5> CardCountGrids{
    {{20, 5, 4}, {40, 8, 5}, {60, 10, 6}, {80, 10, 8}, {100, 10, 10}}};

inline constexpr int DefaultCardCount = 20;

constexpr bool IsCardCount(int cards) {
    for (const CardCountGrid& grid : CardCountGrids)
        if (grid.cards == cards)
            return true;
    return false;
}

// One or two players; the right player moves only in a game of two.
constexpr bool IsPlayerCount(int players) {
    return players == 1 || players == 2;
}
