// gemino-lst against other writers and odd files: a locked read-modify-write, create that
// replaces lists only, extract on a full disk, and names kept as bytes and shown escaped.
#include "LstFixture.h"

#include "DiskFaults.h"
#include "piclist/ListLock.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <chrono>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// What the card-back editor would store for the file.
QByteArray BackRecord(const QString& path) {
    return EncodeJpeg(MakeListPicture(path, PictureRules::Backs));
}

// The same picture after another round of JPEG coding: its size, and its two colours close.
bool SamePicture(const QByteArray& a, const QByteArray& b) {
    const QImage one = DecodeJpeg(a.constData(), size_t(a.size()));
    const QImage other = DecodeJpeg(b.constData(), size_t(b.size()));
    if (one.size() != other.size())
        return false;
    const int y = one.height() / 2;
    for (const int x : {one.width() / 6, one.width() * 2 / 3}) {
        if (list_fixtures::ChannelDiff(one.pixel(x, y), other.pixel(x, y)) > 8)
            return false;
    }
    return true;
}

// The tool run with arguments as raw bytes (QProcess passes only text), stderr kept as bytes.
struct RawResult {
    int exitCode = -1;
    QByteArray err;
};

RawResult LstWithBytes(const std::vector<QByteArray>& arguments) {
    QTemporaryFile errFile;
    EXPECT_TRUE(errFile.open());
    std::vector<QByteArray> all = {QByteArray(GEMINO_LST_PROGRAM)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFile.handle(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    RawResult result;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    errFile.seek(0);
    result.err = errFile.readAll();
    return result;
}

// Files under names given as bytes, which Qt's file layer cannot spell, nor remove with the
// temporary folder: removed here.
class RawFiles {
public:
    RawFiles() = default;
    RawFiles(const RawFiles&) = delete;
    RawFiles& operator=(const RawFiles&) = delete;
    ~RawFiles() {
        for (const QByteArray& path : made_)
            ::unlink(path.constData());
    }

    void Put(const QByteArray& path, const QByteArray& bytes) {
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(descriptor, 0) << path.toStdString();
        made_.append(path);
        EXPECT_EQ(::write(descriptor, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(descriptor);
    }

private:
    QList<QByteArray> made_;
};

// The names in a folder as the file system holds them.
QList<QByteArray> RawNames(const QString& folder) {
    QList<QByteArray> names;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        names.append(QFile::encodeName(entry));
    std::sort(names.begin(), names.end());
    return names;
}

using GeminoLstSafetyTest = LstFolder;

TEST_F(GeminoLstSafetyTest, TwoAddsAtOnceBothKeepTheirPictures) {
    // Each add decodes a dozen large pictures, so that without a lock both would read the list
    // before either writes it, and the second write would drop the first one's pictures.
    const QString base = Write("Basis/a.png", Encoded(Picture(1, 60, 40), "png"));
    QStringList first;
    QStringList second;
    for (int i = 0; i < 12; ++i) {
        first.append(Write(QStringLiteral("Eins/%1.png").arg(i, 2, 10, QChar('0')),
                           Encoded(Picture(10 + i, 1200, 900), "png")));
        second.append(Write(QStringLiteral("Zwei/%1.png").arg(i, 2, 10, QChar('0')),
                            Encoded(Picture(30 + i, 1200, 900), "png")));
    }
    const QString list = Path("karten.lst");
    ASSERT_EQ(Lst({"create", "--backs", list, base}).exitCode, 0);
    const QByteArray baseRecord = Records(list).at(0);

    QProcess one;
    QProcess two;
    StartLst(one, {"add", "--backs", list, Path("Eins")});
    StartLst(two, {"add", "--backs", list, Path("Zwei")});
    const Result oneResult = Finished(one);
    const Result twoResult = Finished(two);
    EXPECT_EQ(oneResult.exitCode, 0) << oneResult.err.toStdString();
    EXPECT_EQ(twoResult.exitCode, 0) << twoResult.err.toStdString();

    // Whichever came second read the list the first one wrote: the base, the first one's
    // pictures (decoded and encoded again by the second), then the second one's own.
    const std::vector<QByteArray> records = Records(list);
    ASSERT_EQ(records.size(), 25u);
    EXPECT_TRUE(SamePicture(records[0], baseRecord));
    const bool twoLast = records[13] == BackRecord(second[0]);
    const QStringList& earlier = twoLast ? first : second;
    const QStringList& later = twoLast ? second : first;
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(SamePicture(records[size_t(1 + i)], BackRecord(earlier[i]))) << i;
        EXPECT_EQ(records[size_t(13 + i)], BackRecord(later[i])) << i;
    }
}

TEST_F(GeminoLstSafetyTest, AnAddWaitsWhileAnotherWriterHoldsTheList) {
    const QString list = Path("karten.lst");
    ASSERT_EQ(Lst({"create", list, Write("a.png", Encoded(Picture(1, 30, 20), "png"))}).exitCode,
              0);
    const QString added = Write("b.png", Encoded(Picture(2, 30, 20), "png"));
    std::optional<ListLock> held(std::in_place, list);
    QProcess add;
    StartLst(add, {"add", list, added});
    // A tiny add takes a fraction of a second; this one is still waiting for the lock.
    EXPECT_FALSE(add.waitForFinished(1500));
    EXPECT_EQ(Records(list).size(), 1u);
    held.reset();
    const Result result = Finished(add);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<QByteArray> records = Records(list);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], EncodeJpeg(MakeListPicture(added, PictureRules::Faces)));
}

// A list named through a symbolic link is the list it leads to: an add through the link waits
// for a writer of the list, whichever name that one was given, and the link stays a link.
TEST_F(GeminoLstSafetyTest, AnAddThroughALinkWaitsForAWriterOfTheListItLeadsTo) {
    const QString list = Path("karten.lst");
    ASSERT_EQ(Lst({"create", list, Write("a.png", Encoded(Picture(1, 30, 20), "png"))}).exitCode,
              0);
    ASSERT_TRUE(QDir().mkpath(Path("andere")));
    ASSERT_EQ(::symlink("karten.lst", QFile::encodeName(Path("verweis.lst")).constData()), 0);
    ASSERT_EQ(::symlink("../karten.lst", QFile::encodeName(Path("andere/karten.lst")).constData()),
              0);
    struct Case {
        const char* what;
        QString held;  // the name the first writer locks
        QString added; // the name the add is given
    };
    const Case cases[] = {
        {"add through a link beside the list", list, Path("verweis.lst")},
        {"add through a link in another folder", list, Path("andere/karten.lst")},
        {"add to the list a writer holds through a link", Path("verweis.lst"), list},
    };
    size_t count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString added = Write(QStringLiteral("neu%1.png").arg(count),
                                    Encoded(Picture(int(count) + 1, 30, 20), "png"));
        std::optional<ListLock> held(std::in_place, c.held);
        QProcess add;
        StartLst(add, {"add", c.added, added});
        // A tiny add takes a fraction of a second; this one is still waiting for the lock.
        EXPECT_FALSE(add.waitForFinished(1500));
        EXPECT_EQ(Records(list).size(), count);
        held.reset();
        const Result result = Finished(add);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        ++count;
        const std::vector<QByteArray> records = Records(list);
        ASSERT_EQ(records.size(), count);
        EXPECT_EQ(records.back(), EncodeJpeg(MakeListPicture(added, PictureRules::Faces)));
        EXPECT_EQ(QFile::symLinkTarget(Path("verweis.lst")), list);
        EXPECT_EQ(QFile::symLinkTarget(Path("andere/karten.lst")), list);
    }
    // No lock or temporary file is left beside a link or its list.
    EXPECT_EQ(QDir(Path("")).entryList({"*.lst*", ".*.lst*"},
                                       QDir::AllEntries | QDir::Hidden | QDir::System),
              (QStringList{"karten.lst", "verweis.lst"}));
    EXPECT_EQ(QDir(Path("andere"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"karten.lst"});
}

TEST_F(GeminoLstSafetyTest, CreateReplacesAListButNoOtherFile) {
    const QString picture = Write("bild.png", Encoded(Picture(1, 30, 20), "png"));
    const QString other = Write("neu.png", Encoded(Picture(2, 30, 20), "png"));
    const std::vector<QByteArray> jpegs = {EncodeJpeg(Picture(3, 20, 10)),
                                           EncodeJpeg(Picture(4, 20, 10))};
    const QByteArray list = ListBytes(2, jpegs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("warte.lst")).constData(), 0644), 0);
    struct Case {
        const char* what;
        QString target;
        bool replaced;
    };
    const Case cases[] = {
        {"a picture named first, as by create *.png", picture, false},
        {"a text", Write("notiz.lst", "Einkaufsliste: Brot, Milch"), false},
        {"a list cut short", Write("kurz.lst", list.chopped(5)), false},
        {"a list followed by other bytes", Write("mehr.lst", list + "PNG"), false},
        {"a list whose record is no JPEG", Write("gif.lst", ListBytes(1, {"GIF89a...."})), false},
        {"a FIFO, which is never opened", Path("warte.lst"), false},
        {"a list", Write("alt.lst", list), true},
        {"an empty list", Write("null.lst", Int32(0)), true},
        {"an empty file, which holds nothing to lose", Write("leer.lst", {}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = c.replaced || QFileInfo(c.target).isFile() ? Bytes(c.target) : "";
        const Result result = Lst({"create", c.target, other});
        if (c.replaced) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(Records(c.target), std::vector<QByteArray>{EncodeJpeg(
                                             MakeListPicture(other, PictureRules::Faces))});
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "gemino-lst: Die Datei " + c.target +
                                  " gibt es schon, und sie ist keine lesbare Bilderliste; sie "
                                  "wird nicht ersetzt.\ngemino-lst: Die Liste " +
                                  c.target + " wurde nicht geschrieben.\n");
        if (QFileInfo(c.target).isFile()) {
            EXPECT_EQ(Bytes(c.target), before);
        }
    }
    EXPECT_FALSE(QFileInfo(Path("warte.lst")).isFile());
}

