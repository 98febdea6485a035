// Shows the hourglass cursor for the lifetime of the guard, also when a failure ends the work.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class CursorGuard {
public:
    CursorGuard() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CursorGuard() { QGuiApplication::restoreOverrideCursor(); }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
};
