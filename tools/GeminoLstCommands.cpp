// gemino-lst's commands: lists read and pictures decoded on the pipeline, lists written safely.
#include "GeminoLstCommands.h"

#include "GeminoLstConsole.h"
#include "GeminoLstFailure.h"
#include "GeminoLstReading.h"
#include "piclist/ListRules.h"
#include "piclist/ListStore.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "pictures/DecodePipeline.h"
#include "pictures/PictureFolder.h"
#include "platform/Errors.h"
#include "platform/ShownPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString Pictures(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Bild") : QStringLiteral("%1 Bilder").arg(count);
}

// Every picture of the existing list, for add.
void ReadWholeList(const QString& path, int jobs, ProgressBar& bar, PictureList& pictures) {
    if (!QFileInfo(path).isFile())
        throw LstFailure(NotFound(path));
    Reading(path, [&] {
        PicListReader reader(path);
        // Each picture keeps its bytes, so the list is written again without a new encoding.
        const ListReading reading =
            ToolReading(jobs, bar, [&pictures](int, QImage picture, QByteArray jpeg) {
                pictures.Append(std::move(picture), std::move(jpeg));
            });
        bar.Start(QStringLiteral("Liste lesen"), ToolCount(reader));
        ReadList(reader, reading);
        bar.Finish();
    });
}

void AppendFiles(const QStringList& files, const LstRequest& request, ProgressBar& bar,
                 PictureList& pictures) {
    DecodeSteps steps;
    steps.prepare = [&files, &request](int index) {
        return ListPictureJob(files[index], request.rules);
    };
    steps.before = [&bar](int index) { bar.Set(index); };
    steps.deliver = [&bar, &pictures](int index, QImage picture) {
        pictures.Append(std::move(picture));
        bar.Set(index + 1);
    };
    bar.Start(QStringLiteral("Bilder"), static_cast<int>(files.size()));
    RunDecodePipeline(static_cast<int>(files.size()), steps, request.jobs);
    bar.Finish();
}

// create replaces a list (or an empty file, which holds nothing to lose), never another file:
// "create *.png" would otherwise turn the first picture into the list.
void CheckReplacesOnlyAList(const QString& path) {
    if (TargetAt(path) == StoreTarget::Other)
        throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon, und sie ist keine lesbare "
                                        "Bilderliste; sie wird nicht ersetzt.")
                             .arg(ShownPath(path)));
}

// create and add: everything is decoded into memory first and written by one safe write, so a
// failure anywhere leaves the file system as it was. The list is locked from before it is read
// until it is written, so that another writer's pictures are never lost.
int MakeList(const LstRequest& request, bool append) {
    ProgressBar bar;
    try {
        const FolderPictures inputs = PicturesOf(request.inputs);
        for (const QString& note : inputs.notes)
            Complain(note);
        QStringList files = inputs.files;
        const ListStore store(request.list);
        PictureList pictures;
        if (append)
            ReadWholeList(request.list, request.jobs, bar, pictures);
        else
            CheckReplacesOnlyAList(request.list);
        const int before = pictures.Count();
        // The card-face editor's limit, with its message: the first files up to 100 are taken.
        if (request.rules == PictureRules::Faces && before + files.size() > MaxFacePictures) {
            const int room = std::max(0, MaxFacePictures - before);
            Complain(FaceLimitMessage);
            Complain(QStringLiteral("Von %1 Dateien kommen nur die ersten %2 in die Liste.")
                         .arg(files.size())
                         .arg(room));
            files = files.first(room);
        }
        if (append && files.isEmpty()) {
            Say(QStringLiteral("%1: keine Bilder hinzugefügt, die Liste bleibt, wie sie war.")
                    .arg(ShownPath(request.list)));
            return ExitSuccess;
        }
        AppendFiles(files, request, bar, pictures);
        bar.Start(QStringLiteral("Schreiben"), pictures.Count());
        store.Write(pictures, [&bar](int number) { bar.Set(number - 1); });
        bar.Finish();
        Say(append ? QStringLiteral("%1: %2 hinzugefügt, jetzt %3.")
                         .arg(ShownPath(request.list), Pictures(pictures.Count() - before),
                              Pictures(pictures.Count()))
                   : QStringLiteral("%1: %2 geschrieben.")
                         .arg(ShownPath(request.list), Pictures(pictures.Count())));
        return ExitSuccess;
    } catch (const std::exception& error) {
        bar.Finish();
        Complain(QString::fromUtf8(error.what()));
        Complain(
            append
                ? QStringLiteral("Die Liste %1 bleibt, wie sie war.").arg(ShownPath(request.list))
                : QStringLiteral("Die Liste %1 wurde nicht geschrieben.")
                      .arg(ShownPath(request.list)));
        return ExitFailure;
    }
}

// The names extract gives the records: 001.jpg ..., wider when the list has more records.
QString RecordName(int number, int width) {
    return QStringLiteral("%1.jpg").arg(number, width, 10, QLatin1Char('0'));
}

[[noreturn]] void ThrowExists(const QString& path) {
    throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon; sie wird nicht überschrieben.")
                         .arg(ShownPath(path)));
}

