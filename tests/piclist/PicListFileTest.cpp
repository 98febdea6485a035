// The picture list file: its bytes, round trips, record limits and the reader's simple paths.
#include "ListFixtures.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace list_fixtures;

// --- Writing ------------------------------------------------------------------------------------

TEST_F(PicListFileTest, EmptyListIsFourZeroBytesAndReadsAsNoPictures) {
    const QString path = PathOf("empty.lst");
    // One counter serves both callbacks, so a single check at the end shows that neither writing
    // nor reading reports progress for a list without pictures.
    int progressCalls = 0;
    WritePictureList(path, PictureList(), [&](int) { ++progressCalls; });
    EXPECT_EQ(Contents(path), QByteArray(4, '\0'));

    PictureList read;
    ReadPictureList(path, read, NoRecordLimit, [&](int, int) { ++progressCalls; });
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(progressCalls, 0);
}

TEST_F(PicListFileTest, OneRecordIsCountSizeAndTheEncoderOutput) {
    const QString path = PathOf("one.lst");
    PictureList list;
    list.Append(Numbered(3, 30, 20));
    WritePictureList(path, list);

    const QByteArray file = Contents(path);
    ASSERT_GE(file.size(), 8);
    // The count takes bytes 0 to 3 and the size of the first record bytes 4 to 7, so its JPEG
    // starts at 8 and, with one picture, runs to the end of the file.
    const qint32 size = Int32At(file, 4);
    EXPECT_EQ(Int32At(file, 0), 1);
    EXPECT_EQ(file.size(), 8 + size);
    // The picture is encoded a second time for the comparison, which holds only as long as the
    // encoder gives the same bytes for the same picture and default options.
    EXPECT_EQ(file.mid(8), EncodeJpeg(list[0]));
    // FF D8 opens a JPEG and FF D9 closes it, so the record holds a complete one with nothing
    // before or after it.
    EXPECT_TRUE(file.mid(8).startsWith(QByteArray("\xFF\xD8", 2)));
    EXPECT_TRUE(file.endsWith(QByteArray("\xFF\xD9", 2)));
}

TEST_F(PicListFileTest, RoundTripKeepsCountOrderSizesAndColours) {
    const QString path = PathOf("round.lst");
    // Landscape, portrait and very flat pictures, and one of 17 x 23, whose sides are no multiples
    // of the 8 x 8 blocks JPEG works in. The size has to come back exact even then.
    const std::vector<QSize> sizes = {{200, 150}, {17, 23}, {150, 200}, {64, 8}};
    PictureList list;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i)
        list.Append(Numbered(i, sizes[i].width(), sizes[i].height()));

    std::vector<int> written;
    WritePictureList(path, list, [&](int number) { written.push_back(number); });
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4}));

    const QByteArray file = Contents(path);
    // Four bytes for the count, then for each picture four bytes of size and its JPEG. An exact
    // total leaves no room for padding or a trailer.
    qsizetype expectedSize = 4;
    for (const QImage& picture : list)
        expectedSize += 4 + EncodeJpeg(picture).size();
    EXPECT_EQ(file.size(), expectedSize);

    std::vector<std::pair<int, int>> read;
    PictureList back;
    ReadPictureList(path, back, NoRecordLimit,
                    [&](int number, int count) { read.emplace_back(number, count); });
    // Progress while reading carries the picture's number, from 1, and the count of the list.
    // While writing, as checked above, it carries the number alone.
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < back.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].size(), sizes[i]);
        EXPECT_TRUE(LooksLike(back[i], ColourOf(i)));
    }
}

TEST_F(PicListFileTest, ReadingAppendsToTheTargetList) {
    const QString path = PathOf("two.lst");
    WritePictureList(path, NumberedList(2));
    PictureList target;
    // The 5 x 5 picture can be told by its size from those in the file, so the checks show that it
    // stays first and that the file's pictures follow in their order.
    target.Append(Numbered(9, 5, 5));

    ReadPictureList(path, target, NoRecordLimit);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target[0].size(), QSize(5, 5));
    EXPECT_TRUE(LooksLike(target[1], ColourOf(0)));
    EXPECT_TRUE(LooksLike(target[2], ColourOf(1)));
}

