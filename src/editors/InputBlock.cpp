// Keeps the user's input away from every window while a command lets the event loop run.
#include "editors/InputBlock.h"

#include <QCoreApplication>
#include <QEvent>

InputBlock::InputBlock() {
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlock::~InputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputBlock::LetPaintThrough() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::Close:
        // The close box; a window the program closes itself still closes.
        return event->spontaneous();
    default:
        break;
    }
    return event->isInputEvent() || QObject::eventFilter(watched, event);
}
