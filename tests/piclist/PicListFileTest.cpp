// The picture list file: its bytes, round trips, record limits and how damaged files fail.
#include "PicListFile.h"
#include "Errors.h"
#include "JpegCodec.h"
#include "PictureList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A picture of one colour, told apart from its neighbours in a list by its hue.
QColor ColourOf(int index) {
    return QColor::fromHsv(index * 47 % 360, 220, 60 + index * 13 % 180);
}

QImage Solid(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage Numbered(int index, int width = 8, int height = 8) {
    return Solid(width, height, ColourOf(index));
}

PictureList NumberedList(int count) {
    PictureList list;
    for (int i = 0; i < count; ++i)
        list.Append(Numbered(i));
    return list;
}

int ChannelDiff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Solid colours come back from JPEG within a few steps.
bool LooksLike(const QImage& picture, QColor colour) {
    return ChannelDiff(picture.pixel(picture.width() / 2, picture.height() / 2), colour.rgb()) <= 6;
}

QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

qint32 Int32At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

QByteArray Record(const QByteArray& jpeg) {
    return Int32(static_cast<qint32>(jpeg.size())) + jpeg;
}

QByteArray ListFile(qint32 count, const std::vector<QByteArray>& records) {
    QByteArray bytes = Int32(count);
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

QByteArray JpegOf(int index) {
    return EncodeJpeg(Numbered(index));
}

// Where each record starts, read from the size fields of a list file.
std::vector<qsizetype> RecordOffsets(const QByteArray& file) {
    std::vector<qsizetype> offsets;
    qsizetype at = 4;
    for (qint32 i = 0; i < Int32At(file, 0); ++i) {
        offsets.push_back(at);
        at += 4 + Int32At(file, at);
    }
    return offsets;
}

enum class Failure { None, Open, Create, Read, Jpeg, OtherKind };

const char* Name(Failure failure) {
    switch (failure) {
    case Failure::None:
        return "none";
    case Failure::Open:
        return "EFOpenError";
    case Failure::Create:
        return "EFCreateError";
    case Failure::Read:
        return "EReadError";
    case Failure::Jpeg:
        return "EJPEG";
    case Failure::OtherKind:
        return "another kind";
    }
    return "?";
}

// Runs a step and tells which kind of failure ended it, with its message.
std::pair<Failure, std::string> FailureOf(const std::function<void()>& step) {
    try {
        step();
        return {Failure::None, {}};
    } catch (const EFOpenError& error) {
        return {Failure::Open, error.what()};
    } catch (const EFCreateError& error) {
        return {Failure::Create, error.what()};
    } catch (const EReadError& error) {
        return {Failure::Read, error.what()};
    } catch (const EJPEG& error) {
        return {Failure::Jpeg, error.what()};
    } catch (...) {
        return {Failure::OtherKind, {}};
    }
}

class PicListFileTest : public testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    QString Put(const QString& name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QByteArray Contents(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    std::string Native(const QString& path) const {
        return QDir::toNativeSeparators(path).toStdString();
    }

    QTemporaryDir dir_;
};

// --- Writing ------------------------------------------------------------------------------------

TEST_F(PicListFileTest, EmptyListIsFourZeroBytesAndReadsAsNoPictures) {
    const QString path = PathOf("empty.lst");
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
    const qint32 size = Int32At(file, 4);
    EXPECT_EQ(Int32At(file, 0), 1);
    EXPECT_EQ(file.size(), 8 + size);
    EXPECT_EQ(file.mid(8), EncodeJpeg(list[0]));
    EXPECT_TRUE(file.mid(8).startsWith(QByteArray("\xFF\xD8", 2)));
    EXPECT_TRUE(file.endsWith(QByteArray("\xFF\xD9", 2)));
}

TEST_F(PicListFileTest, RoundTripKeepsCountOrderSizesAndColours) {
    const QString path = PathOf("round.lst");
    const std::vector<QSize> sizes = {{200, 150}, {17, 23}, {150, 200}, {64, 8}};
    PictureList list;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i)
        list.Append(Numbered(i, sizes[i].width(), sizes[i].height()));

    std::vector<int> written;
    WritePictureList(path, list, [&](int number) { written.push_back(number); });
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4}));

    const QByteArray file = Contents(path);
    qsizetype expectedSize = 4;
    for (const QImage& picture : list)
        expectedSize += 4 + EncodeJpeg(picture).size();
    EXPECT_EQ(file.size(), expectedSize);

    std::vector<std::pair<int, int>> read;
    PictureList back;
    ReadPictureList(path, back, NoRecordLimit,
                    [&](int number, int count) { read.emplace_back(number, count); });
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
    EXPECT_EQ(file.size(), 4 + 12 + Int32At(file, offsets[0]) + Int32At(file, offsets[2]));

    PictureList back;
    const auto [failure, message] = FailureOf([&] { ReadPictureList(path, back, NoRecordLimit); });
    EXPECT_EQ(failure, Failure::Jpeg) << Name(failure);
    EXPECT_EQ(back.Count(), 1);
}

