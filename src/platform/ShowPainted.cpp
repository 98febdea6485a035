// Showing and raising windows painted before the call returns, waiting for their exposure.
#include "platform/ShowPainted.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

class ExposeWatch : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose)
            seen = true;
        return false;
    }
};

// Handles everything but user input until done() or the deadline.
template <typename Done> void WaitFor(int milliseconds, Done done) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!done())
            QThread::usleep(500);
    }
}

} // namespace

void ShowPainted(QWidget& window) {
    window.winId();
    QWindow* handle = window.windowHandle();
    ExposeWatch watch;
    if (handle != nullptr)
        handle->installEventFilter(&watch);
    window.show();
    if (handle != nullptr)
        WaitFor(1000, [handle] { return handle->isExposed(); });
    // Qt paints a window as it handles its exposure; a second paint would only cost time.
    if (!watch.seen)
        window.repaint();
}

void ShowPaintedBelow(QWidget& window, QWidget& above) {
    // A new native window starts on top; made before `above` is raised, it is mapped below it.
    window.winId();
    above.raise();
    ShowPainted(window);
}

void RaisePainted(QWidget& window) {
    window.raise();
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        ExposeWatch watch;
        handle->installEventFilter(&watch);
        // Nothing comes when nothing covered the window (or a compositor keeps its pixels).
        WaitFor(100, [&watch] { return watch.seen; });
        if (watch.seen)
            return; // painted as the exposure was handled
    }
    window.repaint();
}
