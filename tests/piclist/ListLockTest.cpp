// The writers' lock of a list: one holder at a time, a bounded wait, no lock file left behind.
#include "ListFixtures.h"

#include "DiskFaults.h"
#include "OtherUser.h"
#include "piclist/ListLock.h"

#include <QDir>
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

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// Each way a lock file cannot be had, with the reason, which also stops root: root meets a
// read-only file system, and the permission cases are taken as the user nobody.
TEST_F(ListLockTest, ALockThatCannotBeTakenIsEFCreateErrorNamingTheListTheLockFileAndWhy) {
    Put("datei", QByteArray("x"));
    // Reachable for nobody, as QTemporaryDir makes its folder for its owner only.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    ASSERT_TRUE(QDir().mkpath(PathOf("nur-lesen")));
    ASSERT_TRUE(QFile::setPermissions(PathOf("nur-lesen"), QFile::ReadOwner | QFile::ExeOwner |
                                                               QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QDir().mkpath(PathOf("fremd")));
    Put("fremd/.karten.lst.lock", {});
    ASSERT_TRUE(QFile::setPermissions(PathOf("fremd/.karten.lst.lock"), QFile::ReadOwner));
    ASSERT_TRUE(QDir().mkpath(PathOf("verweis")));
    ASSERT_EQ(::symlink("../datei", QFile::encodeName(PathOf("verweis/.karten.lst.lock"))), 0);
    SmallFileSystem readOnly(64);
    const bool mounted = readOnly.IsMounted() && readOnly.MakeReadOnly();

    struct Case {
        const char* what;
        QString list;
        std::string reason;
        bool asNobody = false;
        bool skip = false;
    };
    const Case cases[] = {
        {"a folder that is not there", PathOf("fehlt/karten.lst"),
         "Den Ordner " + Native(PathOf("fehlt")) + " gibt es nicht."},
        {"a file where the folder should be", PathOf("datei/karten.lst"),
         Native(PathOf("datei")) + " ist kein Ordner."},
        {"a link planted as the lock file", PathOf("verweis/karten.lst"),
         "Die Sperrdatei ist ein symbolischer Verweis, dem nicht gefolgt wird."},
        {"a folder this user may not write to", PathOf("nur-lesen/karten.lst"),
         "In den Ordner " + Native(PathOf("nur-lesen")) + " darf nicht geschrieben werden.", true},
        // Only root can give the file to someone else; its own file would be readable.
        {"another user's lock file that this user may not read", PathOf("fremd/karten.lst"),
         "Die Sperrdatei gehört dem Benutzer \"root\" und darf nicht gelesen werden.", true,
         ::geteuid() != 0},
        {"a read-only file system", readOnly.Path() + "/karten.lst",
         "Der Ordner " + Native(readOnly.Path()) + " ist schreibgeschützt.", false, !mounted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skip)
            continue;
        std::pair<Failure, std::string> outcome;
        {
            std::optional<AsNobody> user;
            if (c.asNobody) {
                user.emplace();
                ASSERT_TRUE(user->Active() || ::geteuid() != 0) << "root could not act as nobody";
            }
            outcome = FailureOf([&] { ListLock lock(c.list, 0ms); });
        }
        EXPECT_EQ(outcome.first, Failure::Create) << Name(outcome.first);
        EXPECT_EQ(outcome.second,
                  "Die Liste " + Native(c.list) + " kann nicht gesperrt werden (Sperrdatei " +
                      Native(QFileInfo(c.list).path() + "/.karten.lst.lock") + ").\n" + c.reason);
    }
    EXPECT_FALSE(QFileInfo::exists(PathOf("fehlt")));
    EXPECT_TRUE(QFileInfo(PathOf("verweis/.karten.lst.lock")).isSymLink());
    if (!mounted)
        GTEST_SKIP() << "no read-only file system: " << readOnly.Problem().toStdString();
}

// In a shared folder another user's program may hold the list: after the wait the message says
// whose lock file it is, which this user can neither remove nor end.
TEST_F(ListLockTest, AListHeldUnderAnotherUsersLockFileSaysWhoseLockFileItIs) {
    const QString list = PathOf("karten.lst");
    const QString lockFile = Put(".karten.lst.lock", {});
    if (!GiveToNobody(lockFile))
        GTEST_SKIP() << "only root can give the lock file to another user";
    // The other user's writer: it holds the lock on that file.
    const int holder = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    const auto [failure, message] = FailureOf([&] { ListLock lock(list, 200ms); });
    EXPECT_EQ(failure, Failure::Create) << Name(failure);
    EXPECT_EQ(message, "Die Liste " + Native(list) +
                           " ist von einem anderen Benutzer gesperrt: Die Sperrdatei " +
                           Native(lockFile) +
                           " gehört dem Benutzer \"nobody\". Bitte später noch einmal versuchen.");
    // That file is the other user's: it stays.
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    ::close(holder);
    EXPECT_EQ(FailureOf([&] { ListLock lock(list, 0ms); }).first, Failure::None);
}

// A list named through a symbolic link, or through a folder reached by one, is the file the link
// leads to: its writers take that file's lock, whatever name each was given.
TEST_F(ListLockTest, NamesOfOneListThroughLinksShareItsLock) {
    const QString list = Put("karten.lst", QByteArray(4, '\0'));
    ASSERT_TRUE(QDir().mkpath(PathOf("andere")));
    ASSERT_EQ(::symlink("karten.lst", QFile::encodeName(PathOf("verweis.lst"))), 0);
    ASSERT_EQ(::symlink("../karten.lst", QFile::encodeName(PathOf("andere/karten.lst"))), 0);
    ASSERT_EQ(::symlink("verweis.lst", QFile::encodeName(PathOf("kette.lst"))), 0);
    ASSERT_EQ(::symlink(".", QFile::encodeName(PathOf("hier"))), 0);
    ASSERT_EQ(::symlink("neu.lst", QFile::encodeName(PathOf("bald.lst"))), 0);
    const QStringList sameList = {PathOf("verweis.lst"), PathOf("andere/karten.lst"),
                                  PathOf("kette.lst"), PathOf("hier/karten.lst"),
                                  PathOf("andere/../karten.lst")};
    std::optional<ListLock> held(std::in_place, list);
    for (const QString& name : sameList) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ListLock::LockPath(name), PathOf(".karten.lst.lock"));
        EXPECT_EQ(FailureOf([&] { ListLock second(name, 0ms); }).first, Failure::Create);
    }
    held.reset();
    for (const QString& name : sameList) {
        SCOPED_TRACE(name.toStdString());
        std::optional<ListLock> first(std::in_place, name);
        EXPECT_EQ(FailureOf([&] { ListLock second(list, 0ms); }).first, Failure::Create);
    }
    // A list that is not there yet: a link to it, and its name in a folder reached by a link.
    EXPECT_EQ(ListLock::LockPath(PathOf("bald.lst")), PathOf(".neu.lst.lock"));
    EXPECT_EQ(ListLock::LockPath(PathOf("hier/neu.lst")), PathOf(".neu.lst.lock"));
    // The links themselves are left as they are.
    EXPECT_TRUE(QFileInfo(PathOf("verweis.lst")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(PathOf(".verweis.lst.lock")));
}

} // namespace
