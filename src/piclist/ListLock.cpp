// The lock of a list's writers: flock(2) on a hidden file beside the list while it is written.
#include "piclist/ListLock.h"

#include "platform/Errors.h"
#include "platform/SafeSave.h"
#include "platform/ShownPath.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often a waiting writer tries again.
constexpr std::chrono::milliseconds RetryEvery{50};

// "dem Benutzer "anna"", or by number for an owner the system has no name for.
QString OwnerOf(uid_t owner) {
    const passwd* account = ::getpwuid(owner);
    if (account && account->pw_name)
        return QStringLiteral("dem Benutzer \"%1\"").arg(ShownPath(QByteArray(account->pw_name)));
    return QStringLiteral("dem Benutzer mit der Nummer %1").arg(owner);
}

// The owner of the file at path when it is someone else; nothing when it is this process's user
// or the file cannot be looked at.
std::optional<uid_t> OtherOwner(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || status.st_uid == ::geteuid())
        return std::nullopt;
    return status.st_uid;
}

// Why the lock file could not be opened or locked, after error.
QString Reason(int error, const QByteArray& lockPath) {
    const QString folder = ShownPath(QFileInfo(QFile::decodeName(lockPath)).absolutePath());
    switch (error) {
    case ENOENT:
        return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(folder);
    case ENOTDIR:
        return QStringLiteral("%1 ist kein Ordner.").arg(folder);
    case EACCES:
    case EPERM:
        if (const auto owner = OtherOwner(lockPath))
            return QStringLiteral("Die Sperrdatei gehört %1 und darf nicht gelesen werden.")
                .arg(OwnerOf(*owner));
        return QStringLiteral("In den Ordner %1 darf nicht geschrieben werden.").arg(folder);
    case EROFS:
        return QStringLiteral("Der Ordner %1 ist schreibgeschützt.").arg(folder);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Auf dem Datenträger des Ordners %1 ist kein Platz mehr.")
            .arg(folder);
    case ELOOP:
        return QStringLiteral("Die Sperrdatei ist ein symbolischer Verweis, dem nicht gefolgt "
                              "wird.");
    case ENOLCK:
        return QStringLiteral("Das Dateisystem des Ordners %1 kann keine Dateien sperren.")
            .arg(folder);
    default:
        return QStringLiteral("Das System meldet den Fehler %1.")
            .arg(QString::fromLatin1(::strerrorname_np(error) ? ::strerrorname_np(error) : "?"));
    }
}

} // namespace

QString ListLock::LockPath(const QString& listPath) {
    // Beside the file that is written, whatever link or folder names it, so that writers naming
    // one list by different names still exclude each other (WritePictureList writes the same).
    const QFileInfo list(SaveTarget(listPath));
    return list.absolutePath() + QStringLiteral("/.") + list.fileName() + QStringLiteral(".lock");
}

ListLock::ListLock(const QString& listPath, std::chrono::milliseconds wait)
    : lockPath_(QFile::encodeName(LockPath(listPath))) {
    const auto cannotLock = [&](int error) {
        return EFCreateError(
            QStringLiteral("Die Liste %1 kann nicht gesperrt werden (Sperrdatei "
                           "%2).\n%3")
                .arg(ShownPath(listPath), ShownPath(LockPath(listPath)), Reason(error, lockPath_))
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
            throw cannotLock(errno);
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
            struct stat held {};
            const bool otherUser = ::fstat(descriptor_, &held) == 0 && held.st_uid != ::geteuid();
            ::close(descriptor_);
            if (error != EWOULDBLOCK)
                throw cannotLock(error);
            // In a shared folder the holder may be another user's program, which this user can
            // neither see nor end: the message says whose lock file it is.
            if (otherUser)
                throw EFCreateError(
                    QStringLiteral("Die Liste %1 ist von einem anderen Benutzer gesperrt: Die "
                                   "Sperrdatei %2 gehört %3. Bitte später noch einmal versuchen.")
                        .arg(ShownPath(listPath), ShownPath(LockPath(listPath)),
                             OwnerOf(held.st_uid))
                        .toStdString());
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
