#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Every read asks for a multiple of this: some files in /proc (pagemap) refuse other sizes.
constexpr qint64 Chunk = 64 * 1024;

// A regular file's descriptor, closed on every way out unless handed on.
class Descriptor {
public:
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for ever. It changes
    // nothing for the regular files that pass, whose reads never wait.
    Descriptor(const QString& path, qint64 maxBytes, FileProblem& problem) {
        const QByteArray native = QFile::encodeName(path);
        do
            fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        struct stat status {};
        problem = fd_ < 0 || ::fstat(fd_, &status) != 0 ? FileProblem::CannotOpen
                  : !S_ISREG(status.st_mode)            ? FileProblem::NotRegular
                  : status.st_size > maxBytes           ? FileProblem::TooLarge
                                                        : FileProblem::None;
        size_ = status.st_size;
        if (problem != FileProblem::None)
            Close();
    }
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }
    qint64 size() const { return size_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    qint64 size_ = 0;
};

} // namespace

QString UnreadableReason(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("Sie ist nicht vorhanden");
        if (errno == EACCES)
            return QStringLiteral("Ihr Ordner darf nicht gelesen werden");
        return QStringLiteral("Sie lässt sich nicht finden (Systemfehler %1)").arg(errno);
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("Sie ist keine gewöhnliche Datei, sondern ein Ordner");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("Sie ist keine gewöhnliche Datei, sondern eine Pipe");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("Sie ist keine gewöhnliche Datei, sondern ein Gerät");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Sie ist keine gewöhnliche Datei");
    int fd;
    do
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno == EACCES || errno == EPERM)
        return QStringLiteral("Sie darf nicht gelesen werden");
    return QStringLiteral("Sie lässt sich nicht öffnen (Systemfehler %1)").arg(errno);
}

bool IsRegularFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path, qint64 maxBytes, FileProblem& problem) {
    Descriptor file(path, maxBytes, problem);
    if (problem != FileProblem::None)
        return nullptr;
    auto opened = std::make_unique<QFile>(path);
    if (!opened->open(file.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem = FileProblem::CannotOpen;
        return nullptr;
    }
    file.Release();
    return opened;
}

RegularFileBytes ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileProblem problem = FileProblem::None;
    Descriptor file(path, maxBytes, problem);
    if (problem != FileProblem::None)
        return {{}, problem};
    // Room for one byte more than the file says, so that its end is seen in the first pass; the
    // size is only where to start, since a file may give more than it said.
    QByteArray bytes((file.size() / Chunk + 1) * Chunk, Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(std::min(2 * have, (maxBytes / Chunk + 1) * Chunk));
        const ssize_t got =
            ::read(file.fd(), bytes.data() + have, static_cast<size_t>(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, FileProblem::ReadFailed};
        if (got == 0)
            break;
        have += got;
        if (have > maxBytes)
            return {{}, FileProblem::TooLarge};
    }
    bytes.resize(have);
    return {bytes, FileProblem::None};
}
