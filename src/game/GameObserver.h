// What happens in a game, told to whoever watches it besides the view that draws it.
#pragma once

// Each call comes after the model's state has changed and the view has drawn the change, so an
// observer may ask the model about it. A pair's or a miss's places are the move's first and
// second pick.
class GameObserver {
public:
    virtual ~GameObserver() = default;

    // A new board: every card face down, the scores reset, the left player to move.
    virtual void GameDealt() {}
    // The card at place was turned face up as a move's first or second pick.
    virtual void CardTurned(int place) { (void)place; }
    // The two cards of a missed move were turned face down again.
    virtual void CardsTurnedBack(int first, int second) {
        (void)first;
        (void)second;
    }
    virtual void PairFound(int first, int second) {
        (void)first;
        (void)second;
    }
    // The two cards stay open until the next pick turns them back.
    virtual void PairMissed(int first, int second) {
        (void)first;
        (void)second;
    }
    // player (0 left, 1 right) moves next.
    virtual void TurnPassed(int player) { (void)player; }
    // Every pair is found; told before the question whether to deal again.
    virtual void GameEnded() {}
};
