// Keeps the user's input away from every window while a command lets the event loop run.
#pragma once

#include <QObject>

class QEvent;

// For its lifetime, the application drops every mouse, key, wheel, touch and tablet event, every
// drag and drop, and the window system's requests to close a window: while an editor adds
// pictures and lets paint events through, nothing the user does starts another command or closes
// the editor under it. Timers, paint and other events go on.
class InputBlock : public QObject {
    Q_OBJECT

public:
    InputBlock();
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    // Lets the events that wait through, the user's input dropped (the wait step of a decoding
    // pipeline run).
    static void LetPaintThrough();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
