// Shows the hourglass cursor for the lifetime of the guard, also when a failure ends the work.
#pragma once

#include <QApplication>
#include <QCursor>

class CursorGuard {
public:
    CursorGuard() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
};
