// The name a player goes by in what the program says about the game (the footer's and the
// board's texts for screen readers): one place, so another kind of player is named here alone.
#pragma once

#include <QString>

// Player 0 (left) is "Spieler 1", player 1 (right) "Spieler 2".
QString PlayerName(int player);