TEST_F(GeminoLstSafetyTest, ExtractOnAFullDiskLeavesOnlyWholeFiles) {
    SmallFileSystem disk(64);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem().toStdString();
    // Noise does not compress: each record takes about 30 kB, so the third does not fit.
    std::vector<QByteArray> jpegs;
    for (int i = 0; i < 4; ++i) {
        QImage noise(160, 120, QImage::Format_RGB32);
        quint32 state = 12345u + quint32(i);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                noise.setPixel(x, y, 0xff000000u | (state >> 8));
            }
        jpegs.push_back(EncodeJpeg(noise, JpegEncodeOptions{.quality = 100}));
    }
    const QString list = Write("rauschen.lst", ListBytes(4, jpegs));
    const QString folder = disk.Path() + QStringLiteral("/Raus");

    const Result result = Lst({"extract", list, folder});
    EXPECT_EQ(result.exitCode, 1);
    const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    ASSERT_GE(written.size(), 1);
    ASSERT_LT(written.size(), 4);
    for (int i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i], QStringLiteral("%1.jpg").arg(i + 1, 3, 10, QChar('0')));
        EXPECT_EQ(Bytes(folder + u'/' + written[i]), jpegs[size_t(i)]) << i;
    }
    const QString failed =
        folder + QStringLiteral("/%1.jpg").arg(written.size() + 1, 3, 10, QChar('0'));
    EXPECT_EQ(result.err,
              "gemino-lst: Die Datei " + failed +
                  " kann nicht geschrieben werden.\ngemino-lst: Nur " +
                  (written.size() == 1 ? QStringLiteral("1 Bild")
                                       : QStringLiteral("%1 Bilder").arg(written.size())) +
                  " geschrieben.\n");
}

