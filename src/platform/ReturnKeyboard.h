// Gives the keyboard back to the window that had it before a box or an editor opened: without a
// window manager nobody else hands it on, and that window's shortcuts would stay dead.
#pragma once

#include <QPointer>
#include <QWidget>

inline void ReturnKeyboardTo(const QPointer<QWidget>& window) {
    if (window && window->isVisible() && !window->isMinimized())
        window->activateWindow();
}