// Refuses a folder that already holds a file of one of the names extract would write.
void CheckNoneOfTheNamesExists(const QString& folder, int records, int width) {
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.jpg$"));
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = numbered.match(entry);
        if (!match.hasMatch() || match.capturedLength(1) != width)
            continue;
        const int number = match.captured(1).toInt();
        if (number >= 1 && number <= records)
            ThrowExists(QDir(folder).filePath(entry));
    }
}

// Gives the temporary file the name unless a file has it: renameat2's no-replace, or on a file
// system without it (NFS) a hard link, which never replaces either.
bool NameWithoutReplacing(const QByteArray& temporary, const QByteArray& name) {
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(temporary.constData(), name.constData()) != 0)
        return false;
    ::unlink(temporary.constData());
    return true;
}

// Writes the bytes as a new file: first to a hidden temporary file in the same folder, flushed
// to the disk, then named, so that a failure (a full disk) leaves no partial file behind and an
// existing file of that name is never replaced.
void WriteRecord(const QString& path, const QByteArray& jpeg) {
    const QByteArray name = QFile::encodeName(path);
    const QFileInfo info(path);
    const QByteArray temporary = QFile::encodeName(
        info.absolutePath() + QStringLiteral("/.%1.%2.tmp").arg(info.fileName()).arg(::getpid()));
    // 0666 less the umask, as for any new file; QTemporaryFile would make it 0600.
    const int descriptor =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool written = false;
    if (descriptor >= 0) {
        QFile file;
        if (file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            written = file.write(jpeg) == jpeg.size() && file.flush() && ::fsync(descriptor) == 0;
        else
            ::close(descriptor);
        file.close();
        if (written && NameWithoutReplacing(temporary, name))
            return;
        const int error = errno;
        ::unlink(temporary.constData());
        if (written && error == EEXIST)
            ThrowExists(path);
    }
    throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.")
                            .arg(ShownPath(path))
                            .toStdString());
}

} // namespace

int RunInfo(const LstRequest& request) {
    const QString& path = request.list;
    if (!QFileInfo(path).isFile()) {
        Complain(NotFound(path));
        return ExitFailure;
    }
    // The lines wait until the bar is gone, so they never mix with it on one terminal.
    QStringList lines;
    ProgressBar bar;
    try {
        Reading(path, [&] {
            PicListReader reader(path);
            const int count = ToolCount(reader);
            lines.append(QStringLiteral("%1: %2").arg(ShownPath(path), Pictures(count)));
            bar.Start(QStringLiteral("Lesen"), count);
            ReadList(reader,
                     ToolReading(request.jobs, bar,
                                 [&lines](int number, QImage picture, QByteArray jpeg) {
                                     lines.append(QStringLiteral("Bild %1: %2 Bytes, %3 × %4 Pixel")
                                                      .arg(number)
                                                      .arg(jpeg.size())
                                                      .arg(picture.width())
                                                      .arg(picture.height()));
                                 }));
        });
    } catch (const std::exception& error) {
        bar.Finish();
        for (const QString& line : std::as_const(lines))
            Say(line);
        Complain(QString::fromUtf8(error.what()));
        return ExitFailure;
    }
    bar.Finish();
    for (const QString& line : std::as_const(lines))
        Say(line);
    return ExitSuccess;
}

int RunCreate(const LstRequest& request) {
    return MakeList(request, false);
}

int RunAdd(const LstRequest& request) {
    return MakeList(request, true);
}

int RunExtract(const LstRequest& request) {
    const QString& path = request.list;
    const QString folder = QFileInfo(request.inputs.value(0)).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        Complain(NotFound(path));
        return ExitFailure;
    }
    ProgressBar bar;
    int written = 0;
    try {
        PicListReader reader(path);
        const int count = Reading(path, [&] { return ToolCount(reader); });
        // Every record takes at least its 4-byte size, so a damaged count cannot ask for more
        // names than the file could hold.
        const qint64 possible = std::min<qint64>(count, (QFileInfo(path).size() - 4) / 4);
        const int width = std::max(3, static_cast<int>(QString::number(possible).size()));
        if (!QDir().mkpath(folder))
            throw LstFailure(
                QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ShownPath(folder)));
        CheckNoneOfTheNamesExists(folder, static_cast<int>(possible), width);
        bar.Start(QStringLiteral("Schreiben"), count);
        for (int number = 1; number <= count; ++number) {
            bar.Set(number - 1);
            const QByteArray jpeg = Reading(path, [&] { return reader.ReadRecordBytes(); });
            WriteRecord(QDir(folder).filePath(RecordName(number, width)), jpeg);
            ++written;
        }
    } catch (const std::exception& error) {
        bar.Finish();
        Complain(QString::fromUtf8(error.what()));
        if (written > 0)
            Complain(QStringLiteral("Nur %1 geschrieben.").arg(Pictures(written)));
        return ExitFailure;
    }
    bar.Finish();
    Say(QStringLiteral("%1 nach %2 geschrieben.").arg(Pictures(written), ShownPath(folder)));
    return ExitSuccess;
}
