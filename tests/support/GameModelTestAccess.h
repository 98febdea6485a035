// Sets up positions of a game that play reaches only slowly, or not at all, for tests of what
// shows them (a side-by-side deal, scores of a footer).
#pragma once

#include "game/GameModel.h"

class GameModelTestAccess {
public:
    static std::vector<std::int32_t>& Cards(GameModel& game) { return game.cards_; }
    static std::vector<std::int32_t>& DealtFaces(GameModel& game) { return game.dealtFaces_; }
    static std::int32_t* Tries(GameModel& game) { return game.tries_; }
    static std::int32_t* Pairs(GameModel& game) { return game.pairs_; }
    // Any count, also one without a board (the editors only compare pictures with its half).
    static std::int32_t& CardCount(GameModel& game) { return game.cardCount_; }
};
