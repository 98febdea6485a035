// Steps that run later on the GUI thread: the computer's pauses between its picks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs step once after delay, on this thread from its event loop; a step not yet run is
    // dropped.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> step) = 0;
    // Drops the step not yet run, if any.
    virtual void Cancel() = 0;
};

// A single-shot timer of Qt's event loop.
std::unique_ptr<Scheduler> MakeTimerScheduler();
