// Disk faults for the save tests: a file size limit, a small tmpfs, and a folder nobody writes to.
#include "DiskFaults.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// It reads errno, so call it straight after the failing call, before another library call can
// change the value.
QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// Tests by really creating a file rather than by reading permission bits, so it also sees a
// read-only mount or a process that permissions don't stop. A file already named probe would be
// emptied and removed.
bool CanCreateFileIn(const QString& folder) {
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit
    // drops.
    sigaction(SIGXFSZ, &ignore, &oldAction_);
    getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit changes. Lowering the hard one too would keep a process without
    // privileges from raising it again in the destructor.
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
}

SmallFileSystem::SmallFileSystem(int kibibytes) {
    if (!folder_.isValid()) {
        problem_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        problem_ = SystemError("mount tmpfs");
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    // Runs before folder_ is destroyed, so QTemporaryDir finds a plain folder to remove instead of
    // a mount point. MNT_DETACH takes the mount out of the tree even while a file in it is still
    // open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::MakeReadOnly() {
    if (!mounted_)
        return false;
    // A remount replaces the flags, so nosuid and nodev are given again. The kernel refuses it
    // while a file there is open for writing.
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
        problem_ = SystemError("remount read-only");
        return false;
    }
    return true;
}

UnwritableFolder::UnwritableFolder() {
    // Permissions stop everybody but root; root gets a read-only file system instead.
    useMount_ = ::geteuid() == 0;
    // mounted_ is a member, so its mount is tried for every user before this body runs; a failure
    // counts only where root depends on it.
    if (useMount_ && !mounted_.IsMounted())
        problem_ = QStringLiteral("running as root, where folder permissions do not stop "
                                  "writing, and no read-only file system can be made (%1)")
                       .arg(mounted_.Problem());
}

UnwritableFolder::~UnwritableFolder() {
    // Without write permission on the folder, QTemporaryDir could not delete the files in it when
    // plain_ is destroyed after this body.
    if (!useMount_)
        ::chmod(QFile::encodeName(plain_.path()).constData(), 0700);
}

QString UnwritableFolder::Path() const {
    return useMount_ ? mounted_.Path() : plain_.path();
}

bool UnwritableFolder::Put(const QString& name, const QByteArray& bytes) {
    QFile file(Path() + '/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool UnwritableFolder::Lock() {
    if (!problem_.isEmpty())
        return false;
    if (useMount_) {
        if (!mounted_.MakeReadOnly()) {
            problem_ = mounted_.Problem();
            return false;
        }
    } else if (::chmod(QFile::encodeName(plain_.path()).constData(), 0555) != 0) {
        problem_ = SystemError("chmod");
        return false;
    }
    // A chmod that succeeds proves nothing for a process whose capabilities override permissions,
    // so the folder is tried out as well.
    if (CanCreateFileIn(Path())) {
        problem_ = QStringLiteral("the folder still takes new files");
        return false;
    }
    return true;
}
