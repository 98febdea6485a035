// The rules of one pairs game: the deal, picks, matches, misses, turns and the end of a game.
// Plain C++: it decides, the view draws, observers hear what happened.
#pragma once

#include "game/GameObserver.h"
#include "game/GameView.h"
#include "game/Random.h"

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

    // The values a game starts with, as the settings give them before the first deal; cardCount
    // must be one of CardCountGrids, playerCount 1 or 2. The menu goes through NClick and N1SClick.
    void SetCardCount(int cardCount);
    void SetPlayerCount(int playerCount);
    void SetRemovePairs(bool removePairs);
    // The place under the pointer (or the keyboard's), -1 for none: what the next pick takes.
    void SetHoverPlace(int place) { hoverPlace_ = place; }

    int CardCount() const { return cardCount_; }
    int PlayerCount() const { return playerCount_; }
    bool RemovePairs() const { return removePairs_; }
    int HoverPlace() const { return hoverPlace_; }
    // Per place the face index of its card, -1 once its pair is found.
    const std::vector<std::int32_t>& Cards() const { return cards_; }
    // Per place the face index dealt there: the picture a face-up card shows.
    const std::vector<std::int32_t>& DealtFaces() const { return dealtFaces_; }
    // What the place shows: found, open (a pick of the current move) or face down.
    TileState StateOf(int place) const;
    int FirstPick() const { return firstPick_; }
    int SecondPick() const { return secondPick_; }
    // Misses and found pairs of player 0 (left) or 1 (right).
    int Tries(int player) const { return tries_[player]; }
    int Pairs(int player) const { return pairs_[player]; }
    int CurrentPlayer() const { return currentPlayer_; }
    bool IsFinished() const;

    // Observers are told of each event in the order they were added; the model does not own them.
    void AddObserver(GameObserver& observer);
    void RemoveObserver(GameObserver& observer);

private:
    friend class GameModelTestAccess; // sets up positions that play reaches only slowly

    void Deal();
    void EndGame();
    template <class Event> void Tell(Event event);

    GameView& view_;
    Random& random_;
    Clock clock_;
    std::vector<GameObserver*> observers_;

    std::int32_t cardCount_ = 20;
    std::int32_t playerCount_ = 1;
    bool removePairs_ = false;
    std::vector<std::int32_t> cards_;
    std::vector<std::int32_t> dealtFaces_;
    std::int32_t firstPick_ = -1;
    std::int32_t secondPick_ = -1;
    std::int32_t hoverPlace_ = -1;
    std::int32_t tries_[2] = {0, 0};
    std::int32_t pairs_[2] = {0, 0};
    std::uint8_t currentPlayer_ = 0;
};
