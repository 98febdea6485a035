// What a screen reader is told about the game without being asked: a found pair, a miss, whose
// turn it is and the end of a game, as a notification object in the footer.
#pragma once

#include "game/GameObserver.h"

#include <QWidget>

class GameModel;
class GameSession;

class TAnnouncer : public QWidget, private GameObserver {
    Q_OBJECT

public:
    // Listens to the session's game; one pixel of the parent, showing, so screen readers read
    // it.
    TAnnouncer(GameSession& session, QWidget* parent);
    ~TAnnouncer() override;

    // The last announcement, empty after a deal.
    const QString& Text() const { return text_; }
    // Names the notification text and tells assistive technology it shows anew.
    void Announce(const QString& text);

private:
    void GameDealt() override;
    void PairFound(int first, int second) override;
    void PairMissed(int first, int second) override;
    void TurnPassed(int player) override;
    void GameEnded() override;

    const GameSession& session_;
    GameModel& game_;
    QString text_;
};
