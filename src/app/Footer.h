// The score footer: both players' tries and found pairs, the winner marker and the menu button.
#pragma once

#include "game/GameView.h"

#include <QWidget>

class QLabel;
class QMenu;
class GameModel;
class GameSession;
class TGeminoButton;
class TPanel3D;

class TFooter : public QWidget {
    Q_OBJECT

public:
    // Shows the scores and the turn of the session's game.
    TFooter(const GameSession& session, QWidget* parent);

    // Shows the right player's panels only when the player count is not 1, hides the marker.
    void SetUp();
    void ShowScores();
    void ShowWinner(WinnerSide side);
    // Opens the menu at the top centre of the menu button.
    void MenuClick();
    // What player's panels read aloud: "Spieler 1: 3 Versuche, 4 von 10 gefunden", with
    // ", am Zug" for the player whose move it is while the game runs.
    QString ScoreText(int player) const;

    TPanel3D* PL1;
    TPanel3D* PL2;
    TPanel3D* PR1;
    TPanel3D* PR2;
    QLabel* I1;
    TGeminoButton* Menu;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const GameSession& session_;
    const GameModel& game_;
};
