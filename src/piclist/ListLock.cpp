// The lock of a list's writers: flock(2) on a hidden file beside the list while it is written.
#include "ListLock.h"

#include "Errors.h"
#include "ShownPath.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often a waiting writer tries again.
constexpr std::chrono::milliseconds RetryEvery{50};

} // namespace

QString ListLock::LockPath(const QString& listPath) {
    const QFileInfo list(listPath);
    return list.absolutePath() + QStringLiteral("/.") + list.fileName() + QStringLiteral(".lock");
}

ListLock::ListLock(const QString& listPath, std::chrono::milliseconds wait)
    : lockPath_(QFile::encodeName(LockPath(listPath))) {
    const auto cannotLock = [&] {
        return EFCreateError(QStringLiteral("Die Liste %1 kann nicht gesperrt werden (Sperrdatei "
                                            "%2).")
                                 .arg(ShownPath(listPath), ShownPath(LockPath(listPath)))
                                 .toStdString());
    };
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Read-only is enough for flock and works on a lock file another user made. O_NOFOLLOW
        // and O_NONBLOCK: a link or a FIFO planted under that name is neither followed nor
        // waited on.
        descriptor_ = ::open(lockPath_.constData(),
                             O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (descriptor_ < 0)
            throw cannotLock();
        while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            const auto now = std::chrono::steady_clock::now();
            if (error == EWOULDBLOCK && now < giveUp) {
                std::this_thread::sleep_for(
                    std::min<std::chrono::steady_clock::duration>(RetryEvery, giveUp - now));
                continue;
            }
            ::close(descriptor_);
            if (error != EWOULDBLOCK)
                throw cannotLock();
            throw EFCreateError(QStringLiteral("Die Liste %1 wird gerade von einem anderen "
                                               "Programm geschrieben; bitte später noch einmal "
                                               "versuchen.")
                                    .arg(ShownPath(listPath))
                                    .toStdString());
        }
        // The holder before removed the file as it let go: this lock is on a file no other
        // writer will open, so it counts only while the name still leads to it.
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor_, &held) == 0 && ::stat(lockPath_.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return;
        ::close(descriptor_);
    }
}

ListLock::~ListLock() {
    // Removed while still held, so the folder keeps no trace; a writer waiting on this file sees
    // that its name has gone and takes a new one. Closing the descriptor releases the lock.
    ::unlink(lockPath_.constData());
    ::close(descriptor_);
}
