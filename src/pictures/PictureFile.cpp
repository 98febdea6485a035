// Picture files read by path through the platform's reader of regular files, with load errors
// that name the file.
#include "PictureFile.h"

#include "PictureErrors.h"
#include "RegularFile.h"

namespace {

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
