#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsRegularFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path, qint64 maxBytes, FileProblem& problem) {
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for ever. It does not
    // matter for the regular files that pass, whose reads never wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem =
            errno == ENOENT || errno == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
        return nullptr;
    }
    struct stat status {};
    problem = ::fstat(fd, &status) != 0   ? FileProblem::Unreadable
              : !S_ISREG(status.st_mode)  ? FileProblem::NotRegular
              : status.st_size > maxBytes ? FileProblem::TooLarge
                                          : FileProblem::None;
    auto file = std::make_unique<QFile>(path);
    if (problem != FileProblem::None ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (problem == FileProblem::None)
            problem = FileProblem::Unreadable;
        return nullptr;
    }
    return file;
}

RegularFileBytes ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileProblem problem = FileProblem::None;
    const std::unique_ptr<QFile> file = OpenRegularFile(path, maxBytes, problem);
    if (!file)
        return {{}, problem};
    // In steps: QIODevice::read(n) allocates n bytes before it reads.
    constexpr qint64 Step = 1024 * 1024;
    QByteArray bytes;
    for (;;) {
        const QByteArray part = file->read(std::min(Step, maxBytes + 1 - bytes.size()));
        if (file->error() != QFileDevice::NoError)
            return {{}, FileProblem::Unreadable};
        if (part.isEmpty())
            return {bytes, FileProblem::None};
        bytes += part;
        if (bytes.size() > maxBytes)
            return {{}, FileProblem::TooLarge};
    }
}
