// The decoding pipeline: a small pool of std::threads behind a window of numbered slots.
//
// Plain std::thread, std::mutex and std::condition_variable rather than QThreadPool: the calling
// thread must block without an event loop, every run needs exactly its own number of workers
// (no global pool shared with other work that could make the GUI thread wait behind it), and the
// pool's destructor joins on every way out, a failure included.
#include "pictures/DecodePipeline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

namespace {

constexpr int MaxDefaultJobs = 8;

// One item between its preparation and its delivery.
struct Slot {
    DecodeJob job;
    QImage picture;
    std::exception_ptr failure;
    bool done = false;
};

class WorkerPool {
public:
    WorkerPool(int workers, int window) : slots_(static_cast<size_t>(window)) {
        threads_.reserve(static_cast<size_t>(workers));
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Work(); });
    }

    // Drops the jobs not yet started and waits for the running ones.
    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        workReady_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(int index, DecodeJob job) {
        {
            std::lock_guard lock(mutex_);
            SlotOf(index) = Slot{std::move(job), {}, {}, false};
            queue_.push_back(index);
        }
        workReady_.notify_one();
    }

    // The item failed before it could be started.
    void Fail(int index, std::exception_ptr failure) {
        std::lock_guard lock(mutex_);
        SlotOf(index) = Slot{{}, {}, std::move(failure), true};
    }

    // Waits for the item and hands over its result; its slot is free again afterwards. Rather
    // than sleep while jobs are queued, the calling thread runs them itself: no thread hand-over
    // for the item it waits for, and no wake-up delay on a busy machine. With a wait step it
    // runs none and calls the step at intervals instead.
    Slot Take(int index, const std::function<void()>& wait) {
        std::unique_lock lock(mutex_);
        Slot& slot = SlotOf(index);
        while (!slot.done) {
            if (wait) {
                if (resultReady_.wait_for(lock, std::chrono::milliseconds(WaitIntervalMilliseconds),
                                          [&slot] { return slot.done; }))
                    break;
                lock.unlock();
                wait();
                lock.lock();
            } else if (queue_.empty()) {
                resultReady_.wait(lock);
            } else {
                RunNext(lock);
            }
        }
        return std::exchange(slot, Slot{});
    }

private:
    Slot& SlotOf(int index) { return slots_[static_cast<size_t>(index) % slots_.size()]; }

    // Runs the oldest queued job with the lock released; the lock is held on entry and exit.
    void RunNext(std::unique_lock<std::mutex>& lock) {
        const int index = queue_.front();
        queue_.pop_front();
        DecodeJob job = std::move(SlotOf(index).job);
        lock.unlock();

        QImage picture;
        std::exception_ptr failure;
        try {
            picture = job();
        } catch (...) {
            failure = std::current_exception();
        }
        // The job's captured bytes go now, outside the lock.
        job = nullptr;

        lock.lock();
        if (stopping_)
            return; // the run has ended; the result is dropped
        Slot& slot = SlotOf(index);
        slot.picture = std::move(picture);
        slot.failure = std::move(failure);
        slot.done = true;
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            workReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            RunNext(lock);
            // Only the calling thread waits for results.
            resultReady_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable resultReady_;
    std::deque<int> queue_;
    std::vector<Slot> slots_;
    bool stopping_ = false;
    std::vector<std::thread> threads_; // last: the threads start once everything else exists
};

} // namespace

int AvailableCpus() {
    // The mask of the calling thread: the process's unless a thread changed its own.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&cpus));
}

int DefaultDecodeJobs() {
    return std::min(AvailableCpus(), MaxDefaultJobs);
}

int CappedDecodeJobs(int jobs) {
    return jobs > 0 ? std::min(jobs, AvailableCpus()) : DefaultDecodeJobs();
}

void RunDecodePipeline(int count, const DecodeSteps& steps, int jobs) {
    if (count <= 0)
        return;
    const int threads = std::min(jobs > 0 ? jobs : DefaultDecodeJobs(), count);
    // Enough items ahead to keep every thread busy while the calling thread appends, few enough
    // that only a handful of pictures ever wait.
    const int window = std::min(2 * threads, count);
    // The calling thread decodes too while it waits, so it is one of the threads; unless it
    // only waits.
    WorkerPool pool(steps.wait ? threads : threads - 1, window);

    int prepared = 0;
    bool preparing = true;
    for (int index = 0; index < count; ++index) {
        while (preparing && prepared < count && prepared - index < window) {
            try {
                pool.Submit(prepared, steps.prepare(prepared));
            } catch (...) {
                pool.Fail(prepared, std::current_exception());
                preparing = false;
            }
            ++prepared;
        }
        if (steps.before)
            steps.before(index);
        Slot result = pool.Take(index, steps.wait);
        if (result.failure)
            std::rethrow_exception(result.failure);
        steps.deliver(index, std::move(result.picture));
    }
}

DecodeJob ListPictureJob(const QString& path, PictureRules rules) {
    // A copy of its own: QString's shared data is safe to hand to another thread, the caller's
    // list object is not.
    return [path = QString(path), rules] { return MakeListPicture(path, rules); };
}
