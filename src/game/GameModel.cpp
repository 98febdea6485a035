/*
 * Runs a pairs game from deal to end. A left click turns the card at the hover place as first or
 * second pick, and the second pick settles the move. In cards_ a found pair becomes -1, while
 * dealtFaces_ keeps the faces as dealt. A miss leaves both picks set until the next left click.
 */
#include "game/GameModel.h"

#include "game/CardCounts.h"

#include <algorithm>
#include <cassert>

GameModel::GameModel(GameView& view, Random& random, Clock clock)
    : view_(view), random_(random), clock_(std::move(clock)) {}

void GameModel::SetCardCount(int cardCount) {
    assert(IsCardCount(cardCount));
    cardCount_ = cardCount;
}

void GameModel::SetPlayerCount(int playerCount) {
    assert(IsPlayerCount(playerCount));
    playerCount_ = playerCount;
}

void GameModel::SetRemovePairs(bool removePairs) {
    removePairs_ = removePairs;
}

void GameModel::AddObserver(GameObserver& observer) {
    observers_.push_back(&observer);
}

void GameModel::RemoveObserver(GameObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

// A copy of the list: an observer may remove itself (or start a new game) while being told.
template <class Event> void GameModel::Tell(Event event) {
    const std::vector<GameObserver*> observers = observers_;
    for (GameObserver* observer : observers)
        event(*observer);
}

TileState GameModel::StateOf(int place) const {
    if (place < 0 || place >= static_cast<int>(cards_.size()))
        return TileState::Back;
    // Tested before the picks, because a matched pair is still listed as picked while its tiles
    // are drawn.
    if (cards_[static_cast<size_t>(place)] == -1)
        return TileState::Found;
    if (place == firstPick_ || place == secondPick_)
        return TileState::Open;
    return TileState::Back;
}

void GameModel::NewGame() {
    view_.SetUpFooter();
    // During the deal -1 marks a free place; in play the same value marks a found card.
    cards_.assign(static_cast<size_t>(cardCount_), -1);
    dealtFaces_.resize(static_cast<size_t>(cardCount_));
    firstPick_ = -1;
    secondPick_ = -1;
    tries_[0] = pairs_[0] = tries_[1] = pairs_[1] = 0;
    currentPlayer_ = 0;
    view_.ShowScores();
    Deal();
    if (view_.AutoShuffle())
        view_.ShuffleFacePictures();
    dealtFaces_ = cards_;
    view_.RepaintBoard();
    Tell([](GameObserver& o) { o.GameDealt(); });
}

void GameModel::Deal() {
    const auto places = static_cast<std::uint32_t>(cardCount_);
    // With 20 cards this deals faces 0 to 9, each to two places.
    for (std::int32_t face = 0; face < cardCount_ / 2; ++face) {
        // Reseeding per pair repeats the previous pair's draws when the clock stands still;
        // taken places are skipped, so the deal still fills the board.
        random_.SetSeed(clock_());
        for (int card = 0; card < 2; ++card) {
            std::uint32_t place;
            do {
                place = random_.Next(places);
            } while (cards_[place] != -1);
            cards_[place] = face;
        }
    }
}

// False before the first deal too, as no pairs are compared with half the card count.
bool GameModel::IsFinished() const {
    return pairs_[0] + pairs_[1] == cardCount_ / 2;
}

void GameModel::PBMouseUp(MouseButton button) {
    if (button != MouseButton::Left)
        return;
    // Two picks still set mean the last move missed. The click turns them back even when the
    // pointer is on no card, then goes on to its own pick.
    if (firstPick_ != -1 && secondPick_ != -1) {
        const int first = firstPick_;
        const int second = secondPick_;
        view_.DrawTile(first, TileState::Back);
        view_.DrawTile(second, TileState::Back);
        firstPick_ = secondPick_ = -1;
        Tell([&](GameObserver& o) { o.CardsTurnedBack(first, second); });
    }
    const std::int32_t place = hoverPlace_;
    if (place < 0 || place >= static_cast<std::int32_t>(cards_.size()))
        return;
    if (cards_[static_cast<size_t>(place)] == -1)
        return;
    if (firstPick_ == -1) {
        firstPick_ = place;
    } else if (place == firstPick_) {
        // A second click on the open first card is ignored, so a card cannot match itself.
        return;
    } else {
        secondPick_ = place;
    }
    view_.DrawTile(place, TileState::Open);
    Tell([&](GameObserver& o) { o.CardTurned(place); });
    // The move waits for its second card, or an observer has dealt anew and so cleared the picks.
    if (firstPick_ == -1 || secondPick_ == -1)
        return;

    // Copied because the picks are cleared before PairFound is told.
    const int first = firstPick_;
    const int second = secondPick_;
    auto& firstCard = cards_[static_cast<size_t>(first)];
    auto& secondCard = cards_[static_cast<size_t>(second)];
    if (firstCard == secondCard) {
        // The finder keeps the turn; only a miss passes it.
        ++pairs_[currentPlayer_];
        firstCard = secondCard = -1;
        view_.DrawTile(first, TileState::Found);
        view_.DrawTile(second, TileState::Found);
        firstPick_ = secondPick_ = -1;
        Tell([&](GameObserver& o) { o.PairFound(first, second); });
    } else {
        ++tries_[currentPlayer_];
        const bool passes = playerCount_ == 2;
        // The player changes before PairMissed is told, so observers already see who moves next.
        if (passes)
            currentPlayer_ = static_cast<std::uint8_t>(1 - currentPlayer_);
        Tell([&](GameObserver& o) { o.PairMissed(first, second); });
        if (passes)
            Tell([this](GameObserver& o) { o.TurnPassed(currentPlayer_); });
    }
    if (IsFinished())
        EndGame();
    // If EndGame dealt again, these are the new game's zero scores.
    view_.ShowScores();
}

// Equal pairs, such as 10 each on 40 cards, give Centre.
void GameModel::EndGame() {
    if (pairs_[0] > pairs_[1])
        view_.ShowWinner(WinnerSide::Left);
    else if (pairs_[1] > pairs_[0])
        view_.ShowWinner(WinnerSide::Right);
    else
        view_.ShowWinner(WinnerSide::Centre);
    view_.ShowScores();
    Tell([](GameObserver& o) { o.GameEnded(); });
    if (view_.AskYesNo("Karten neu mischen?"))
        NewGame();
}

void GameModel::NClick(int cardCount) {
    // Each pair needs a picture of its own, so 100 cards need 50. A refusal leaves the running
    // game untouched.
    if (cardCount / 2 > view_.FacePictureCount()) {
        view_.ShowError("Sie haben nicht genug Spielkarten!");
        return;
    }
    SetCardCount(cardCount);
    // The pointer's place belongs to the old layout until the pointer moves again.
    hoverPlace_ = -1;
    // Comes after SetCardCount, whose value it reads from the model, and before the new board is
    // repainted.
    view_.ChangeGrid();
    NewGame();
}

void GameModel::N1SClick(int playerCount) {
    // Choosing the current count again keeps the running game.
    if (playerCount == playerCount_)
        return;
    SetPlayerCount(playerCount);
    NewGame();
}

// Takes effect in mid-game without a new deal: only found places look different under the option,
// so only they are redrawn.
void GameModel::Wegnehmen1Click() {
    removePairs_ = !removePairs_;
    view_.SetRemovePairsTick(removePairs_);
    for (size_t place = 0; place < cards_.size(); ++place) {
        if (cards_[place] == -1)
            view_.DrawTile(static_cast<int>(place), TileState::Found);
    }
}
