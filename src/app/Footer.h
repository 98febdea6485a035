// The score footer: both players' tries and found pairs, the winner marker and the menu button.
#pragma once

#include "GameView.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class TAP;

class TFooter : public QWidget {
    Q_OBJECT

public:
    TFooter(TAP& owner, QWidget* parent);

    void SetMenu(QMenu* menu);
    // Shows the right player's panel only in a game of two, hides the winner marker.
    void SetUp();
    void ShowScores();
    void ShowWinner(WinnerSide side);

    QLabel* PL1;
    QLabel* PL2;
    QLabel* PR1;
    QLabel* PR2;
    QLabel* I1;
    QPushButton* Menu;

signals:
    void clicked();

private:
    TAP& owner_;
    QMenu* menu_ = nullptr;
};
