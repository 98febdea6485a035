// What the session asks of the window that shows the game: the board and the score footer.
#pragma once

#include "game/GameView.h"

class QImage;

class BoardView {
public:
    virtual ~BoardView() = default;

    // Draws one place at once in the state given.
    virtual void DrawTile(int place, TileState state) = 0;
    // Draws every place from the model.
    virtual void RepaintBoard() = 0;
    // Draws the found places and the open cards again, after the face pictures changed.
    virtual void RedrawFaceUp() = 0;
    // Columns, rows and tile size for the model's card count.
    virtual void SetGridSize() = 0;
    // The card back from picture (null: a plain back); the board is not repainted.
    virtual void MakeBackTile(const QImage* picture) = 0;
    virtual void MakeFaceTile() = 0;
    virtual void MakeEmptyTile() = 0;

    virtual void ShowScores() = 0;
    // Shows the player panels for the player count and hides the winner marker.
    virtual void SetUpFooter() = 0;
    virtual void ShowWinner(WinnerSide side) = 0;
};
