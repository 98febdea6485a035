// Picture files read by path: what is no regular file, or larger than any picture file, is refused
// at once with a load error that names it, never waited on and never read without end.
#include "pictures/PictureFile.h"
#include "InChild.h"
#include "PictureFiles.h"
#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"
#include "platform/Errors.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The picture's size, or the load error's text.
std::string Loaded(const std::function<QImage()>& load) {
    // Only EGeminoError becomes text. Any other exception leaves this function, so it can't pass
    // for an expected message.
    try {
        const QImage picture = load();
        return "Bild " + std::to_string(picture.width()) + " x " + std::to_string(picture.height());
    } catch (const EGeminoError& error) {
        return error.what();
    }
}

// Puts the path, with native separators, where the text has "<>". A text without "<>", such as
// "1048576 Bytes: xxxxx", comes back unchanged, so case tables can mix results and errors. The
// copy is needed because replace() changes the string it is called on.
std::string Expected(const QString& text, const QString& path) {
    return QString(text)
        .replace(QStringLiteral("<>"), QDir::toNativeSeparators(path))
        .toStdString();
}

// Compared as a whole, so any change to the wording of the load error must be made here too.
const QString NotAFile =
    QStringLiteral("Die Datei <> kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei.");
// The bound is spelled out here, while the oversized file below is sized by MaxPictureFileBytes:
// change both together.
const QString TooLarge =
    QStringLiteral("Die Datei <> kann nicht geladen werden: Sie ist größer als 256 MiB.");

// The helpers create the file and return its path, so that a case table can call them in its
// initialisers. They check with EXPECT, since ASSERT can't be used in a function that returns a
// value.
class PictureFileTest : public PictureFolder {
protected:
    // Nothing here opens the FIFO for writing, so a plain blocking open for reading would wait
    // without end.
    QString Fifo(const QString& name) const {
        const QString path = Path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QString Link(const QString& name, const QString& target) const {
        const QString path = Path(name);
        // The existing target comes first, the name of the new link second.
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }
    // A file of that size that holds no data: it takes no room on the disk.
    QString Sparse(const QString& name, qint64 size) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }
};

