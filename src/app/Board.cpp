#include "Board.h"

#include "Main_U.h"

#include <QMouseEvent>
#include <QPainter>

TBoard::TBoard(TAP& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBoard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& canvas = owner_.BoardCanvas();
    if (canvas.isNull())
        painter.fillRect(event->rect(), BoardColor);
    else
        painter.drawImage(event->rect(), canvas, event->rect());
}

void TBoard::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    lastMove_ = p;
    owner_.PBMouseMove(p.x(), p.y());
}

void TBoard::mouseReleaseEvent(QMouseEvent* event) {
    // The pick takes the place of the last pointer move. Windows always reports a move to where
    // the pointer stands; Qt does not when the window appears under a still pointer, so the
    // owed move is made up for here.
    const QPoint p = event->position().toPoint();
    if (p != lastMove_) {
        lastMove_ = p;
        owner_.PBMouseMove(p.x(), p.y());
    }
    emit clicked();
    MouseButton button = MouseButton::Middle;
    if (event->button() == Qt::LeftButton)
        button = MouseButton::Left;
    else if (event->button() == Qt::RightButton)
        button = MouseButton::Right;
    owner_.PBMouseUp(button);
}
