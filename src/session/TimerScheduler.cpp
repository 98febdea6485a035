// The scheduler of the running program: one single-shot QTimer.
#include "session/Scheduler.h"

#include <QObject>
#include <QTimer>
#include <utility>

namespace {

class TimerScheduler : public Scheduler {
public:
    TimerScheduler() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The step may schedule the next one.
            std::function<void()> step = std::exchange(step_, {});
            if (step)
                step();
        });
    }

    void After(std::chrono::milliseconds delay, std::function<void()> step) override {
        step_ = std::move(step);
        timer_.start(delay);
    }

    void Cancel() override {
        timer_.stop();
        step_ = {};
    }

private:
    QTimer timer_;
    std::function<void()> step_;
};

} // namespace

std::unique_ptr<Scheduler> MakeTimerScheduler() {
    return std::make_unique<TimerScheduler>();
}
