// The decoding pipeline: the one-thread order and results, the first failure in order, the
// bounded window, the shared decode budget, and that no job outlives the run.
#include "pictures/DecodePipeline.h"

#include "PictureFiles.h"
#include "pictures/DecodeBudget.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <sched.h>

namespace {

using namespace std::chrono_literals;

// A step of the calling thread: 'b' before item 3 is taken, 'j' when its job starts (recorded at
// one job only, where the calling thread runs every job itself), 'd' when it is delivered.
using Event = std::pair<char, int>;

// What a run did, in the order the calling thread saw it.
struct Decoded {
    std::vector<Event> events;
    std::vector<QImage> pictures;
    std::string failureType; // the thrown object's own type; empty without a failure
    std::string failureText;
};

template <class Body> void Catch(Decoded& run, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        run.failureType = typeid(error).name();
        run.failureText = error.what();
    }
}

// The calling thread's steps over files, as the editors run them.
Decoded ThroughPipeline(const QStringList& files, PictureRules rules, int jobs) {
    Decoded run;
    DecodeSteps steps;
    steps.prepare = [&](int i) -> DecodeJob {
        DecodeJob job = ListPictureJob(files[i], rules);
        if (jobs != 1)
            return job;
        return [&run, i, job] {
            run.events.emplace_back('j', i);
            return job();
        };
    };
    steps.before = [&](int i) { run.events.emplace_back('b', i); };
    steps.deliver = [&](int i, QImage picture) {
        run.events.emplace_back('d', i);
        run.pictures.push_back(std::move(picture));
    };
    Catch(run, [&] { RunDecodePipeline(static_cast<int>(files.size()), steps, jobs); });
    return run;
}

// The same files one by one on this thread: what the editors did before the pipeline.
Decoded OneThread(const QStringList& files, PictureRules rules) {
    Decoded run;
    Catch(run, [&] {
        for (int i = 0; i < files.size(); ++i) {
            run.events.emplace_back('b', i);
            run.events.emplace_back('j', i);
            run.pictures.push_back(MakeListPicture(files[i], rules));
            run.events.emplace_back('d', i);
        }
    });
    return run;
}

// The events without the jobs' runs: what a run on several threads records.
std::vector<Event> CallingThreadSteps(std::vector<Event> events) {
    std::erase_if(events, [](const Event& event) { return event.first == 'j'; });
    return events;
}

// The progress step comes before each item's job at one job (b0 j0 d0 b1 j1 d1 ...), and
// before each item's result at any number.
void ExpectSameRun(const Decoded& actual, const Decoded& expected, int jobs) {
    EXPECT_EQ(actual.events, jobs == 1 ? expected.events : CallingThreadSteps(expected.events));
    ASSERT_EQ(actual.pictures.size(), expected.pictures.size());
    for (size_t i = 0; i < actual.pictures.size(); ++i) {
        EXPECT_EQ(actual.pictures[i].size(), expected.pictures[i].size()) << "picture " << i;
        EXPECT_TRUE(actual.pictures[i] == expected.pictures[i]) << "picture " << i;
    }
    EXPECT_EQ(actual.failureType, expected.failureType);
    EXPECT_EQ(actual.failureText, expected.failureText);
}

// A picture told apart from the others by its size and its two colours.
QImage Distinct(int index) {
    QImage picture(40 + 7 * index, 30 + 3 * (index % 5), QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(index * 37 % 360, 200, 220));
    QPainter(&picture).fillRect(0, 0, picture.width() / 3, picture.height(),
                                QColor::fromHsv(index * 91 % 360, 255, 120));
    return picture;
}

class DecodePipelineTest : public PictureFolder {
protected:
    // Fourteen files of six formats, photos among them taking the half-size ".jpg" rule.
    QStringList MixedFiles() {
        const char* formats[] = {"jpg", "png", "bmp", "JPG", "ico", "jpeg", "gif"};
        QStringList files;
        for (int i = 0; i < 14; ++i) {
            const QString format = QString::fromLatin1(formats[i % 7]);
            const QString name = QStringLiteral("Bild%1.%2").arg(i).arg(format);
            const QString lower = format.toLower();
            QByteArray bytes;
            if (lower == "jpg" || lower == "jpeg")
                bytes = EncodeJpeg(Distinct(i));
            else if (lower == "gif")
                bytes = SolidFramesGif(30 + i, 20, {QColor::fromHsv(i * 37 % 360, 200, 220)});
            else
                bytes = Encoded(Distinct(i), lower.toLatin1().constData());
            files.append(Write(name, bytes));
        }
        return files;
    }
};

