// The main window's board: grid, tiles, drawing of the places and the place under the pointer.
#include "app/Main_U.h"

#include "app/Board.h"
#include "session/GameSession.h"

#include <QPainter>

// The tile makers below read Layout.tileSize, so after a change of card count this has to run
// before them.
void TAP::SetGridSize() {
    Layout = BoardLayout::For(GridFor(session_.Game().CardCount()), PB->size());
}

void TAP::MakeBackTile(const QImage* picture) {
    // The leading :: selects the free function; the plain name would find this member.
    Tiles.back = ::MakeBackTile(Layout.tileSize, picture);
}

void TAP::MakeFaceTile() {
    Tiles.face = MakePlainTile(Layout.tileSize);
}

void TAP::MakeEmptyTile() {
    Tiles.empty = MakePlainTile(Layout.tileSize);
}

void TAP::DrawTile(int place, TileState state) {
    // The canvas is null until PBPaint has run once, and drawing before that is dropped.
    if (canvas_.isNull() || place < 0 || place >= session_.Game().CardCount())
        return;
    QPainter painter(&canvas_);
    DrawPlace(painter, Layout, place, state, session_.Game().RemovePairs(), Tiles,
              session_.FacePictureFor(place));
    PB->update(Layout.PlaceRect(place));
}

void TAP::PBPaint() {
    // Returning here leaves Layout and the canvas untouched; SetStartupShowing(false) calls again
    // for the full paint.
    if (startupShowing_)
        return;
    const GameModel& game = session_.Game();
    // The layout follows the board's current size, but Tiles are not remade here.
    Layout = BoardLayout::For(GridFor(game.CardCount()), PB->size());
    if (canvas_.size() != PB->size())
        canvas_ = QImage(PB->size(), QImage::Format_RGB32);
    canvas_.fill(BoardColor);
    {
        // The inner block ends the painter before the board is asked to show the canvas.
        QPainter painter(&canvas_);
        for (int place = 0; place < static_cast<int>(game.Cards().size()); ++place)
            DrawPlace(painter, Layout, place, game.StateOf(place), game.RemovePairs(), Tiles,
                      session_.FacePictureFor(place));
    }
    PB->update();
}

void TAP::RepaintBoard() {
    PBPaint();
}

void TAP::PBMouseMove(int x, int y) {
    // Uses the layout of the last paint or SetGridSize, so the hit test matches it.
    session_.Game().SetHoverPlace(Layout.PlaceAt(x, y));
}

void TAP::PBMouseUp(MouseButton button) {
    // While the computer moves, the player's picks do nothing.
    if (session_.ComputerMoving())
        return;
    session_.Game().PBMouseUp(button);
}

void TAP::RedrawFaceUp() {
    const GameModel& game = session_.Game();
    for (int place = 0; place < static_cast<int>(game.Cards().size()); ++place) {
        // A card value of -1 marks a found place. Closed places are left as they are.
        if (game.Cards()[static_cast<size_t>(place)] == -1)
            DrawTile(place, TileState::Found);
    }
    // A pick of -1 means none is open.
    if (game.FirstPick() != -1)
        DrawTile(game.FirstPick(), TileState::Open);
    if (game.SecondPick() != -1)
        DrawTile(game.SecondPick(), TileState::Open);
}
