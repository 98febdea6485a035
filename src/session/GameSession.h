// What the game is, beneath its windows: the settings values, both picture lists with their
// files, the game model with the process's random generator, the computer opponent. Windows
// show it and call it; the lists are read and stored through the list service (ListReading.h,
// ListStore.h).
#pragma once

#include "game/GameModel.h"
#include "game/Random.h"
#include "piclist/PictureList.h"
#include "session/BoardView.h"
#include "session/ComputerTurn.h"
#include "session/SessionObserver.h"

#include <QString>
#include <memory>
#include <vector>

class Dialogs;
class StartupStatus;

class GameSession : private GameView {
public:
    // The settings file lies in settingsDir, the lists are looked up in listDir (both end in a
    // slash); dialogs asks the game's questions; clock seeds the deal and the face shuffle.
    GameSession(QString settingsDir, QString listDir, Dialogs& dialogs, Clock clock);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The window that draws the board and the footer; without one nothing is drawn.
    void SetView(BoardView* view) { view_ = view; }
    // Observers are told in the order they were added; the session does not own them.
    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    GameModel& Game() { return game_; }
    const GameModel& Game() const { return game_; }

    const QString& SettingsDir() const { return settingsDir_; }
    const QString& ListDir() const { return listDir_; }

    // The settings values beside the model's card count, players and "Wegnehmen".
    int DeckIndex() const { return deckIndex_; }
    void SetDeckIndex(int index) { deckIndex_ = index; }
    bool AutoShuffle() const override { return autoShuffle_; }
    void SetAutoShuffle(bool on);
    bool DeckAutoSave() const { return deckAutoSave_; }
    void SetDeckAutoSave(bool on);
    const QString& DeckFile() const { return deckFile_; }
    void SetDeckFile(const QString& path) { deckFile_ = path; }
    const QString& SpielFile() const { return spielFile_; }
    void SetSpielFile(const QString& path) { spielFile_ = path; }

    // The computer opponent of a two-player game: 0 none, else its strength (1 "leicht",
    // 2 "mittel", 3 "schwer"); it is the right player.
    int Computer() const { return computer_ ? static_cast<int>(computer_->Strength()) : 0; }
    // One player (players 1), two people (players 2, computer 0) or the player against the
    // computer (players 2, computer 1 to 3). As with the player count, choosing what is in use
    // does nothing; anything else deals a new game.
    void ChoosePlayers(int players, int computer = 0);
    // True while the computer is to move: the player's picks do nothing then.
    bool ComputerMoving() const { return computer_ && computer_->Moving(); }
    // Ends the computer's turn at once and goes on with it later (an editor open meanwhile).
    void SuspendComputer();
    void ResumeComputer();
    // What runs the computer's pauses; a timer of the event loop unless a test sets another.
    void SetScheduler(std::unique_ptr<Scheduler> scheduler);

    PictureList& DeckPictures() { return deckPictures_; }
    const PictureList& DeckPictures() const { return deckPictures_; }
    PictureList& FacePictures() { return facePictures_; }
    const PictureList& FacePictures() const { return facePictures_; }
    // The picture a face-up card at place shows, or null when its face has none.
    const QImage* FacePictureFor(int place) const;

    // The board operations the editors and the menu call.
    void RedrawFaceUp();
    // Frees every face picture; draws nothing, the caller redraws what it needs.
    void ClearFacePictures() { facePictures_.Clear(); }
    // Brings DeckIndex into the list (0 when it is not), then the view rebuilds the back tile.
    void MakeBackTile();
    // Draws every place again (the model's view asks for it too, after a deal).
    void RepaintBoard() override;
    // Reorders the face pictures at random (the generator seeded from the clock) and redraws the
    // face-up places.
    void ShuffleFaces();

    // The start-up's reading: the settings, then the card-back and the card-face list, the
    // status and the bar moving on, failures reported through dialogs (the start-up window's);
    // then the tiles are built and the first game dealt, whatever was read.
    void RunStartup(StartupStatus& status, Dialogs& dialogs);
    // Writes every settings value into the settings file. A file that cannot be written is
    // reported in an error box; false then.
    bool SaveSettings();

private:
    void ReadSettingsAndLists(StartupStatus& status, Dialogs& dialogs);
    void NotifySettings();
    // The computer plays the right player at strength (0: nobody does).
    void SetComputer(int strength);

    // GameView: the model's view, drawn by the window and answered by the session.
    void DrawTile(int place, TileState state) override;
    void ShowScores() override;
    void SetUpFooter() override;
    void ShowWinner(WinnerSide side) override;
    void SetRemovePairsTick(bool on) override;
    void ChangeGrid() override;
    bool AskYesNo(const std::string& question) override;
    void ShowError(const std::string& text) override;
    int FacePictureCount() const override { return facePictures_.Count(); }
    void ShuffleFacePictures() override { ShuffleFaces(); }

    QString settingsDir_;
    QString listDir_;
    Dialogs& dialogs_;
    Clock clock_;
    Random random_;
    GameModel game_;
    BoardView* view_ = nullptr;
    std::vector<SessionObserver*> observers_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ComputerTurn> computer_;

    int deckIndex_ = 0;
    bool autoShuffle_ = true;
    bool deckAutoSave_ = true;
    QString deckFile_;
    QString spielFile_;
    PictureList deckPictures_;
    PictureList facePictures_;
};
