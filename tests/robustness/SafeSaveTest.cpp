// Saving the list file and the settings file never costs the file that was there: not when
// writing fails at any byte, not on a full disk, not when the disk cannot store what it took, not
// in a folder that cannot be written to; and the settings replace nothing but a settings file.
#include "DiskFaults.h"
#include "FailingSync.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QImage Gradient(int width, int height, int shift) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 255 / width + shift) % 256, y * 255 / height, shift));
    return picture;
}

PictureList Pictures(int count, int width, int height) {
    PictureList list;
    for (int i = 0; i < count; ++i)
        list.Append(Gradient(width, height, 40 * i));
    return list;
}

// Pictures of noise, which JPEG cannot make small: 6 of 160 x 120 take some 90 kB.
PictureList NoisyPictures(int count, int width, int height) {
    PictureList list;
    quint32 state = 12345;
    for (int i = 0; i < count; ++i) {
        QImage picture(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                picture.setPixel(x, y, state >> 8);
            }
        list.Append(picture);
    }
    return list;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A writer of one of the program's files: the name it writes in a folder, the file it replaces
// there, and the save itself.
struct Writer {
    const char* name;
    QString fileName;
    QByteArray old;
    std::function<void(const QString& folder)> save;
    // The message when writing fails part-way, for the file's path.
    const char* failedWrite;
};

QByteArray ListBytes(const PictureList& list) {
    QTemporaryDir scratch;
    WritePictureList(scratch.filePath("list.lst"), list);
    return Contents(scratch.filePath("list.lst"));
}

Writer ListWriter(const char* name, const PictureList& list) {
    return {name, QStringLiteral("Spiel.lst"), ListBytes(Pictures(2, 8, 8)),
            [list](const QString& folder) { WritePictureList(folder + "/Spiel.lst", list); },
            "Die Datei %1 kann nicht geschrieben werden."};
}

Writer SettingsWriter() {
    SettingsValues values;
    values.listDir = "Listen/";
    values.deckFile = "Listen/Tiere.lst";
    values.spielFile = "Listen/Buchstaben.lst";
    values.cardCount = 80;
    values.playerCount = 2;
    return {"settings", QStringLiteral("Gemino.ini"),
            "; eigene Notiz\r\n[Einstellungen]\r\nAnzahl Karten=60\r\nDeckblatt=2\r\n",
            [values](const QString& folder) { SaveSettings(folder + '/', values); },
            "Die Datei %1 kann nicht geschrieben werden."};
}

// What the save writes where nothing is in its way.
QByteArray NewBytes(const Writer& writer) {
    QTemporaryDir scratch;
    Put(scratch.filePath(writer.fileName), writer.old);
    writer.save(scratch.path());
    return Contents(scratch.filePath(writer.fileName));
}

// How a save ended: the type and text of what it threw, or "saved".
struct Outcome {
    std::string type = "saved";
    QString text;
};

Outcome SaveOutcome(const Writer& writer, const QString& folder) {
    try {
        writer.save(folder);
    } catch (const std::exception& error) {
        return {typeid(error).name(), QString::fromUtf8(error.what())};
    }
    return {};
}

// The save failed with exactly EFCreateError (the type both writers promise) and the text.
void ExpectCreateError(const Outcome& outcome, const QString& text) {
    EXPECT_EQ(outcome.type, typeid(EFCreateError).name());
    EXPECT_EQ(outcome.text, text);
}

TEST(SafeSaveTest, WriteFailingAtAnyByteKeepsTheOldFileAndIsReported) {
    // Every byte of the small files; every 4001st of a list of some 90 kB.
    const struct {
        Writer writer;
        qint64 step;
    } cases[] = {
        {ListWriter("small list", Pictures(3, 10, 6)), 1},
        {SettingsWriter(), 1},
        {ListWriter("large list", NoisyPictures(6, 160, 120)), 4001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer.name);
        const QByteArray written = NewBytes(c.writer);
        ASSERT_GT(written.size(), 0);
        ASSERT_NE(written, c.writer.old);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.writer.fileName);
        const QString failed = QString::fromUtf8(c.writer.failedWrite).arg(path);
        for (qint64 limit = 0; limit < written.size(); limit += c.step) {
            SCOPED_TRACE(testing::Message() << "writes fail from byte " << limit);
            ASSERT_TRUE(Put(path, c.writer.old));
            Outcome outcome;
            {
                // Nothing is printed meanwhile: the limit would cut the test's own output.
                const FileSizeLimit writesEnd{rlim_t(limit)};
                outcome = SaveOutcome(c.writer, dir.path());
            }
            ExpectCreateError(outcome, failed);
            ASSERT_EQ(Contents(path), c.writer.old);
            // Nor is a temporary file left behind.
            ASSERT_EQ(FilesIn(dir.path()), QStringList{c.writer.fileName});
        }
        // Room for the whole file: it is written.
        {
            const FileSizeLimit writesEnd{rlim_t(written.size())};
            c.writer.save(dir.path());
        }
        EXPECT_EQ(Contents(path), written);
    }
}