TEST_F(DecodePipelineTest, SamePicturesInTheSameOrderAsOneThreadForEveryJobCount) {
    const QStringList files = MixedFiles();
    for (const PictureRules rules : {PictureRules::Faces, PictureRules::Backs}) {
        const Decoded expected = OneThread(files, rules);
        ASSERT_EQ(expected.pictures.size(), 14u) << expected.failureText;
        for (const int jobs : {1, 2, 3, 8, 0}) {
            SCOPED_TRACE(testing::Message() << "jobs " << jobs);
            ExpectSameRun(ThroughPipeline(files, rules, jobs), expected, jobs);
        }
    }
}

TEST_F(DecodePipelineTest, PicturesInFlightStayWithinTheProcesssDecodeBudget) {
    // 100 x 100 pictures take 40000 bytes each and their files some hundred: two fit in the
    // budget, three do not.
    constexpr std::uint64_t Limit = 100000;
    QStringList small;
    for (int i = 0; i < 12; ++i)
        small.append(Write(QStringLiteral("Klein%1.png").arg(i),
                           Encoded(Distinct(i).scaled(100, 100), "png")));
    // 200 x 200 take 160000: more than the whole budget, so it decodes alone, with its file.
    QStringList withLarge = small;
    withLarge.insert(6, Write("Gross.png", Encoded(Distinct(3).scaled(200, 200), "png")));
    const std::uint64_t largeFile = QFileInfo(withLarge[6]).size();

    for (const QStringList& files : {small, withLarge}) {
        SCOPED_TRACE(testing::Message() << files.size() << " files");
        const Decoded expected = OneThread(files, PictureRules::Backs);
        ASSERT_EQ(expected.pictures.size(), size_t(files.size())) << expected.failureText;
        const BudgetLimit limit(Limit);
        ExpectSameRun(ThroughPipeline(files, PictureRules::Backs, 4), expected, 4);
        EXPECT_EQ(PictureDecodeBudget().Reserved(), 0u);
        if (files.size() == small.size()) {
            EXPECT_GT(PictureDecodeBudget().PeakReserved(), 40000u);
            EXPECT_LE(PictureDecodeBudget().PeakReserved(), Limit);
        } else {
            EXPECT_EQ(PictureDecodeBudget().PeakReserved(), 160000u + largeFile);
        }
    }
}

TEST_F(DecodePipelineTest, FirstBadFileInOrderEndsItWithTheOneThreadError) {
    const QStringList good = MixedFiles();
    struct Case {
        const char* what;
        int at;
        QString name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"damaged PNG first", 0, "Kaputt.png", QByteArray("\x89PNG\r\n\x1a\n garbage")},
        {"damaged JPEG in the middle", 6, "Kaputt.jpg", EncodeJpeg(Distinct(1)).left(30)},
        {"unknown extension in the middle", 7, "Notiz.txt", QByteArray("kein Bild")},
        {"missing file last", 14, "Fehlt.bmp", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList files = good;
        const QString bad = c.bytes.isEmpty() ? Path(c.name) : Write(c.name, c.bytes);
        files.insert(c.at, bad);
        const Decoded expected = OneThread(files, PictureRules::Faces);
        ASSERT_EQ(expected.pictures.size(), static_cast<size_t>(c.at));
        ASSERT_FALSE(expected.failureText.empty());
        for (const int jobs : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << "jobs " << jobs);
            const Decoded actual = ThroughPipeline(files, PictureRules::Faces, jobs);
            ExpectSameRun(actual, expected, jobs);
            // The failing item had its progress step; nothing after it had any step.
            EXPECT_EQ(CallingThreadSteps(actual.events).back(), Event('b', c.at));
        }
    }
}

// Synthetic jobs: a tiny picture whose width is the item's number, made after a short wait.
QImage Numbered(int index) {
    return QImage(index + 1, 1, QImage::Format_RGB32);
}

