// Picture files read by path through the platform's reader of regular files, with load errors
// that name the file.
#include "pictures/PictureFile.h"

#include "pictures/PictureErrors.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// What is read of a file before its bytes are reserved: the headers of JPEG, PNG, BMP, GIF,
// WebP and most TIFF and ICO files, EXIF and colour profiles included, fit.
constexpr qint64 PeekBytes = 256 * 1024;

// Every read asks for a multiple of this: some files in /proc (pagemap) refuse other sizes.
constexpr qint64 Chunk = 64 * 1024;

[[noreturn]] void ThrowProblem(const QString& path, FileProblem problem, std::int64_t limit) {
    switch (problem) {
    case FileProblem::NotRegular:
        ThrowNotAFile(path);
    case FileProblem::TooLarge:
        ThrowFileTooLarge(path, limit);
    case FileProblem::ReadFailed:
        ThrowCannotRead(path);
    case FileProblem::CannotOpen:
    case FileProblem::None:
        break;
    }
    ThrowCannotOpen(path);
}

// Up to most bytes of the open file from its start, room made for about expected bytes at first;
// more than limit is TooLarge.
FileProblem ReadFromStart(int fd, qint64 most, qint64 expected, qint64 limit, QByteArray& bytes) {
    // One byte more than expected fits, so that the end is seen in the first pass.
    bytes = QByteArray((std::min({most, expected, limit}) / Chunk + 1) * Chunk, Qt::Uninitialized);
    qint64 have = 0;
    while (have < most) {
        if (have == bytes.size())
            bytes.resize(std::min(2 * have, (limit / Chunk + 1) * Chunk));
        const ssize_t got =
            ::pread(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have), have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileProblem::ReadFailed;
        if (got == 0)
            break;
        have += got;
        if (have > limit)
            return FileProblem::TooLarge;
    }
    bytes.resize(std::min(have, most));
    return FileProblem::None;
}

} // namespace

QByteArray ReadPictureFile(const QString& path, std::int64_t limit) {
    RegularFileBytes file = ReadRegularFile(path, limit);
    if (file.problem != FileProblem::None)
        ThrowProblem(path, file.problem, limit);
    return std::move(file.bytes);
}

void CheckPictureFile(const QString& path) {
    FileProblem problem = FileProblem::None;
    if (!OpenRegularFile(path, MaxPictureFileBytes, problem))
        ThrowProblem(path, problem, MaxPictureFileBytes);
}

ReservedPictureFile ReadReservedPictureFile(const QString& path, const DecodeMemory& memory) {
    FileProblem problem = FileProblem::None;
    const std::unique_ptr<QFile> file = OpenRegularFile(path, MaxPictureFileBytes, problem);
    if (!file)
        ThrowProblem(path, problem, MaxPictureFileBytes);
    const int fd = file->handle();
    const qint64 size = file->size();
    const auto read = [&](qint64 most) {
        QByteArray bytes;
        if (const FileProblem failed = ReadFromStart(fd, most, size, MaxPictureFileBytes, bytes);
            failed != FileProblem::None)
            ThrowProblem(path, failed, MaxPictureFileBytes);
        return bytes;
    };

    // The peek is the whole file when the file ends inside it.
    QByteArray peek = read(PeekBytes + 1);
    const bool whole = peek.size() <= PeekBytes;
    std::uint64_t need =
        whole ? std::uint64_t(peek.size()) + memory(peek, true)
              : std::uint64_t(std::max<qint64>(size, peek.size())) + memory(peek, false);
    if (whole)
        return {std::move(peek), PictureDecodeBudget().Reserve(need)};
    peek = {};
    for (int attempt = 0; attempt < 2; ++attempt) {
        DecodeBudget::Reservation held = PictureDecodeBudget().Reserve(need);
        QByteArray bytes = read(MaxPictureFileBytes + 1);
        const std::uint64_t needed = std::uint64_t(bytes.size()) + memory(bytes, true);
        if (needed <= held.Bytes())
            return {std::move(bytes), std::move(held)};
        // The file said less than it holds: its bytes go before the rest is waited for.
        need = needed;
    }
    ThrowCannotRead(path);
}
