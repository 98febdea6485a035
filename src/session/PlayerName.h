// The name a player goes by in what the program says about the game (the footer's and the
// board's texts for screen readers): one place, so another kind of player is named here alone.
#pragma once

#include <QString>

class GameSession;

// Player 0 (left) is "Spieler 1"; player 1 (right) "Spieler 2", or "Computer" when the computer
// plays it.
QString PlayerName(const GameSession& session, int player);