TEST(DecodePipelineWindowTest, AtMostTwiceTheJobsWaitAndNoMoreRunThanTheJobs) {
    struct Case {
        int jobs;
        int count;
        bool slowCalling; // the calling thread is the bottleneck, not the workers
    };
    for (const Case c : {Case{1, 50, false}, Case{2, 200, false}, Case{2, 60, true},
                         Case{4, 120, false}, Case{3, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "jobs " << c.jobs << ", count " << c.count);
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        int prepared = 0;
        int delivered = 0;
        int mostWaiting = 0;
        std::vector<int> order;
        DecodeSteps steps;
        steps.prepare = [&](int i) -> DecodeJob {
            EXPECT_EQ(i, prepared);
            ++prepared;
            mostWaiting = std::max(mostWaiting, prepared - delivered);
            return [&, i] {
                const int now = ++running;
                int most = mostRunning.load();
                while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
                }
                std::this_thread::sleep_for(c.slowCalling ? 0us : 200us);
                --running;
                return Numbered(i);
            };
        };
        steps.deliver = [&](int i, QImage picture) {
            EXPECT_EQ(picture.width(), i + 1);
            order.push_back(i);
            ++delivered;
            if (c.slowCalling)
                std::this_thread::sleep_for(300us);
        };
        RunDecodePipeline(c.count, steps, c.jobs);
        EXPECT_EQ(delivered, c.count);
        EXPECT_EQ(prepared, c.count);
        EXPECT_LE(mostWaiting, 2 * c.jobs);
        EXPECT_LE(mostRunning.load(), c.jobs);
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            ASSERT_EQ(order[i], i);
    }
}

TEST(DecodePipelineWindowTest, ACountBelowTheItemsPreparesNothingPastIt) {
    // The editors' limit: of 10 chosen files only the first 3 are touched.
    std::vector<int> prepared;
    std::vector<int> delivered;
    DecodeSteps steps;
    steps.prepare = [&](int i) -> DecodeJob {
        prepared.push_back(i);
        return [i] { return Numbered(i); };
    };
    steps.deliver = [&](int i, QImage) { delivered.push_back(i); };
    RunDecodePipeline(3, steps, 4);
    EXPECT_EQ(prepared, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2}));
    RunDecodePipeline(0, steps, 4);
    RunDecodePipeline(-1, steps, 4);
    EXPECT_EQ(prepared.size(), 3u);
}

// Runs count synthetic items; the failure plan says which item fails where.
struct Plan {
    int prepareFailsAt = -1; // throws EReadError while preparing this item
    int jobFailsAt = -1;     // its job throws EJPEG
    int deliverFailsAt = -1; // delivering it throws std::runtime_error
};

struct Outcome {
    std::vector<int> delivered;
    std::string failureType;
    std::string failureText;
    int started = 0;
    int finished = 0;
};

Outcome RunPlan(int count, int jobs, const Plan& plan) {
    Outcome outcome;
    std::mutex mutex;
    DecodeSteps steps;
    steps.prepare = [&](int i) -> DecodeJob {
        if (i == plan.prepareFailsAt)
            throw EReadError(QStringLiteral("Lesefehler bei %1").arg(i).toStdString());
        return [&, i] {
            {
                std::lock_guard lock(mutex);
                ++outcome.started;
            }
            // Slow enough that later jobs are still running when an early one fails.
            std::this_thread::sleep_for(i == plan.jobFailsAt ? 1ms : 20ms);
            {
                std::lock_guard lock(mutex);
                ++outcome.finished;
            }
            if (i == plan.jobFailsAt)
                throw EJPEG(QStringLiteral("Bild %1 ist kaputt").arg(i).toStdString());
            return Numbered(i);
        };
    };
    steps.deliver = [&](int i, QImage) {
        if (i == plan.deliverFailsAt)
            throw std::runtime_error(
                QStringLiteral("Anhängen scheitert bei %1").arg(i).toStdString());
        outcome.delivered.push_back(i);
    };
    try {
        RunDecodePipeline(count, steps, jobs);
    } catch (const std::exception& error) {
        outcome.failureType = typeid(error).name();
        outcome.failureText = error.what();
    }
    return outcome;
}

