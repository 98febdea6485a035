// What the game model asks of the window that shows it.
#pragma once

#include <string>

enum class TileState { Back = 0, Open = 1, Found = 2 };

enum class WinnerSide { Left, Right, Centre };

class GameView {
public:
    virtual ~GameView() = default;

    // Draws one place at once.
    virtual void DrawTile(int place, TileState state) = 0;
    // Invalidates the board; its paint draws every place from the model.
    virtual void RepaintBoard() = 0;
    virtual void ShowScores() = 0;
    // Shows the player panels for the player count, hides the winner marker, sets the ticks of
    // the player items and of "Wegnehmen".
    virtual void SetUpFooter() = 0;
    virtual void ShowWinner(WinnerSide side) = 0;
    // The tick of "Wegnehmen" follows the remove-pairs option.
    virtual void SetRemovePairsTick(bool on) = 0;
    // Rebuilds grid, tile size, menu tick and the three tiles for the model's card count.
    virtual void ChangeGrid() = 0;

    // A confirmation with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    virtual void ShowError(const std::string& text) = 0;

    virtual int FacePictureCount() const = 0;
    virtual bool AutoShuffle() const = 0;
    // Reorders the face pictures at random and redraws the face-up places.
    virtual void ShuffleFacePictures() = 0;
};
