// The card-face editor window "Spielkarten bearbeiten"; its shuffle is also the game's.
#pragma once

#include "Random.h"

#include <QDialog>
#include <functional>

class PictureList;

class TSpielkarten : public QDialog {
    Q_OBJECT

public:
    // redrawFaceUp redraws the board's face-up places after the list changed.
    TSpielkarten(PictureList& facePictures, Random& random, Clock clock,
                 std::function<void()> redrawFaceUp, QWidget* parent = nullptr);

    // "&Mischen": reorders the face pictures at random and redraws the face-up places.
    void Button2Click();

    bool Changed = false;

private:
    PictureList& facePictures_;
    Random& random_;
    Clock clock_;
    std::function<void()> redrawFaceUp_;
};
