// The writers' lock of a list: one holder at a time, a bounded wait, no lock file left behind.
#include "ListFixtures.h"

#include "ListLock.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace list_fixtures;
using namespace std::chrono_literals;

class ListLockTest : public PicListFileTest {};

TEST_F(ListLockTest, ASecondWriterWaitsItsTimeThenFailsNamingTheList) {
    const QString list = PathOf("karten.lst");
    std::optional<ListLock> first(std::in_place, list);
    // The lock is a hidden file beside the list, which need not exist yet.
    EXPECT_TRUE(QFileInfo(PathOf(".karten.lst.lock")).isFile());
    EXPECT_FALSE(QFileInfo::exists(list));

    const auto start = std::chrono::steady_clock::now();
    const auto [failure, message] = FailureOf([&] { ListLock second(list, 300ms); });
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(failure, Failure::Create) << Name(failure);
    EXPECT_EQ(message, "Die Liste " + Native(list) +
                           " wird gerade von einem anderen Programm geschrieben; bitte später "
                           "noch einmal versuchen.");
    // Another list has a lock of its own.
    EXPECT_EQ(FailureOf([&] { ListLock other(PathOf("andere.lst"), 0ms); }).first, Failure::None);

    // Released, the lock is free at once, and its file is gone.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(PathOf(".karten.lst.lock")));
    EXPECT_EQ(FailureOf([&] { ListLock again(list, 0ms); }).first, Failure::None);
    EXPECT_FALSE(QFileInfo::exists(PathOf(".karten.lst.lock")));
}

// Writers that waited on a lock file its holder removed as it let go must not both hold the
// list: each checks that its file is still the one the name leads to.
TEST_F(ListLockTest, ManyWritersAtOnceHoldTheListOneAfterAnother) {
    const QString list = PathOf("karten.lst");
    std::atomic<int> holding{0};
    std::atomic<int> most{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                ListLock lock(list, 10s);
                const int now = ++holding;
                most = std::max(most.load(), now);
                std::this_thread::sleep_for(100us);
                --holding;
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_FALSE(QFileInfo::exists(PathOf(".karten.lst.lock")));
}

TEST_F(ListLockTest, AWriterThatFinishesInTimeIsWaitedFor) {
    const QString list = PathOf("karten.lst");
    std::optional<ListLock> first(std::in_place, list);
    auto second = std::async(std::launch::async, [&] {
        ListLock lock(list, 10s);
        return std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(second.wait_for(0ms), std::future_status::timeout);
    const auto released = std::chrono::steady_clock::now();
    first.reset();
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready);
    EXPECT_GE(second.get(), released);
}

TEST_F(ListLockTest, ALockFileThatCannotBeMadeIsEFCreateErrorNamingTheList) {
    Put("datei", QByteArray("x"));
    for (const QString& list : {PathOf("fehlt/karten.lst"), PathOf("datei/karten.lst")}) {
        SCOPED_TRACE(list.toStdString());
        const auto [failure, message] = FailureOf([&] { ListLock lock(list); });
        EXPECT_EQ(failure, Failure::Create) << Name(failure);
        EXPECT_EQ(message, "Die Liste " + Native(list) +
                               " kann nicht gesperrt werden (Sperrdatei " +
                               Native(QFileInfo(list).path() + "/.karten.lst.lock") + ").");
    }
    EXPECT_FALSE(QFileInfo::exists(PathOf("fehlt")));
}

} // namespace
