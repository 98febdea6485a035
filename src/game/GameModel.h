// The rules of one pairs game: the deal, picks, matches, misses, turns and the end of a game.
// Plain C++: it decides, the view draws.
#pragma once

#include "GameView.h"
#include "Random.h"

#include <cstdint>
#include <vector>

enum class MouseButton { Left, Right, Middle };

class GameModel {
public:
    // The deal reseeds the generator from clock once per pair.
    GameModel(GameView& view, Random& random, Clock clock);

    void NewGame();
    void PBMouseUp(MouseButton button);
    void NClick(int cardCount);
    void N1SClick(int playerCount);
    void Wegnehmen1Click();
    void NeuesSpiel1Click() { NewGame(); }

    bool IsFinished() const;

    std::int32_t CardCount = 20;
    std::int32_t PlayerCount = 1;
    bool RemovePairs = false;
    std::vector<std::int32_t> Cards;
    std::vector<std::int32_t> DealtFaces;
    std::int32_t FirstPick = -1;
    std::int32_t SecondPick = -1;
    std::int32_t HoverPlace = -1;
    std::int32_t Tries[2] = {0, 0};
    std::int32_t Pairs[2] = {0, 0};
    std::uint8_t CurrentPlayer = 0;

private:
    void Deal();
    void EndGame();

    GameView& view_;
    Random& random_;
    Clock clock_;
};
