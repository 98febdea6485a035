// The computer's moves as the right player: its two picks with pauses between them, so that a
// player can follow them, run by a scheduler on the GUI thread.
#pragma once

#include "game/ComputerPlayer.h"
#include "session/Scheduler.h"

#include <chrono>
#include <memory>

class ComputerTurn : private GameObserver {
public:
    // How long cards stay open before the computer's next pick: a player's miss before the
    // computer's first pick turns it back, the computer's first card before its second, a pair
    // it found before it moves again.
    static constexpr std::chrono::milliseconds MissShown{1200};
    static constexpr std::chrono::milliseconds BetweenPicks{700};
    static constexpr std::chrono::milliseconds AfterPair{1000};

    // Plays the right player of model at strength; its draws are seeded from clock.
    ComputerTurn(GameModel& model, ComputerStrength strength, Clock clock, Scheduler& scheduler);
    ~ComputerTurn() override;
    ComputerTurn(const ComputerTurn&) = delete;
    ComputerTurn& operator=(const ComputerTurn&) = delete;

    ComputerStrength Strength() const { return strength_; }
    // True while the computer is to move: the player's picks do nothing meanwhile.
    bool Moving() const;
    // Ends the computer's turn at once (an editor opens, the program ends): nothing more is
    // picked until Resume.
    void Suspend();
    // Goes on where the computer's turn stood, if it is still its turn.
    void Resume();

private:
    void TurnPassed(int player) override;
    void PairFound(int first, int second) override;
    void GameDealt() override;
    void GameEnded() override;

    void Schedule(std::chrono::milliseconds delay);
    void Pick(int place);
    void NextPick();

    GameModel& model_;
    ComputerStrength strength_;
    ComputerPlayer player_;
    Scheduler& scheduler_;
};
