#include "session/ComputerTurn.h"

ComputerTurn::ComputerTurn(GameModel& model, ComputerStrength strength, Clock clock,
                           Scheduler& scheduler)
    : model_(model), strength_(strength), player_(model, strength, std::move(clock)),
      scheduler_(scheduler) {
    model_.AddObserver(*this);
}

ComputerTurn::~ComputerTurn() {
    scheduler_.Cancel();
    model_.RemoveObserver(*this);
}

bool ComputerTurn::Moving() const {
    return model_.PlayerCount() == 2 && model_.CurrentPlayer() == 1 && !model_.IsFinished();
}

void ComputerTurn::Suspend() {
    // Nothing in the game moves while an editor is open or the program ends, so no event asks
    // for a step meanwhile.
    scheduler_.Cancel();
}

void ComputerTurn::Resume() {
    if (!Moving())
        return;
    // A first card of its own open: the second follows; otherwise a new move.
    const bool halfway = model_.FirstPick() != -1 && model_.SecondPick() == -1;
    Schedule(halfway ? BetweenPicks : MissShown);
}

void ComputerTurn::Schedule(std::chrono::milliseconds delay) {
    scheduler_.After(delay, [this] { NextPick(); });
}

void ComputerTurn::NextPick() {
    if (!Moving())
        return;
    const bool second = model_.FirstPick() != -1 && model_.SecondPick() == -1;
    const int place = second ? player_.SecondPickPlace() : player_.FirstPickPlace();
    if (place < 0)
        return;
    Pick(place);
    // After the first card the second follows; a pair or a miss schedules what comes next.
    if (!second && Moving())
        Schedule(BetweenPicks);
}

void ComputerTurn::Pick(int place) {
    // The player's pointer keeps its place: the next click picks where the pointer is.
    const int pointer = model_.HoverPlace();
    model_.SetHoverPlace(place);
    model_.PBMouseUp(MouseButton::Left);
    model_.SetHoverPlace(pointer);
}

void ComputerTurn::TurnPassed(int player) {
    if (player == 1)
        Schedule(MissShown);
}

void ComputerTurn::PairFound(int, int) {
    // The computer moves again after its pair; the end of the game is told after this.
    if (Moving())
        Schedule(AfterPair);
}

void ComputerTurn::GameDealt() {
    scheduler_.Cancel();
}

void ComputerTurn::GameEnded() {
    scheduler_.Cancel();
}
