// Opening a file the user named, which may be anything: a pipe or a device never blocks the
// program, and nothing is read past a bound.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

enum class FileProblem { None, CannotOpen, NotRegular, TooLarge, ReadFailed };

// Why the file at path (symbolic links followed) cannot be opened and read as a regular file, a
// German sentence for messages ("Sie ist keine gewöhnliche Datei, sondern eine Pipe"); empty when
// it can be.
QString UnreadableReason(const QString& path);

// True when path (symbolic links followed) is a regular file. QFileInfo::isFile() is true for
// pipes and devices too.
bool IsRegularFile(const QString& path);

// The file at path (symbolic links followed), open for reading, when it is a regular file of at
// most maxBytes; otherwise null and the problem. Opened without blocking and checked on the open
// descriptor, so nothing can be swapped in between the check and the reading.
std::unique_ptr<QFile> OpenRegularFile(const QString& path, qint64 maxBytes, FileProblem& problem);

struct RegularFileBytes {
    QByteArray bytes;
    FileProblem problem = FileProblem::None;
};

// The whole file, opened as OpenRegularFile does. A file that gives more than maxBytes while it
// is read (one in /proc tells a size of 0) is TooLarge.
RegularFileBytes ReadRegularFile(const QString& path, qint64 maxBytes);
