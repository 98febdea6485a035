// The session's settings values, its board operations, and the model's view answered here.
#include "session/GameSession.h"

#include "game/FaceShuffle.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/ShownPath.h"
#include "settings/Settings.h"

#include <algorithm>
#include <utility>

// Members are built in the order the class declares them, so clock_ and random_ exist before game_
// takes them. The list paths use listDir_ because the parameter has already been moved from.
GameSession::GameSession(QString settingsDir, QString listDir, Dialogs& dialogs, Clock clock)
    : settingsDir_(std::move(settingsDir)), listDir_(std::move(listDir)), dialogs_(dialogs),
      clock_(std::move(clock)), game_(*this, random_, clock_), scheduler_(MakeTimerScheduler()),
      deckFile_(listDir_ + DefaultDeckFile), spielFile_(listDir_ + DefaultSpielFile) {}

// The computer stops watching the model before the model goes.
GameSession::~GameSession() {
    computer_.reset();
}

void GameSession::SetComputer(int strength) {
    // Destroying the old opponent cancels its pending step and takes it off the model's observers
    // before a new one registers. Strengths outside 1 to 3 leave no opponent.
    computer_.reset();
    if (strength >= 1 && strength <= 3)
        computer_ = std::make_unique<ComputerTurn>(game_, static_cast<ComputerStrength>(strength),
                                                   clock_, *scheduler_);
}

void GameSession::ChoosePlayers(int players, int computer) {
    if (players != 2)
        computer = 0;
    // Compared before SetComputer replaces the opponent, since Computer() reads the current one.
    const bool opponentChanges = computer != Computer();
    if (opponentChanges) {
        SetComputer(computer);
        NotifySettings();
    }
    // Going from strength 2 to 3 keeps two players, so the second branch deals; a changed player
    // count goes through the model's own click handler instead.
    if (players != game_.PlayerCount())
        game_.N1SClick(players);
    else if (opponentChanges)
        game_.NewGame();
}

void GameSession::SuspendComputer() {
    // The turn itself is kept: ComputerMoving() stays true and no pick follows until
    // ResumeComputer.
    if (computer_)
        computer_->Suspend();
}

void GameSession::ResumeComputer() {
    if (computer_)
        computer_->Resume();
}

void GameSession::SetScheduler(std::unique_ptr<Scheduler> scheduler) {
    // The strength is noted first, as the reset loses it. The opponent must go before its
    // scheduler, because it holds a reference and cancels through it when destroyed.
    const int computer = Computer();
    computer_.reset();
    scheduler_ = std::move(scheduler);
    SetComputer(computer);
}

void GameSession::AddObserver(SessionObserver& observer) {
    observers_.push_back(&observer);
}

void GameSession::RemoveObserver(SessionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

void GameSession::NotifySettings() {
    // Runs over a copy, so an observer may add or remove observers while being told; such changes
    // count from the next round.
    for (SessionObserver* observer : std::vector(observers_))
        observer->SettingsChanged();
}

void GameSession::SetAutoShuffle(bool on) {
    // Setting the value already in use tells nobody, so a check box that sets it again while
    // following SettingsChanged starts no loop.
    if (on == autoShuffle_)
        return;
    autoShuffle_ = on;
    NotifySettings();
}

void GameSession::SetDeckAutoSave(bool on) {
    if (on == deckAutoSave_)
        return;
    deckAutoSave_ = on;
    NotifySettings();
}

const QImage* GameSession::FacePictureFor(int place) const {
    const std::vector<std::int32_t>& dealt = game_.DealtFaces();
    if (place < 0 || place >= static_cast<int>(dealt.size()))
        return nullptr;
    // Two steps: the place gives a face number, the face number a picture. With 6 pictures, a
    // place dealt face 7 gives null.
    const int face = dealt[static_cast<size_t>(place)];
    if (face < 0 || face >= facePictures_.Count())
        return nullptr;
    return &facePictures_[face];
}

void GameSession::RedrawFaceUp() {
    if (view_)
        view_->RedrawFaceUp();
}

void GameSession::MakeBackTile() {
    // A stored index 12 with 8 pictures becomes 0. An empty list gives 0 too, which names no
    // picture then, hence the null below.
    if (deckIndex_ < 0 || deckIndex_ >= deckPictures_.Count())
        deckIndex_ = 0;
    if (view_)
        view_->MakeBackTile(deckPictures_.IsEmpty() ? nullptr : &deckPictures_[deckIndex_]);
}

void GameSession::RepaintBoard() {
    if (view_)
        view_->RepaintBoard();
}

void GameSession::ShuffleFaces() {
    ShufflePictures(facePictures_, random_, clock_());
    // Observers learn the new order before the board is redrawn.
    for (SessionObserver* observer : std::vector(observers_))
        observer->FacesReordered();
    RedrawFaceUp();
}

bool GameSession::SaveSettings() {
    SettingsValues values;
    values.listDir = listDir_;
    values.deckFile = deckFile_;
    values.spielFile = spielFile_;
    values.deckIndex = deckIndex_;
    values.cardCount = game_.CardCount();
    values.playerCount = game_.PlayerCount();
    values.removePairs = game_.RemovePairs();
    values.autoShuffle = autoShuffle_;
    values.deckAutoSave = deckAutoSave_;
    values.computer = Computer();
    // The leading :: reaches the free function that this member's name hides. Exceptions other
    // than EStreamError pass on to the caller.
    try {
        ::SaveSettings(settingsDir_, values);
        return true;
    } catch (const EStreamError& error) {
        // The second line says why: a full disk, or a FIFO or folder of that name, say.
        dialogs_.Message(MsgKind::Error,
                         "Die Einstellungen konnten nicht in " + settingsDir_ + SettingsFileName +
                             " gespeichert werden!\n" + QString::fromUtf8(error.what()),
                         mbOK);
        return false;
    }
}

void GameSession::DrawTile(int place, TileState state) {
    if (view_)
        view_->DrawTile(place, state);
}

void GameSession::ShowScores() {
    if (view_)
        view_->ShowScores();
}

void GameSession::SetUpFooter() {
    if (view_)
        view_->SetUpFooter();
    // The player ticks and the tick of "Wegnehmen" show the new game's values.
    NotifySettings();
}

void GameSession::ShowWinner(WinnerSide side) {
    if (view_)
        view_->ShowWinner(side);
}

void GameSession::SetRemovePairsTick(bool) {
    // The value is not passed on; observers ask the model for it.
    NotifySettings();
}

void GameSession::ChangeGrid() {
    if (view_)
        view_->SetGridSize();
    // The tick of the card count follows the grid.
    NotifySettings();
    // The tile pictures are rebuilt after SetGridSize, which decides their size.
    MakeBackTile();
    if (view_) {
        view_->MakeFaceTile();
        view_->MakeEmptyTile();
    }
}

bool GameSession::AskYesNo(const std::string& question) {
    // Anything but Yes counts as no.
    return dialogs_.Message(MsgKind::Confirmation, QString::fromStdString(question),
                            mbYes | mbNo) == mbYes;
}

void GameSession::ShowError(const std::string& text) {
    dialogs_.Message(MsgKind::Error, QString::fromStdString(text), mbOK);
}
