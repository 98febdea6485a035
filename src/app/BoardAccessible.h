// The board as assistive technology sees it: one push button per place, named in German with
// what the place shows, the keyboard cursor as the focus.
#pragma once

#include "game/GameView.h"

#include <QString>

class TBoard;

// "Karte 5 von 20, verdeckt", "Karte 5 von 20, aufgedeckt: Bild 7", "Karte 5 von 20, gefunden"
// for place 4 of 20 (face 6 when open).
QString PlaceName(int place, int places, TileState state, int face);

// Makes Qt give every TBoard the board's accessible interface (once per process).
void InstallBoardAccessibility();

// Tells assistive technology that a place changed its name and state (a card turned).
void NotifyPlaceChanged(TBoard* board, int place);
// The keyboard cursor reached place: it is the accessible focus.
void NotifyBoardFocus(TBoard* board, int place);
// A new deal: every place changed, and the number of places may have too.
void NotifyBoardReset(TBoard* board);