TEST_F(GeminoLstSafetyTest, NamesThatAreNoUtf8AreReportedNeverChangedAndShownEscaped) {
    const QByteArray png = Encoded(Picture(1, 30, 20), "png");
    const QString folder = Path("Mappe");
    const QByteArray raw = QFile::encodeName(folder);
    Write("Mappe/gut.png", png);
    Write("Mappe/farbe\x1b[31m.png", png); // valid UTF-8 with ESC: taken, shown escaped
    RawFiles rawFiles;
    rawFiles.Put(raw + "/caf\xff.png", png);              // no UTF-8: left out with a note
    rawFiles.Put(raw + "/notiz\xff.txt", "keine Bilder"); // no picture: left out silently
    ASSERT_EQ(::symlink("/dev/zero", (raw + "/null.jpg").constData()), 0);
    ASSERT_EQ(::mkfifo((raw + "/warte.png").constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(folder + "/Unter.png"));
    Write("Mappe/.versteckt.png", png);

    const QString list = Path("karten.lst");
    const RawResult created = LstWithBytes({"create", QFile::encodeName(list), raw});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(created.err, "gemino-lst: Die Datei " + raw +
                               "/caf\\xFF.png bleibt au\xc3\x9f"
                               "en vor: Ihr Name ist kein "
                               "g\xc3\xbcltiges UTF-8.\n"
                               "gemino-lst: Die Datei " +
                               raw +
                               "/null.jpg bleibt au\xc3\x9f"
                               "en vor: Sie ist keine "
                               "gew\xc3\xb6hnliche Datei.\n"
                               "gemino-lst: Die Datei " +
                               raw +
                               "/warte.png bleibt au\xc3\x9f"
                               "en vor: Sie ist keine "
                               "gew\xc3\xb6hnliche Datei.\n");
    EXPECT_EQ(Records(list).size(), 2u);

    // A failure naming a file with ESC shows it escaped, never as the byte itself.
    const QString broken = Write("kaputt\x1b[2J.png", png.left(30));
    const Result failed = Lst({"create", Path("neu.lst"), broken});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(Path("kaputt\\x1B[2J.png"))) << failed.err.toStdString();
    EXPECT_FALSE(failed.err.contains(u'\x1b'));
    // So does one with a right-to-left override, which would show "gpj.exe" as "exe.jpg".
    const QString turned = Write(QString("rechnung") + QChar(0x202E) + "gpj.exe.png", png.left(30));
    const Result turnedResult = Lst({"create", Path("neu.lst"), turned});
    EXPECT_EQ(turnedResult.exitCode, 1);
    EXPECT_TRUE(turnedResult.err.contains(Path("rechnung\\u202Egpj.exe.png")))
        << turnedResult.err.toStdString();
    EXPECT_FALSE(turnedResult.err.contains(QChar(0x202E)));

    // A list name that is no UTF-8 is refused before anything is made under any name.
    const QList<QByteArray> before = RawNames(Path(""));
    const QByteArray badList = QFile::encodeName(Path("")) + "/neu\xfe.lst";
    const RawResult refused =
        LstWithBytes({"create", badList, QFile::encodeName(Path("Mappe/gut.png"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "gemino-lst: Der Name " + QFile::encodeName(Path("")) +
                               "/neu\\xFE.lst ist kein g\xc3\xbcltiges UTF-8; gemino-lst kann "
                               "unter ihm nicht lesen oder schreiben.\n");
    EXPECT_EQ(RawNames(Path("")), before);
}

} // namespace
