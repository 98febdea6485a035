#include "GameModel.h"

GameModel::GameModel(GameView& view, Random& random, Clock clock)
    : view_(view), random_(random), clock_(std::move(clock)) {}

void GameModel::NewGame() {
    view_.SetUpFooter();
    Cards.assign(static_cast<size_t>(CardCount), -1);
    DealtFaces.resize(static_cast<size_t>(CardCount));
    FirstPick = -1;
    SecondPick = -1;
    Tries[0] = Pairs[0] = Tries[1] = Pairs[1] = 0;
    CurrentPlayer = 0;
    view_.ShowScores();
    Deal();
    if (view_.AutoShuffle())
        view_.ShuffleFacePictures();
    DealtFaces = Cards;
    view_.RepaintBoard();
}

void GameModel::Deal() {
    const auto places = static_cast<std::uint32_t>(CardCount);
    for (std::int32_t face = 0; face < CardCount / 2; ++face) {
        // Reseeding per pair repeats the previous pair's draws when the clock stands still;
        // taken places are skipped, so the deal still fills the board.
        random_.SetSeed(clock_());
        for (int card = 0; card < 2; ++card) {
            std::uint32_t place;
            do {
                place = random_.Next(places);
            } while (Cards[place] != -1);
            Cards[place] = face;
        }
    }
}

bool GameModel::IsFinished() const {
    return Pairs[0] + Pairs[1] == CardCount / 2;
}

void GameModel::PBMouseUp(MouseButton button) {
    if (button != MouseButton::Left)
        return;
    if (FirstPick != -1 && SecondPick != -1) {
        view_.DrawTile(FirstPick, TileState::Back);
        view_.DrawTile(SecondPick, TileState::Back);
        FirstPick = SecondPick = -1;
    }
    const std::int32_t place = HoverPlace;
    if (place < 0 || place >= static_cast<std::int32_t>(Cards.size()))
        return;
    if (Cards[static_cast<size_t>(place)] == -1)
        return;
    if (FirstPick == -1) {
        FirstPick = place;
    } else if (place == FirstPick) {
        return;
    } else {
        SecondPick = place;
    }
    view_.DrawTile(place, TileState::Open);
    if (FirstPick == -1 || SecondPick == -1)
        return;

    auto& first = Cards[static_cast<size_t>(FirstPick)];
    auto& second = Cards[static_cast<size_t>(SecondPick)];
    if (first == second) {
        ++Pairs[CurrentPlayer];
        first = second = -1;
        view_.DrawTile(FirstPick, TileState::Found);
        view_.DrawTile(SecondPick, TileState::Found);
        FirstPick = SecondPick = -1;
    } else {
        ++Tries[CurrentPlayer];
        if (PlayerCount == 2)
            CurrentPlayer = static_cast<std::uint8_t>(1 - CurrentPlayer);
    }
    if (IsFinished())
        EndGame();
    view_.ShowScores();
}

void GameModel::EndGame() {
    if (Pairs[0] > Pairs[1])
        view_.ShowWinner(WinnerSide::Left);
    else if (Pairs[1] > Pairs[0])
        view_.ShowWinner(WinnerSide::Right);
    else
        view_.ShowWinner(WinnerSide::Centre);
    view_.ShowScores();
    if (view_.AskYesNo("Karten neu mischen?"))
        NewGame();
}

void GameModel::NClick(int cardCount) {
    if (cardCount / 2 > view_.FacePictureCount()) {
        view_.ShowError("Sie haben nicht genug Spielkarten!");
        return;
    }
    CardCount = cardCount;
    // The pointer's place belongs to the old layout until the pointer moves again.
    HoverPlace = -1;
    view_.ChangeGrid();
    NewGame();
}

void GameModel::N1SClick(int playerCount) {
    if (playerCount == PlayerCount)
        return;
    PlayerCount = playerCount;
    NewGame();
}

void GameModel::Wegnehmen1Click() {
    RemovePairs = !RemovePairs;
    view_.SetRemovePairsTick(RemovePairs);
    for (size_t place = 0; place < Cards.size(); ++place) {
        if (Cards[place] == -1)
            view_.DrawTile(static_cast<int>(place), TileState::Found);
    }
}