TEST_F(PicListFileTest, PictureWithoutPixelsIsWrittenAsAnEmptyRecordThatReadersRefuse) {
    const QString path = PathOf("hole.lst");
    PictureList list;
    list.Append(Numbered(0));
    list.Append(QImage());
    list.Append(Numbered(2));
    WritePictureList(path, list);

    const QByteArray file = Contents(path);
    const std::vector<qsizetype> offsets = RecordOffsets(file);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_EQ(Int32At(file, offsets[1]), 0);
    // The 12 are the three size fields; the hole adds its size field but no JPEG bytes.
    EXPECT_EQ(file.size(), 4 + 12 + Int32At(file, offsets[0]) + Int32At(file, offsets[2]));

    PictureList back;
    const auto [failure, message] = FailureOf([&] { ReadPictureList(path, back, NoRecordLimit); });
    EXPECT_EQ(failure, Failure::Jpeg) << Name(failure);
    // Reading stops at the empty record instead of skipping it: the first picture is kept, and the
    // good third one is not reached.
    EXPECT_EQ(back.Count(), 1);
}

TEST_F(PicListFileTest, FailurePartWayLeavesTheOldFileAsItWas) {
    // A type of the test's own, so catching it shows that the callback's exception comes out of
    // WritePictureList unchanged.
    struct Interrupted {};
    PictureList unencodable = NumberedList(3);
    // Replace counts from 0, so this is picture 2. A height of one pixel keeps its memory tiny,
    // about 256 KiB, so that it is the encoder that fails and not the check of the list's memory
    // budget.
    unencodable.Replace(1, Solid(65501, 1, Qt::red)); // wider than a JPEG can be
    struct Case {
        const char* name;
        PictureList list;
        WriteProgress progress;
        // EXPECT_THROW needs its exception type at compile time, so the table can only hold a flag
        // that chooses between two calls.
        bool throwsEJPEG;
    };
    const Case cases[] = {
        {"progress step throws at picture 2", NumberedList(5),
         [](int number) {
             if (number == 2)
                 throw Interrupted();
         },
         false},
        {"encoder fails at picture 2", unencodable, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("keep.lst");
        // A good list is put in place first in each round, so that there is an old file to lose
        // and its bytes can be compared after the failed write.
        WritePictureList(path, NumberedList(3));
        const QByteArray before = Contents(path);

        if (c.throwsEJPEG)
            EXPECT_THROW(WritePictureList(path, c.list, c.progress), EJPEG);
        else
            EXPECT_THROW(WritePictureList(path, c.list, c.progress), Interrupted);

        EXPECT_EQ(Contents(path), before);
        // No temporary file is left beside it either.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("keep.lst")});
    }
}

TEST_F(PicListFileTest, AListTheReaderWouldRefuseIsNotWritten) {
    // Four pictures of 4096 x 4096 fill the readers' memory budget for a list (256 MiB); one
    // more picture, however small, would make the list unreadable. One picture shared by all;
    // its pixels are never set, as the list is refused by the sizes before any is encoded.
    const QImage huge(4096, 4096, QImage::Format_RGB32);
    PictureList tooMuch;
    // Each of these comes to 4096 x 4096 x 4 bytes = 64 MiB, so four reach the 256 MiB exactly and
    // are still allowed. It takes the fifth to go over, which is why the message names picture 5.
    for (int i = 0; i < 4; ++i)
        tooMuch.Append(huge);
    tooMuch.Append(Numbered(4));

    const QString path = PathOf("voll.lst");
    WritePictureList(path, NumberedList(2));
    const QByteArray before = Contents(path);
    bool started = false;
    // The empty argument is the progress callback; the one after it reports the start of writing,
    // and the test uses it to see how far the call got.
    const auto [failure, message] =
        FailureOf([&] { WritePictureList(path, tooMuch, {}, [&] { started = true; }); });
    EXPECT_FALSE(started); // refused before the file was made
    // The refusal is a create error although nothing is wrong with the path: to the caller it is
    // one more reason why the list could not be written.
    EXPECT_EQ(failure, Failure::Create) << Name(failure);
    EXPECT_EQ(message, "Die Liste " + Native(path) +
                           " wird nicht geschrieben, denn sie ließe sich nicht wieder lesen: Die "
                           "Bilder bis Bild 5 brauchen zusammen mehr als 256 MiB Speicher.");
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("voll.lst")});
}

