// The main window's board: grid, tiles, drawing of the places and the place under the pointer.
#include "Main_U.h"

#include "Board.h"

#include <QAction>
#include <QPainter>

void TAP::SetGridSize() {
    const Grid grid = GridFor(Game.CardCount);
    Layout = BoardLayout::For(grid, PB->size());
    TickCardCount();
}

void TAP::MakeBackTile() {
    if (DeckIndex < 0 || DeckIndex >= DeckPictures.Count())
        DeckIndex = 0;
    const QImage* picture = DeckPictures.IsEmpty() ? nullptr : &DeckPictures[DeckIndex];
    Tiles.back = ::MakeBackTile(Layout.tileSize, picture);
}

void TAP::MakeFaceTile() {
    Tiles.face = MakePlainTile(Layout.tileSize);
}

void TAP::MakeEmptyTile() {
    Tiles.empty = MakePlainTile(Layout.tileSize);
}

const QImage* TAP::FacePictureFor(int place) const {
    if (place < 0 || place >= static_cast<int>(Game.DealtFaces.size()))
        return nullptr;
    const int face = Game.DealtFaces[static_cast<size_t>(place)];
    if (face < 0 || face >= FacePictures.Count())
        return nullptr;
    return &FacePictures[face];
}

void TAP::DrawTile(int place, TileState state) {
    if (canvas_.isNull() || place < 0 || place >= Game.CardCount)
        return;
    QPainter painter(&canvas_);
    DrawPlace(painter, Layout, place, state, Game.RemovePairs, Tiles, FacePictureFor(place));
    PB->update(Layout.PlaceRect(place));
}

void TAP::PBPaint() {
    if (startupShowing_)
        return;
    Layout = BoardLayout::For(GridFor(Game.CardCount), PB->size());
    if (canvas_.size() != PB->size())
        canvas_ = QImage(PB->size(), QImage::Format_RGB32);
    canvas_.fill(BoardColor);
    {
        QPainter painter(&canvas_);
        for (int place = 0; place < static_cast<int>(Game.Cards.size()); ++place) {
            TileState state = TileState::Back;
            if (Game.Cards[static_cast<size_t>(place)] == -1)
                state = TileState::Found;
            else if (place == Game.FirstPick || place == Game.SecondPick)
                state = TileState::Open;
            DrawPlace(painter, Layout, place, state, Game.RemovePairs, Tiles,
                      FacePictureFor(place));
        }
    }
    PB->update();
}

void TAP::RepaintBoard() {
    PBPaint();
}

void TAP::PBMouseMove(int x, int y) {
    Game.HoverPlace = Layout.PlaceAt(x, y);
}

void TAP::RedrawFaceUp() {
    for (int place = 0; place < static_cast<int>(Game.Cards.size()); ++place) {
        if (Game.Cards[static_cast<size_t>(place)] == -1)
            DrawTile(place, TileState::Found);
    }
    if (Game.FirstPick != -1)
        DrawTile(Game.FirstPick, TileState::Open);
    if (Game.SecondPick != -1)
        DrawTile(Game.SecondPick, TileState::Open);
}

void TAP::ClearFacePictures() {
    FacePictures.Clear();
}
