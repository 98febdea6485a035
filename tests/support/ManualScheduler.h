// A scheduler the test runs by hand: it keeps the step and its delay until Fire().
#pragma once

#include "session/Scheduler.h"

#include <chrono>
#include <functional>
#include <optional>

class ManualScheduler : public Scheduler {
public:
    void After(std::chrono::milliseconds delay, std::function<void()> step) override {
        pending = delay;
        step_ = std::move(step);
    }
    void Cancel() override {
        pending.reset();
        step_ = {};
    }

    // Runs the step that waits (as its timer would); false when none waits.
    bool Fire() {
        if (!step_)
            return false;
        std::function<void()> step = std::move(step_);
        step_ = {};
        pending.reset();
        step();
        return true;
    }

    // The delay of the step that waits.
    std::optional<std::chrono::milliseconds> pending;

private:
    std::function<void()> step_;
};