TEST_F(PictureFileTest, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    // The folder has a picture's extension, so its name alone does not give it away.
    ASSERT_TRUE(QDir().mkpath(Path("Ordner.jpg")));
    struct Case {
        const char* what;
        QString path;
        QString says;
    };
    // All files exist before the first case runs, as the initialisers create them. The shift is
    // done in qint64 because 2 << 30 is 2147483648, one more than a 32-bit int holds.
    const Case cases[] = {
        {"FIFO as a JPEG", Fifo("Rohr.jpg"), NotAFile},
        {"FIFO as a PNG", Fifo("Rohr.png"), NotAFile},
        {"FIFO as a metafile", Fifo("Rohr.emf"), NotAFile},
        {"link to /dev/zero as a JPEG", Link("Null.jpg", "/dev/zero"), NotAFile},
        {"link to /dev/zero as a BMP", Link("Null.bmp", "/dev/zero"), NotAFile},
        {"folder", Path("Ordner.jpg"), NotAFile},
        {"one byte over the bound", Sparse("Riesig.jpg", MaxPictureFileBytes + 1), TooLarge},
        {"2 GiB", Sparse("Riesig.gif", qint64{2} << 30), TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = Expected(c.says, c.path);
        // Loaded runs inside the child's function, so a load error comes back as an ordinary
        // string to compare.
        EXPECT_EQ(InChild([&] {
                      return Loaded([&] { return MakeListPicture(c.path, PictureRules::Faces); });
                  }),
                  expected);
        EXPECT_EQ(
            InChild([&] { return Loaded([&] { return LoadPreviewPicture(c.path).picture; }); }),
            expected);
    }

    // A link is followed to the file it names.
    const QString png = Write("Bild.png", Encoded(QImage(40, 30, QImage::Format_RGB32), "png"));
    const QString link = Link("Verweis.png", png);
    // The list picture is the 40 x 30 original enlarged five times, while the preview keeps the
    // original size.
    EXPECT_EQ(Loaded([&] { return MakeListPicture(link, PictureRules::Faces); }), "Bild 200 x 150");
    EXPECT_EQ(Loaded([&] { return LoadPreviewPicture(link).picture; }), "Bild 40 x 30");
}

TEST_F(PictureFileTest, MemoryThatRunsOutForAFileIsSaidInGermanNamingIt) {
    if (!AddressSpaceBounded)
        GTEST_SKIP() << "an AddressSanitizer build does not bound the address space";
    // 200 MB pass the bound of picture files, but not 64 MiB of room.
    for (const char* name : {"Knapp.png", "Knapp.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = Sparse(QString::fromLatin1(name), 200'000'000);
        // The holes of a sparse file read as zeros, so holding its content takes all 200000000
        // bytes, against 67108864 of room.
        EXPECT_EQ(
            InChild(
                [&] { return Loaded([&] { return MakeListPicture(path, PictureRules::Backs); }); },
                std::uint64_t{64} << 20),
            Expected(QStringLiteral("Die Datei <> kann nicht geladen werden: Der Speicher "
                                    "reicht nicht."),
                     path));
    }
}

TEST_F(PictureFileTest, WhatAFileGivesIsReadUpToTheLimitWhateverSizeItSays) {
    // 1048576 bytes. The "1 MiB" and "1048576 Bytes" in the expected texts depend on this value.
    constexpr std::int64_t Limit = 1024 * 1024;
    const QString tooLarge =
        QStringLiteral("Die Datei <> kann nicht geladen werden: Sie ist größer als 1 MiB.");
    struct Case {
        const char* what;
        QString path;
        bool countBytes; // false where the size changes from read to read
        QString says;    // how many bytes and how they begin, or the error
    };
    // /proc/self means whichever process opens the link, so the content belongs to the reader.
    const Case cases[] = {
        {"as large as the limit", Write("Genau.jpg", QByteArray(Limit, 'x')), true,
         QStringLiteral("1048576 Bytes: xxxxx")},
        {"one byte more", Write("Mehr.jpg", QByteArray(Limit + 1, 'x')), true, tooLarge},
        // Files in /proc say they have 0 bytes: one gives a few hundred, another gigabytes.
        {"small file in /proc", Link("Zustand.jpg", "/proc/self/status"), false,
         QStringLiteral("Bytes: Name:")},
        {"endless file in /proc", Link("Seiten.jpg", "/proc/self/pagemap"), true, tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InChild([&] {
                      try {
                          const QByteArray bytes = ReadPictureFile(c.path, Limit);
                          // Five bytes are just enough for "Name:", with which the status file
                          // begins.
                          const std::string start = bytes.left(5).toStdString();
                          if (!c.countBytes)
                              return "Bytes: " + start;
                          return std::to_string(bytes.size()) + " Bytes: " + start;
                      } catch (const EGeminoError& error) {
                          // Converted explicitly because all returns of a lambda without a
                          // declared return type must have the same type.
                          return std::string(error.what());
                      }
                  }),
                  Expected(c.says, c.path));
    }
}

TEST_F(PictureFileTest, APipelineOfSeveralJobsEndsAtTheFirstFileThatIsNoPicture) {
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files.append(Write(QStringLiteral("Bild%1.png").arg(i),
                           Encoded(QImage(40 + i, 30, QImage::Format_RGB32), "png")));
    const QString fifo = Fifo("Rohr.jpg");
    const QString zero = Link("Null.jpg", "/dev/zero");
    // Inserted in ascending order, so both indexes are final: pictures at 0 to 2, the FIFO at 3, a
    // picture at 4, /dev/zero at 5, pictures at 6 to 9.
    files.insert(3, fifo);
    files.insert(5, zero);
    for (const int jobs : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "jobs " << jobs);
        const std::string said = InChild([&] {
            // Counted inside the function and handed out only in its text, so each run starts at
            // 0.
            int delivered = 0;
            DecodeSteps steps;
            steps.prepare = [&](int i) { return ListPictureJob(files[i], PictureRules::Faces); };
            steps.deliver = [&](int, QImage) { ++delivered; };
            // The comma runs the pipeline for its effect and gives Loaded the picture it needs;
            // without an error the text would be "Bild 0 x 0".
            const std::string text =
                Loaded([&] { return RunDecodePipeline(int(files.size()), steps, jobs), QImage(); });
            // Read in a statement after the pipeline has ended, so the count is final.
            return std::to_string(delivered) + " Bilder; " + text;
        });
        // Whatever the number of jobs, the three pictures before the FIFO are delivered and the
        // error names the FIFO, even if /dev/zero is refused sooner.
        EXPECT_EQ(said, "3 Bilder; " + Expected(NotAFile, fifo));
    }
}

} // namespace
