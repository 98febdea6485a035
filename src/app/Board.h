// The paint box of the board: shows the main window's board canvas and passes the pointer on.
#pragma once

#include <QWidget>

class TAP;

class TBoard : public QWidget {
    Q_OBJECT

public:
    explicit TBoard(TAP& owner, QWidget* parent);

signals:
    // Any button pressed and released on the board.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TAP& owner_;
    QPoint lastMove_{-1, -1};
};