TEST_F(PicListFileTest, TargetThatCannotBeCreatedIsEFCreateErrorNamingTheFile) {
    Put("plain-file", QByteArray("x"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    struct Case {
        const char* name;
        QString path;
    };
    // Folder permissions would not stop a test run as root; these cases stop everybody.
    const Case cases[] = {
        {"folder does not exist", PathOf("missing/list.lst")},
        {"parent is a plain file", PathOf("plain-file/list.lst")},
        {"target is a folder", PathOf("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [failure, message] =
            FailureOf([&] { WritePictureList(c.path, NumberedList(2)); });
        EXPECT_EQ(failure, Failure::Create) << Name(failure);
        // Only the path and the opening words are looked for, so the rest of the message may
        // differ from case to case.
        EXPECT_NE(message.find(Native(c.path)), std::string::npos) << message;
        EXPECT_NE(message.find("Die Datei"), std::string::npos) << message;
    }
    // A failed write must not have put a file in the folder's place.
    EXPECT_TRUE(QFileInfo(PathOf("folder")).isDir());
}

// Through a symbolic link the list it leads to is replaced, and the link stays a link to the
// changed list; the temporary file is made beside that list, where its lock is (ListLock).
TEST_F(PicListFileTest, WritingThroughALinkReplacesTheListItLeadsToAndKeepsTheLink) {
    ASSERT_TRUE(QDir().mkpath(PathOf("Listen")));
    ASSERT_TRUE(QDir().mkpath(PathOf("andere")));
    // For a linked list, name and link are the same path. In the last case the link is the folder,
    // so the name written through is a path beyond it.
    struct Case {
        const char* what;
        QString name;    // written through
        QString link;    // the link made for it
        QString leadsTo; // what the link holds
        QString list;    // the file that must hold the list afterwards
        bool listExists;
    };
    const Case cases[] = {
        {"a link beside its list", PathOf("verweis.lst"), PathOf("verweis.lst"), "Listen/a.lst",
         PathOf("Listen/a.lst"), true},
        {"a link in another folder", PathOf("andere/b.lst"), PathOf("andere/b.lst"),
         "../Listen/b.lst", PathOf("Listen/b.lst"), true},
        {"a link to a list not made yet", PathOf("bald.lst"), PathOf("bald.lst"), "Listen/c.lst",
         PathOf("Listen/c.lst"), false},
        {"a list in a folder reached by a link", PathOf("ordner/d.lst"), PathOf("ordner"), "Listen",
         PathOf("Listen/d.lst"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the list is not to exist yet, the link is left dangling, and writing has to create
        // the file it points to.
        if (c.listExists)
            WritePictureList(c.list, NumberedList(1));
        // The link holds leadsTo as it stands, and a relative target counts from the folder of the
        // link: ../Listen/b.lst in andere leads to Listen/b.lst.
        ASSERT_EQ(::symlink(QFile::encodeName(c.leadsTo).constData(),
                            QFile::encodeName(c.link).constData()),
                  0);
        const QString before = QFile::symLinkTarget(c.link);
        WritePictureList(c.name, NumberedList(3));
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(QFile::symLinkTarget(c.link), before);
        // The old list had one picture and the new one has three, so the count alone tells whether
        // the list behind the link was replaced.
        EXPECT_EQ(Int32At(Contents(c.list), 0), 3);
        // No temporary file was left anywhere.
        for (const QString& folder : {dir_.path(), PathOf("Listen"), PathOf("andere")}) {
            // The cases share one tree, and lists and links of earlier rounds are still there, so
            // the endings are checked and not a fixed set of names. Hidden entries are included
            // because a left-over with a leading dot would otherwise go unseen.
            for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                EXPECT_TRUE(entry.endsWith(".lst")) << entry.toStdString();
        }
    }
}

// --- Reading ------------------------------------------------------------------------------------

TEST_F(PicListFileTest, FileThatCannotBeOpenedIsEFOpenErrorNamingTheFile) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // The folder is there but is no file. It must be refused on opening, like the missing list,
    // and not turn up later as a read error.
    for (const QString& path : {PathOf("missing.lst"), PathOf("folder")}) {
        SCOPED_TRACE(path.toStdString());
        PictureList target;
        const auto [failure, message] =
            FailureOf([&] { ReadPictureList(path, target, NoRecordLimit); });
        EXPECT_EQ(failure, Failure::Open) << Name(failure);
        EXPECT_NE(message.find(Native(path)), std::string::npos) << message;
        EXPECT_NE(message.find("geöffnet"), std::string::npos) << message;
        EXPECT_TRUE(target.IsEmpty());
    }
}

TEST_F(PicListFileTest, FileShorterThanTheCountIsEReadError) {
    for (const qsizetype length : {0, 1, 3}) {
        SCOPED_TRACE(length);
        const QString path = Put("short.lst", QByteArray(length, '\x01'));
        // The reader is made outside FailureOf: opening a file that is too short succeeds, and the
        // error comes only with ReadCount. An exception here would fail the test.
        PicListReader reader(path);
        const auto [failure, message] = FailureOf([&] { reader.ReadCount(NoRecordLimit); });
        EXPECT_EQ(failure, Failure::Read) << Name(failure);
        EXPECT_NE(message.find(Native(path)), std::string::npos) << message;
    }
}

TEST_F(PicListFileTest, CountIsClampedToTheLimitAndNeverNegative) {
    struct Case {
        qint32 count;
        int limit;
        int expected;
    };
    // A limit of 0 really means no records and is not the same as NoRecordLimit. Negative counts
    // become 0 with or without a limit, down to the smallest 32-bit number, which has no positive
    // counterpart.
    const Case cases[] = {
        {5, NoRecordLimit, 5},
        {5, 3, 3},
        {5, 5, 5},
        {5, 0, 0},
        {0, NoRecordLimit, 0},
        {-7, NoRecordLimit, 0},
        {-7, 100, 0},
        {std::numeric_limits<qint32>::min(), 100, 0},
        {std::numeric_limits<qint32>::max(), NoRecordLimit, std::numeric_limits<qint32>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", limit " << c.limit);
        // The file is nothing but the count. Even 2147483647 is returned as it stands, so
        // ReadCount does not compare it with the size of the file; records that are not there show
        // up only when they are read.
        PicListReader reader(Put("count.lst", Int32(c.count)));
        EXPECT_EQ(reader.ReadCount(c.limit), c.expected);
    }
}

TEST_F(PicListFileTest, LongFileGivesItsFirstHundredUnderALimitAndAllWithout) {
    const QString path = PathOf("long.lst");
    WritePictureList(path, NumberedList(150));

    PictureList limited;
    int lastCount = 0;
    ReadPictureList(path, limited, 100, [&](int, int count) { lastCount = count; });
    ASSERT_EQ(limited.Count(), 100);
    // The callback is given the limited count, 100, and not the 150 in the file, so a progress
    // display fed from it can reach its end.
    EXPECT_EQ(lastCount, 100);
    EXPECT_TRUE(LooksLike(limited[0], ColourOf(0)));
    EXPECT_TRUE(LooksLike(limited[99], ColourOf(99)));

    PictureList all;
    ReadPictureList(path, all, NoRecordLimit);
    ASSERT_EQ(all.Count(), 150);
    EXPECT_TRUE(LooksLike(all[149], ColourOf(149)));
}

TEST_F(PicListFileTest, BytesAfterTheCountedRecordsAreNeverRead) {
    // Both good records are joined into one piece here; the file is the same as with two separate
    // ones, as records simply follow one another.
    const QByteArray good = Record(JpegOf(0)) + Record(JpegOf(1));
    struct Case {
        const char* name;
        QByteArray file;
        int limit;
    };
    // Read as a record, the garbage would have the size -1 and be refused. The last file counts
    // its broken record, and there it is the limit of 2 that keeps the reader away from it.
    const Case cases[] = {
        {"trailing garbage", ListFile(2, {good, QByteArray("\xFF\xFF\xFF\xFFjunk")}),
         NoRecordLimit},
        {"trailing broken record", ListFile(2, {good, Record("not a JPEG")}), NoRecordLimit},
        {"broken third record beyond the limit", ListFile(3, {good, Int32(-1)}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureList target;
        ReadPictureList(Put("trailing.lst", c.file), target, c.limit);
        ASSERT_EQ(target.Count(), 2);
        EXPECT_TRUE(LooksLike(target[1], ColourOf(1)));
    }
}

TEST_F(PicListFileTest, ReaderGoesRecordByRecordAndFailsAtTheFirstMissingOne) {
    const QString path =
        Put("short-count.lst", ListFile(3, {Record(JpegOf(0)), Record(JpegOf(1))}));
    PicListReader reader(path);
    ASSERT_EQ(reader.ReadCount(NoRecordLimit), 3);
    EXPECT_TRUE(LooksLike(reader.ReadRecord(), ColourOf(0)));
    EXPECT_TRUE(LooksLike(reader.ReadRecord(), ColourOf(1)));
    // The file ends right behind the second record, so there is not even a size field left. The
    // wrong count did no harm to the two reads before this one.
    EXPECT_THROW(reader.ReadRecord(), EReadError);
}

} // namespace
