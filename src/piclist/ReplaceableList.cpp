// Which existing file a store may replace without asking, and the lists this run knows whole.
#include "piclist/ReplaceableList.h"

#include "pictures/PictureFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <limits>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace {

// A file as stat sees it: another file, or the same file changed, gives another identity.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Identity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

bool IdentityOf(const QString& path, Identity& identity) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    return true;
}

std::mutex knownMutex;
std::vector<Identity> knownWhole;

bool ReadInt32(QFile& file, qint32& value) {
    char bytes[4];
    if (file.read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

} // namespace

bool IsWholeList(const QString& path) {
    FileProblem problem = FileProblem::None;
    const auto file = OpenRegularFile(path, std::numeric_limits<qint64>::max(), problem);
    if (!file)
        return false;
    qint32 count = 0;
    if (!ReadInt32(*file, count) || count < 0)
        return false;
    for (qint32 number = 1; number <= count; ++number) {
        qint32 size = 0;
        char start[2];
        // No record of a list is larger than the largest picture file.
        if (!ReadInt32(*file, size) || size < 2 || size > MaxPictureFileBytes ||
            size > file->size() - file->pos() || file->read(start, 2) != 2 || start[0] != '\xFF' ||
            start[1] != '\xD8' || !file->seek(file->pos() + size - 2))
            return false;
    }
    return file->pos() == file->size();
}

void NoteWholeList(const QString& path) {
    Identity identity;
    if (!IdentityOf(path, identity))
        return;
    const std::lock_guard lock(knownMutex);
    knownWhole.push_back(identity);
}

bool MayReplaceUnasked(const QString& path) {
    Identity identity;
    if (!IdentityOf(path, identity))
        return false;
    {
        const std::lock_guard lock(knownMutex);
        for (const Identity& known : knownWhole)
            if (known == identity)
                return true;
    }
    return IsWholeList(path);
}

StoreTarget TargetAt(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        // A link that leads nowhere is somebody's: it is not taken for a free name.
        struct stat link {};
        return errno == ENOENT && ::lstat(native.constData(), &link) != 0 ? StoreTarget::Nothing
                                                                          : StoreTarget::Other;
    }
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        return StoreTarget::Empty;
    return MayReplaceUnasked(path) ? StoreTarget::WholeList : StoreTarget::Other;
}