TEST(DecodePipelineFailureTest, TheFirstFailureInItemOrderWinsWhereverItHappens) {
    struct Case {
        const char* what;
        Plan plan;
        int deliveredCount;
        const std::type_info& type;
        std::string text;
    };
    const Case cases[] = {
        {"a job", {-1, 5, -1}, 5, typeid(EJPEG), "Bild 5 ist kaputt"},
        {"preparing", {3, -1, -1}, 3, typeid(EReadError), "Lesefehler bei 3"},
        // Item 2's job fails before item 4 fails to be read: item 2 comes first.
        {"a job before a read", {4, 2, -1}, 2, typeid(EJPEG), "Bild 2 ist kaputt"},
        {"a read before a job", {1, 3, -1}, 1, typeid(EReadError), "Lesefehler bei 1"},
        {"delivering", {-1, -1, 4}, 4, typeid(std::runtime_error), "Anhängen scheitert bei 4"},
        {"the first item", {-1, 0, -1}, 0, typeid(EJPEG), "Bild 0 ist kaputt"},
    };
    for (const Case& c : cases) {
        for (const int jobs : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << ", jobs " << jobs);
            const Outcome outcome = RunPlan(12, jobs, c.plan);
            std::vector<int> expected;
            for (int i = 0; i < c.deliveredCount; ++i)
                expected.push_back(i);
            EXPECT_EQ(outcome.delivered, expected);
            EXPECT_EQ(outcome.failureType, c.type.name());
            EXPECT_EQ(outcome.failureText, c.text);
            // Every job that had started has ended before the failure came back.
            EXPECT_EQ(outcome.started, outcome.finished);
            EXPECT_LE(outcome.started, c.deliveredCount + 1 + 2 * jobs);
        }
    }
}

// The CPUs in the calling thread's affinity mask, counted here from the mask itself.
std::vector<int> CpusOfThisThread() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mask))
            cpus.push_back(cpu);
    return cpus;
}

// The calling thread on the first `count` of its CPUs, as taskset puts a process; the old mask
// again afterwards.
class OnCpus {
public:
    explicit OnCpus(int count) {
        CPU_ZERO(&before_);
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        const std::vector<int> cpus = CpusOfThisThread();
        for (int i = 0; i < count && i < int(cpus.size()); ++i)
            CPU_SET(cpus[size_t(i)], &fewer);
        EXPECT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
    }
    ~OnCpus() { sched_setaffinity(0, sizeof before_, &before_); }
    OnCpus(const OnCpus&) = delete;
    OnCpus& operator=(const OnCpus&) = delete;

private:
    cpu_set_t before_;
};

TEST(DecodePipelineJobsTest, TheCpusTheProcessMayRunOnCountNotTheMachines) {
    const int cpus = int(CpusOfThisThread().size());
    EXPECT_EQ(AvailableCpus(), cpus);
    EXPECT_EQ(DefaultDecodeJobs(), std::min(cpus, 8));
    EXPECT_EQ(CappedDecodeJobs(0), DefaultDecodeJobs());
    EXPECT_EQ(CappedDecodeJobs(256), cpus);
    EXPECT_EQ(CappedDecodeJobs(1), 1);
    // Under "taskset -c 4" the machine's cores do not count.
    {
        const OnCpus one(1);
        EXPECT_EQ(AvailableCpus(), 1);
        EXPECT_EQ(DefaultDecodeJobs(), 1);
        EXPECT_EQ(CappedDecodeJobs(16), 1);
    }
    if (cpus >= 2) {
        const OnCpus two(2);
        EXPECT_EQ(AvailableCpus(), 2);
        EXPECT_EQ(DefaultDecodeJobs(), 2);
        EXPECT_EQ(CappedDecodeJobs(8), 2);
    }
}

TEST(DecodePipelineWaitTest, AWaitingCallingThreadDecodesNothingAndWaitsInSteps) {
    const std::thread::id calling = std::this_thread::get_id();
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "jobs " << jobs);
        std::atomic<int> onCallingThread{0};
        std::atomic<bool> slowRunning{false};
        int waits = 0;
        int waitsWhileSlow = 0;
        std::vector<int> delivered;
        DecodeSteps steps;
        steps.prepare = [&](int i) -> DecodeJob {
            return [&, i] {
                if (std::this_thread::get_id() == calling)
                    ++onCallingThread;
                // Item 2 takes long: the calling thread waits for it in steps.
                if (i == 2) {
                    slowRunning = true;
                    std::this_thread::sleep_for(
                        10 * std::chrono::milliseconds(WaitIntervalMilliseconds));
                    slowRunning = false;
                }
                return Numbered(i);
            };
        };
        steps.wait = [&] {
            ++waits;
            if (slowRunning)
                ++waitsWhileSlow;
        };
        steps.deliver = [&](int i, QImage picture) {
            EXPECT_EQ(picture.width(), i + 1);
            delivered.push_back(i);
        };
        RunDecodePipeline(6, steps, jobs);
        EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(onCallingThread.load(), 0);
        EXPECT_GE(waitsWhileSlow, 3);
        EXPECT_LE(waits, 40);
    }
}

} // namespace
