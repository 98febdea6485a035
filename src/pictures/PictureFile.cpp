// Picture files read by path: only regular files of a size a picture file can have, opened so
// that a FIFO or a device never blocks and read from that same descriptor.
#include "PictureFile.h"

#include "PictureErrors.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The least a read asks for. Every read asks for a multiple of it, as some files in /proc
// (pagemap) refuse reads of other sizes.
constexpr std::int64_t Chunk = 64 * 1024;

// A regular file opened for reading; closed on every way out.
class OpenFile {
public:
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one;
    // on a regular file, the only kind read, it changes nothing.
    OpenFile(const QString& path, std::int64_t limit) : path_(path), limit_(limit) {
        const QByteArray native = QFile::encodeName(path);
        do
            fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        struct stat status {};
        if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
            Close();
            ThrowCannotOpen(path);
        }
        if (!S_ISREG(status.st_mode)) {
            Close();
            ThrowNotAFile(path);
        }
        if (status.st_size > limit) {
            Close();
            ThrowFileTooLarge(path, limit);
        }
        size_ = status.st_size;
    }
    ~OpenFile() { Close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Everything the descriptor gives, at most the limit: the size fstat said is only where to
    // start, since a file may give more than it said.
    QByteArray ReadAll() {
        // Room for one byte more than the file says, so that its end is seen in the first pass.
        QByteArray bytes((size_ / Chunk + 1) * Chunk, Qt::Uninitialized);
        std::int64_t have = 0;
        for (;;) {
            if (have == bytes.size())
                bytes.resize(std::min(2 * have, (limit_ / Chunk + 1) * Chunk));
            const ssize_t got =
                ::read(fd_, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ThrowCannotRead(path_);
            if (got == 0)
                break;
            have += got;
            if (have > limit_)
                ThrowFileTooLarge(path_, limit_);
        }
        bytes.resize(have);
        return bytes;
    }

private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    QString path_;
    std::int64_t limit_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

} // namespace

QByteArray ReadPictureFile(const QString& path, std::int64_t limit) {
    return OpenFile(path, limit).ReadAll();
}

void CheckPictureFile(const QString& path) {
    OpenFile file(path, MaxPictureFileBytes);
}
