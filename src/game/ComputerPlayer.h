// The computer opponent: a memory of the cards it saw that forgets and mixes up places as its
// strength says, and the two picks of a move made from that memory.
#pragma once

#include "game/GameModel.h"
#include "game/GameObserver.h"
#include "game/Random.h"

#include <cstdint>
#include <vector>

enum class ComputerStrength { Leicht = 1, Mittel = 2, Schwer = 3 };

class ComputerPlayer : public GameObserver {
public:
    // How well a player remembers; each figure is a chance from 0 to 1.
    struct Memory {
        double remember; // a card seen is remembered
        double forget;  // a remembered card is forgotten, at each move after the one it was seen in
        double confuse; // going for a remembered place it turns a neighbour (left, right, above,
                        // below) instead
    };
    static Memory MemoryOf(ComputerStrength strength);
    // The two ends the strengths lie between: a player who turns cards at random, and one who
    // keeps every card it saw exactly.
    static constexpr Memory NoMemory{0.0, 0.0, 0.0};
    static constexpr Memory PerfectMemory{1.0, 0.0, 0.0};

    // Watches model from now on until destroyed. Its draws are seeded from clock at each deal.
    ComputerPlayer(GameModel& model, ComputerStrength strength, Clock clock);
    ComputerPlayer(GameModel& model, Memory memory, Clock clock);
    ~ComputerPlayer() override;
    ComputerPlayer(const ComputerPlayer&) = delete;
    ComputerPlayer& operator=(const ComputerPlayer&) = delete;

    // The place to turn first, between moves. The two cards of a miss still open count as face
    // down, as the pick turns them back before it turns its own card. -1 when no card is left.
    int FirstPickPlace();
    // The place to turn second, once the model has turned the first pick; never the first.
    int SecondPickPlace();
    void ClearMemory();

    // The face it remembers at place, or -1 for none.
    int RememberedFace(int place) const;

    void GameDealt() override;
    void CardTurned(int place) override;
    void PairFound(int first, int second) override;

private:
    struct Remembered {
        std::int32_t face = -1;
        std::int32_t untilMove = -1; // known while the move count is at most this
    };

    bool Chance(double chance);
    std::int32_t DrawLifetime();
    bool Knows(int place) const;
    bool CanTurn(int place, int firstPick) const;
    int KnownPairPlace() const;
    int RememberedMatch(int firstPick) const;
    int UnknownPlace(int firstPick);
    int PerhapsANeighbour(int place, int firstPick);
    int Any(const std::vector<int>& places);

    GameModel& model_;
    Memory memory_;
    Clock clock_;
    Random random_;
    std::vector<Remembered> remembered_; // per place
    std::int32_t move_ = 0;              // moves begun since the deal
};