TEST(SafeSaveTest, FullDiskKeepsTheOldFileAndIsReported) {
    const struct {
        Writer writer;
        bool fillFirst; // fill what is left of the disk before saving
    } cases[] = {
        {ListWriter("list larger than the disk", NoisyPictures(6, 160, 120)), false},
        {ListWriter("list on a full disk", Pictures(3, 10, 6)), true},
        {SettingsWriter(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer.name);
        SmallFileSystem disk(64);
        if (!disk.IsMounted())
            GTEST_SKIP() << "no small file system for a full disk: "
                         << disk.Problem().toStdString();
        const QString path = disk.Path() + '/' + c.writer.fileName;
        ASSERT_TRUE(Put(path, c.writer.old));
        QStringList files{c.writer.fileName};
        if (c.fillFirst) {
            QFile filler(disk.Path() + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            files << QStringLiteral("filler");
            files.sort();
        }
        ExpectCreateError(SaveOutcome(c.writer, disk.Path()),
                          QString::fromUtf8(c.writer.failedWrite).arg(path));
        EXPECT_EQ(Contents(path), c.writer.old);
        EXPECT_EQ(FilesIn(disk.Path()), files);
    }
}

TEST(SafeSaveTest, UnwritableFolderKeepsTheOldFileAndIsReported) {
    const struct {
        Writer writer;
        const char* cannotCreate;
    } cases[] = {
        {ListWriter("list", Pictures(3, 10, 6)), "Die Datei %1 kann nicht erstellt werden."},
        {SettingsWriter(), "Die Datei %1 kann nicht geschrieben werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer.name);
        UnwritableFolder folder;
        if (!folder.Problem().isEmpty())
            GTEST_SKIP() << "no unwritable folder: " << folder.Problem().toStdString();
        ASSERT_TRUE(folder.Put(c.writer.fileName, c.writer.old));
        if (!folder.Lock())
            GTEST_SKIP() << "no unwritable folder: " << folder.Problem().toStdString();
        const QString path = folder.Path() + '/' + c.writer.fileName;
        ExpectCreateError(SaveOutcome(c.writer, folder.Path()),
                          QString::fromUtf8(c.cannotCreate).arg(path));
        EXPECT_EQ(Contents(path), c.writer.old);
        EXPECT_EQ(FilesIn(folder.Path()), QStringList{c.writer.fileName});
    }
}

// Qt's commit() syncs the file before the rename but goes on when the sync fails; the writers
// sync it themselves and stop.
TEST(SafeSaveTest, ASyncThatFailsKeepsTheOldFileAndIsReported) {
    const Writer writers[] = {ListWriter("list", Pictures(3, 10, 6)), SettingsWriter()};
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(writer.fileName);
        ASSERT_TRUE(Put(path, writer.old));
        Outcome outcome;
        {
            const FailingSync diskLosesData;
            outcome = SaveOutcome(writer, dir.path());
        }
        ExpectCreateError(outcome, QString::fromUtf8(writer.failedWrite).arg(path));
        EXPECT_EQ(Contents(path), writer.old);
        EXPECT_EQ(FilesIn(dir.path()), QStringList{writer.fileName});
        // With a disk that works again, the same save goes through.
        EXPECT_EQ(SaveOutcome(writer, dir.path()).type, "saved");
        EXPECT_NE(Contents(path), writer.old);
    }
}

// What "ls -l" would show of the entry: its kind and, for a link, where it leads.
QString Entry(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return "link to " + QFile::symLinkTarget(path);
    return S_ISREG(status.st_mode)    ? QStringLiteral("file")
           : S_ISDIR(status.st_mode)  ? QStringLiteral("folder")
           : S_ISFIFO(status.st_mode) ? QStringLiteral("fifo")
           : S_ISCHR(status.st_mode)  ? QStringLiteral("device")
                                      : QStringLiteral("other");
}

// The settings are written over a settings file or nothing, through a link to the file it leads
// to; a FIFO, a folder or a device in its place (or at the end of its link) stays as it was.
TEST(SafeSaveTest, SettingsReplaceOnlyARegularFileAndWriteThroughALinkToOne) {
    const Writer settings = SettingsWriter();
    const QByteArray written = NewBytes(settings);
    QTemporaryDir scratch;
    settings.save(scratch.path());
    const QByteArray fresh = Contents(scratch.filePath(settings.fileName));
    enum class Makes { Fifo, Folder, Device, File, Nothing };
    struct Case {
        const char* what;
        Makes makes;   // what stands at "Ziel" in the folder
        bool linked;   // Gemino.ini is a link to "Ziel" instead of being it
        bool replaced; // the settings are written there
    };
    const Case cases[] = {
        {"a FIFO", Makes::Fifo, false, false},
        {"a folder", Makes::Folder, false, false},
        {"a device", Makes::Device, false, false},
        {"a link to a device", Makes::Device, true, false},
        {"a link to a FIFO", Makes::Fifo, true, false},
        {"a link to a folder", Makes::Folder, true, false},
        {"a link to a settings file", Makes::File, true, true},
        {"a link to nothing yet", Makes::Nothing, true, true},
    };
    bool noDevice = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Gemino.ini"));
        const QString target = c.linked ? dir.filePath(QStringLiteral("Ziel")) : ini;
        const QByteArray native = QFile::encodeName(target);
        switch (c.makes) {
        case Makes::Fifo:
            ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
            break;
        case Makes::Folder:
            ASSERT_TRUE(QDir().mkpath(target));
            break;
        case Makes::Device:
            // The null device's numbers, made here, so no device of the system is at stake.
            if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                noDevice = true;
                continue;
            }
            break;
        case Makes::File:
            ASSERT_TRUE(Put(target, settings.old));
            break;
        case Makes::Nothing:
            break;
        }
        if (c.linked) {
            ASSERT_EQ(::symlink("Ziel", QFile::encodeName(ini).constData()), 0);
        }
        const QString before = Entry(target);
        const QString link = Entry(ini);
        const Outcome outcome = SaveOutcome(settings, dir.path());
        EXPECT_EQ(Entry(ini), link);
        if (c.replaced) {
            EXPECT_EQ(outcome.type, "saved") << outcome.text.toStdString();
            EXPECT_EQ(Entry(target), "file");
            // With the other lines of a settings file that was there.
            EXPECT_EQ(Contents(target), c.makes == Makes::File ? written : fresh);
        } else {
            ExpectCreateError(outcome, "Die Datei " + ini +
                                           " ist keine gewöhnliche Datei; sie wird nicht ersetzt.");
            EXPECT_EQ(Entry(target), before);
        }
        // Nor is a temporary file left behind.
        const QStringList entries =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDir::Name);
        const QStringList expected =
            c.linked ? QStringList{"Gemino.ini", "Ziel"} : QStringList{"Gemino.ini"};
        EXPECT_EQ(entries, expected);
    }
    if (noDevice)
        GTEST_SKIP() << "the device cases need the right to make a device node (root)";
}

} // namespace