TEST_F(PicListFileTest, FailurePartWayLeavesTheOldFileAsItWas) {
    struct Interrupted {};
    PictureList unencodable = NumberedList(3);
    unencodable[1] = Solid(65501, 1, Qt::red); // wider than a JPEG can be
    struct Case {
        const char* name;
        PictureList list;
        WriteProgress progress;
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
        EXPECT_NE(message.find(Native(c.path)), std::string::npos) << message;
        EXPECT_NE(message.find("Die Datei"), std::string::npos) << message;
    }
    EXPECT_TRUE(QFileInfo(PathOf("folder")).isDir());
}

// --- Reading ------------------------------------------------------------------------------------

TEST_F(PicListFileTest, FileThatCannotBeOpenedIsEFOpenErrorNamingTheFile) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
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
    EXPECT_EQ(lastCount, 100);
    EXPECT_TRUE(LooksLike(limited[0], ColourOf(0)));
    EXPECT_TRUE(LooksLike(limited[99], ColourOf(99)));

    PictureList all;
    ReadPictureList(path, all, NoRecordLimit);
    ASSERT_EQ(all.Count(), 150);
    EXPECT_TRUE(LooksLike(all[149], ColourOf(149)));
}

TEST_F(PicListFileTest, BytesAfterTheCountedRecordsAreNeverRead) {
    const QByteArray good = Record(JpegOf(0)) + Record(JpegOf(1));
    struct Case {
        const char* name;
        QByteArray file;
        int limit;
    };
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

TEST_F(PicListFileTest, FileCutInTheThirdRecordGivesTwoPicturesAndEReadError) {
    const QString whole = PathOf("whole.lst");
    WritePictureList(whole, NumberedList(4));
    const QByteArray file = Contents(whole);
    const qsizetype third = RecordOffsets(file)[2];
    const qint32 thirdSize = Int32At(file, third);
    struct Case {
        const char* name;
        qsizetype length;
    };
    const Case cases[] = {
        {"before its size field", third},
        {"in its size field", third + 2},
        {"in its JPEG bytes", third + 4 + thirdSize / 2},
        {"one byte before its end", third + 4 + thirdSize - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put("cut.lst", file.left(c.length));
        PictureList target;
        const auto [failure, message] =
            FailureOf([&] { ReadPictureList(path, target, NoRecordLimit); });
        EXPECT_EQ(failure, Failure::Read) << Name(failure);
        EXPECT_NE(message.find(Native(path)), std::string::npos) << message;
        ASSERT_EQ(target.Count(), 2);
        EXPECT_TRUE(LooksLike(target[0], ColourOf(0)));
        EXPECT_TRUE(LooksLike(target[1], ColourOf(1)));
    }
}

TEST_F(PicListFileTest, DamagedRecordsFailByKindAndKeepTheEarlierPictures) {
    QByteArray huge = EncodeJpeg(Numbered(0, 40, 40), JpegEncodeOptions{.progressive = true});
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(frame, 0);
    for (const int at : {5, 7}) { // height, then width: 60000 = 0xEA60
        huge[frame + at] = '\xEA';
        huge[frame + at + 1] = '\x60';
    }
    const QByteArray first = Record(JpegOf(0));
    struct Case {
        const char* name;
        QByteArray second;
        Failure expected;
    };
    const Case cases[] = {
        {"negative size", Int32(-5) + JpegOf(1), Failure::Read},
        {"size past the end of the file", Int32(std::numeric_limits<qint32>::max()) + JpegOf(1),
         Failure::Read},
        {"size one byte past the end", Int32(static_cast<qint32>(JpegOf(1).size() + 1)) + JpegOf(1),
         Failure::Read},
        {"size zero", Int32(0), Failure::Jpeg},
        {"not a JPEG", Record("GIF89a, as it happens"), Failure::Jpeg},
        {"JPEG claiming 60000 x 60000", Record(huge), Failure::Jpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put("damaged.lst", ListFile(3, {first, c.second}));
        PictureList target;
        const auto [failure, message] =
            FailureOf([&] { ReadPictureList(path, target, NoRecordLimit); });
        EXPECT_EQ(failure, c.expected) << Name(failure);
        EXPECT_NE(message.find(Native(path)), std::string::npos) << message;
        ASSERT_EQ(target.Count(), 1);
        EXPECT_TRUE(LooksLike(target[0], ColourOf(0)));
    }
}

TEST_F(PicListFileTest, RecordsOfOtherJpegKindsAreRead) {
    const QImage picture = Numbered(4, 48, 36);
    JpegEncodeOptions progressive;
    progressive.progressive = true;
    JpegEncodeOptions greyscale;
    greyscale.colours = JpegEncodeOptions::Colours::Greyscale;
    JpegEncodeOptions cmyk;
    cmyk.colours = JpegEncodeOptions::Colours::AdobeCmyk;
    const QByteArray jpeg = EncodeJpeg(picture);

    const QString path =
        Put("kinds.lst",
            ListFile(4, {Record(EncodeJpeg(picture, progressive)),
                         Record(EncodeJpeg(picture, greyscale)), Record(EncodeJpeg(picture, cmyk)),
                         // Cut inside its scan data: decodes with a warning.
                         Record(jpeg.left(jpeg.size() - 20))}));
    PictureList target;
    ReadPictureList(path, target, NoRecordLimit);
    ASSERT_EQ(target.Count(), 4);
    for (const QImage& read : target)
        EXPECT_EQ(read.size(), picture.size());
    EXPECT_TRUE(LooksLike(target[0], ColourOf(4)));
    const QRgb grey = target[1].pixel(24, 18);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    // The greyscale file was made from Qt's greyscale version of the picture.
    const QImage greyPicture = picture.convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LE(ChannelDiff(grey, greyPicture.pixel(24, 18)), 6);
    EXPECT_TRUE(LooksLike(target[2], ColourOf(4)));
    EXPECT_TRUE(LooksLike(target[3].copy(0, 0, 48, 8), ColourOf(4)));
}

TEST_F(PicListFileTest, ReaderGoesRecordByRecordAndFailsAtTheFirstMissingOne) {
    const QString path =
        Put("short-count.lst", ListFile(3, {Record(JpegOf(0)), Record(JpegOf(1))}));
    PicListReader reader(path);
    ASSERT_EQ(reader.ReadCount(NoRecordLimit), 3);
    EXPECT_TRUE(LooksLike(reader.ReadRecord(), ColourOf(0)));
    EXPECT_TRUE(LooksLike(reader.ReadRecord(), ColourOf(1)));
    EXPECT_THROW(reader.ReadRecord(), EReadError);
}

} // namespace
