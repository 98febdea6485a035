// Decoding pictures on a few worker threads while the calling thread takes them strictly in order.
#pragma once

#include "pictures/ListPicture.h"

#include <QImage>
#include <QString>
#include <functional>

// The decoding of one item. It runs on a worker thread, so it may only use what is safe there:
// its own copies of QString and QByteArray values, MakeListPicture, the JPEG codec. Never a
// widget, a list or a QFile of the caller. A job must end by itself: MakeListPicture never waits
// on a file that cannot end (a FIFO, a device), since the run waits for every job it started.
using DecodeJob = std::function<QImage()>;

// What the calling thread does for each item, always in item order.
struct DecodeSteps {
    // Makes item index's job. It may read the item's bytes from a file: reading then stays on
    // the calling thread and in order. It runs up to a window of items ahead of the delivery; a
    // throw ends the run at this item as if its job had failed.
    std::function<DecodeJob(int index)> prepare;
    // Runs right before item index's result is taken, also when that result is a failure: the
    // place for the progress position. May be empty.
    std::function<void(int index)> before;
    // Receives item index's picture.
    std::function<void(int index, QImage picture)> deliver;
    // When set, the calling thread decodes nothing itself: while it waits for a result it calls
    // wait about every WaitInterval (a window lets its paint events through there). May be empty.
    std::function<void()> wait;
};

// How often a waiting calling thread calls DecodeSteps::wait.
inline constexpr int WaitIntervalMilliseconds = 20;

// The CPUs this process may run on (its affinity mask, as taskset sets it), at least 1.
int AvailableCpus();

// Decoding threads used when no count is given: as many as CPUs this process may run on, at
// most 8 (each may hold one camera photo decoded at full size, so more would cost memory, not
// time).
int DefaultDecodeJobs();

// The decoding threads for a count asked for: at most AvailableCpus() (more would only take turns
// on them, each holding its picture's memory); 0 or less: DefaultDecodeJobs().
int CappedDecodeJobs(int jobs);

// Decodes items 0 .. count - 1 on jobs threads (jobs <= 0: DefaultDecodeJobs()): jobs - 1 worker
// threads, and the calling thread itself whenever it would otherwise wait for a result (so jobs 1
// is the plain one-thread loop); with steps.wait, jobs worker threads and the calling thread only
// waits. Hands the pictures to steps.deliver in order, on the calling thread, handling no window
// messages but those steps.wait lets through. The first failure in item order ends the run:
// the items before it have been delivered, nothing after it is; the failure passes on as it was
// thrown (same type and text); jobs already started are waited for and their results dropped. At
// most 2 * jobs items are prepared but not yet delivered at any time, whatever the count. A throw
// from before or deliver ends the run alike. The pictures MakeListPicture decodes share the
// process's decode budget (PictureDecodeBudget) with every other decoding thread: a job whose
// picture does not fit waits for room, so the memory of the pictures in flight does not grow
// with jobs. No thread waits for room while it holds a reservation (the calling thread neither,
// when it runs jobs), so this never deadlocks. A picture file's bytes and the helper's PNG count
// in the same budget as the pixels decoded from them. The records of a list file are decoded
// outside the budget: the list's own budgets bound them.
void RunDecodePipeline(int count, const DecodeSteps& steps, int jobs = 0);

// The job that makes the list picture of the file under the rules.
DecodeJob ListPictureJob(const QString& path, PictureRules rules);
