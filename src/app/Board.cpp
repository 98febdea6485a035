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
    owner_.PBMouseMove(p.x(), p.y());
}

void TBoard::mouseReleaseEvent(QMouseEvent* event) {
    emit clicked();
    MouseButton button = MouseButton::Middle;
    if (event->button() == Qt::LeftButton)
        button = MouseButton::Left;
    else if (event->button() == Qt::RightButton)
        button = MouseButton::Right;
    owner_.Game.PBMouseUp(button);
}
