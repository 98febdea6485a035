// What the editors read and change of the running game: the main window's picture lists, list
// paths and card back, and the board operations they call after a change.
#pragma once

#include <QString>
#include <functional>

class PictureList;

struct GameLinks {
    PictureList& facePictures;
    PictureList& deckPictures;
    QString& spielFile;
    QString& deckFile;
    int& deckIndex;
    std::function<int()> cardCount;
    // Redraws the found places and the open cards with their (possibly moved) pictures.
    std::function<void()> redrawFaceUp;
    // Frees every face picture.
    std::function<void()> clearFacePictures;
    // Rebuilds the back tile from the picture deckIndex names (resetting it when out of range).
    std::function<void()> makeBackTile;
    std::function<void()> repaintBoard;
};
