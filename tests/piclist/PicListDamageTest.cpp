// Damaged list files: which check refuses them, the pictures kept, and one budget per list.
#include "JpegFixtures.h"
#include "ListFixtures.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace list_fixtures;
using jpeg_fixtures::ManyEmptyScans;

// Feeds cut, corrupted and oversized lists to the reading code and pins down which record stops
// it, with which exception and message. The tests of single faults go through ReadPictureList and
// check that the pictures before the bad record stay in the target. Others drive a PicListReader
// by hand, ReadCount first and then one record after another. The two budget tests share
// ExpectRefusedAt, which takes the raw bytes of the records, so that large claimed sizes and long
// scans can be tried without decoding them.
class PicListDamageTest : public PicListFileTest {
protected:
    // A list of these JPEGs read record by record, twice (a fresh reader has the whole budget
    // again): record `refused` (0 for none) is refused for the list's budget, with `reason`.
    void ExpectRefusedAt(const std::vector<QByteArray>& jpegs, int refused, const char* reason) {
        std::vector<QByteArray> records;
        for (const QByteArray& jpeg : jpegs)
            records.push_back(Record(jpeg));
        const int count = static_cast<int>(records.size());
        const QString path = Put("budget.lst", ListFile(count, records));
        for (int round = 0; round < 2; ++round) {
            PicListReader reader(path);
            ASSERT_EQ(reader.ReadCount(NoRecordLimit), count);
            // The number is declared outside the try block because it must outlive the exception.
            // It goes up only after a record came back intact, so at a throw it names the refused
            // record. With three records and none refused the loop ends at 4, which is the count +
            // 1 expected below.
            int number = 1;
            std::string message;
            try {
                for (; number <= count; ++number)
                    ASSERT_EQ(reader.ReadRecordBytes(), jpegs[size_t(number - 1)]);
            } catch (const EReadError& error) {
                // Only EReadError is caught: a list over its budget counts as a read error, and
                // another exception type would fail the test instead of passing as a refusal.
                message = error.what();
            }
            EXPECT_EQ(number, refused == 0 ? count + 1 : refused);
            if (refused != 0) {
                EXPECT_EQ(message, QStringLiteral("Lesefehler in %1: Die Bilder bis Bild %2 %3")
                                       .arg(QString::fromStdString(Native(path)))
                                       .arg(refused)
                                       .arg(QString::fromUtf8(reason))
                                       .toStdString());
            }
        }
    }
};

TEST_F(PicListDamageTest, FileCutInTheThirdRecordGivesTwoPicturesAndEReadError) {
    const QString whole = PathOf("whole.lst");
    WritePictureList(whole, NumberedList(4));
    const QByteArray file = Contents(whole);
    // The offset is that of the record's size field, so the JPEG bytes start four bytes later. The
    // cut lengths below are all built from this: third + 2 leaves half a size field, third + 4 + n
    // leaves a whole one and n bytes of JPEG.
    const qsizetype third = RecordOffsets(file)[2];
    const qint32 thirdSize = Int32At(file, third);
    // The rest is counted from behind the size field. Had the third JPEG 1000 bytes, the cut in
    // its middle would report 1000 against 500, and the cut one byte before its end 1000 against
    // 999.
    const auto longerThanTheRest = [thirdSize](qsizetype rest) {
        return QStringLiteral("Bild 3 ist mit %1 Bytes länger als der Rest der Datei (%2 Bytes).")
            .arg(thirdSize)
            .arg(rest)
            .toStdString();
    };
    struct Case {
        const char* name;
        qsizetype length;
        std::string check; // the end of the message: which check refused the file
    };
    const Case cases[] = {
        {"before its size field", third, "Die Datei endet vor der Länge von Bild 3."},
        {"in its size field", third + 2, "Die Datei endet vor der Länge von Bild 3."},
        {"in its JPEG bytes", third + 4 + thirdSize / 2, longerThanTheRest(thirdSize / 2)},
        {"one byte before its end", third + 4 + thirdSize - 1, longerThanTheRest(thirdSize - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put("cut.lst", file.left(c.length));
        // The target is filled while reading and not rolled back on failure, which is why its two
        // pictures can be checked after the exception.
        PictureList target;
        const auto [failure, message] =
            FailureOf([&] { ReadPictureList(path, target, NoRecordLimit); });
        EXPECT_EQ(failure, Failure::Read) << Name(failure);
        EXPECT_EQ(message, "Lesefehler in " + Native(path) + ": " + c.check);
        ASSERT_EQ(target.Count(), 2);
        EXPECT_TRUE(LooksLike(target[0], ColourOf(0)));
        EXPECT_TRUE(LooksLike(target[1], ColourOf(1)));
    }
}

TEST_F(PicListDamageTest, DamagedRecordsFailByKindAndKeepTheEarlierPictures) {
    QByteArray huge = EncodeJpeg(Numbered(0, 40, 40), JpegEncodeOptions{.progressive = true});
    // FF C2 marks the frame header of a progressive JPEG. Behind the marker come two bytes of
    // length and one of precision, so the height lies at offset 5 and the width at 7, both with
    // the high byte first.
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(frame, 0);
    for (const int at : {5, 7}) { // height, then width: 60000 = 0xEA60
        huge[frame + at] = '\xEA';
        huge[frame + at + 1] = '\x60';
    }
    const QByteArray first = Record(JpegOf(0));
    // The second record is the last thing in the file, so this is the largest size it may state.
    // The case with rest + 1 tests that limit from just above.
    const qsizetype rest = JpegOf(1).size(); // what follows the second size field
    const auto text = [](const QString& format) { return format.toStdString(); };
    struct Case {
        const char* name;
        QByteArray second;
        Failure expected;
        std::string check; // the end of the message: which check refused the record
    };
    // Sizes that are negative or run past the file are caught before any JPEG data is looked at
    // and give a read error. A size of zero fits into the file, so it passes those checks and
    // fails only as empty JPEG data, like the other contents that cannot be decoded.
    const Case cases[] = {
        {"negative size", Int32(-5) + JpegOf(1), Failure::Read,
         "Bild 2 hat die ungültige Länge -5."},
        {"size past the end of the file", Int32(std::numeric_limits<qint32>::max()) + JpegOf(1),
         Failure::Read,
         text(QStringLiteral("Bild 2 ist mit 2147483647 Bytes länger als der Rest der Datei "
                             "(%1 Bytes).")
                  .arg(rest))},
        {"size one byte past the end", Int32(static_cast<qint32>(rest + 1)) + JpegOf(1),
         Failure::Read,
         text(QStringLiteral("Bild 2 ist mit %1 Bytes länger als der Rest der Datei (%2 Bytes).")
                  .arg(rest + 1)
                  .arg(rest))},
        {"size zero", Int32(0), Failure::Jpeg, "Die JPEG-Daten sind leer."},
        {"not a JPEG", Record("GIF89a, as it happens"), Failure::Jpeg,
         "Die JPEG-Daten können nicht gelesen werden (keine JPEG-Daten)."},
        {"JPEG claiming 60000 x 60000", Record(huge), Failure::Jpeg,
         "Das JPEG-Bild ist mit 60000 × 60000 Pixeln zu groß."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count says three though only two records follow. The failure must therefore come
        // from record 2 itself, before the absence of a third can matter.
        const QString path = Put("damaged.lst", ListFile(3, {first, c.second}));
        PictureList target;
        const auto [failure, message] =
            FailureOf([&] { ReadPictureList(path, target, NoRecordLimit); });
        EXPECT_EQ(failure, c.expected) << Name(failure);
        // The two kinds of failure are worded differently: a read error names the file and leaves
        // the picture number to the check's own text, while a JPEG error puts the number in front,
        // since the decoder's text does not have it.
        const std::string prefix = c.expected == Failure::Read
                                       ? "Lesefehler in " + Native(path) + ": "
                                       : "Bild 2 in " + Native(path) + ": ";
        EXPECT_EQ(message, prefix + c.check);
        ASSERT_EQ(target.Count(), 1);
        EXPECT_TRUE(LooksLike(target[0], ColourOf(0)));
    }
}

TEST_F(PicListDamageTest, RecordsOfOtherJpegKindsAreRead) {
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
    // A pixel from the middle of the 48 x 36 picture. Equal red, green and blue show that no
    // colour was brought in on the way; the comparison after it allows a difference of 6 because
    // JPEG is lossy.
    const QRgb grey = target[1].pixel(24, 18);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    // The greyscale file was made from Qt's greyscale version of the picture.
    const QImage greyPicture = picture.convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LE(ChannelDiff(grey, greyPicture.pixel(24, 18)), 6);
    EXPECT_TRUE(LooksLike(target[2], ColourOf(4)));
    // The rows of a baseline JPEG are stored from the top down, so losing the last 20 bytes harms
    // the bottom of the picture. Only the top 8 rows are compared for that reason, while the size
    // must still be the full one.
    EXPECT_TRUE(LooksLike(target[3].copy(0, 0, 48, 8), ColourOf(4)));
}

// The same JPEG data, but its frame header claims another size.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
    // FF C0 is the frame header of a baseline JPEG, so the data passed in must be of that kind; a
    // progressive one has FF C2 instead. The array is taken by value, which leaves the caller's
    // JPEG as it was.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // Sizes in a JPEG have the high byte first: 12000 is 0x2EE0 and is stored as 2E E0.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

TEST_F(PicListDamageTest, ReaderOverMemoryReadsAsTheFileReaderAndNamesItsName) {
    // The third record is a bare size field of -2, enough to be refused as soon as its size is
    // read.
    const QByteArray file = ListFile(3, {Record(JpegOf(0)), Record(JpegOf(1)), Int32(-2)});
    // The buffer is declared before the reader that reads from it, so it is destroyed after it.
    QBuffer buffer;
    buffer.setData(file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    PicListReader reader(buffer, QStringLiteral("im Speicher.lst"));
    ASSERT_EQ(reader.ReadCount(NoRecordLimit), 3);
    EXPECT_TRUE(LooksLike(reader.ReadRecord(), ColourOf(0)));
    // ReadRecord and ReadRecordBytes move through the same list: after one decoded record this
    // call gives the second, and the failure that follows is reported for picture 3.
    EXPECT_EQ(reader.ReadRecordBytes(), JpegOf(1));
    const auto [failure, message] = FailureOf([&] { reader.ReadRecord(); });
    EXPECT_EQ(failure, Failure::Read) << Name(failure);
    EXPECT_EQ(message, "Lesefehler in im Speicher.lst: Bild 3 hat die ungültige Länge -2.");
}

TEST_F(PicListDamageTest, PicturesOfAListShareOneDecodedSizeBudget) {
    // Each record is a 16 x 16 JPEG whose header claims a large picture; the budget counts
    // what decoding would allocate, so reading the bytes is enough to see it.
    const QByteArray small = EncodeJpeg(Numbered(0, 16, 16));
    const QByteArray quarter = WithClaimedSize(small, 4096, 4096);    // 64 MiB decoded
    const QByteArray half = WithClaimedSize(small, 8192, 4096);       // 128 MiB
    // At four bytes a pixel this would be 1 GiB, four times the budget of the whole list. Were it
    // counted, the last case would stop at record 1 instead of reading all five.
    const QByteArray tooLarge = WithClaimedSize(small, 16384, 16384); // the decoder's to refuse
    struct Case {
        const char* name;
        std::vector<QByteArray> records;
        int refused; // the number of the record refused, 0 for none
    };
    // The budget may be used up to the last byte: four pictures of 64 MiB make 256 MiB and pass,
    // the fifth is refused. After two halves even a 16 x 16 picture is too much, while after three
    // quarters there is room for it. 12000 x 8000 needs about 366 MiB and is refused on its own
    // account.
    const Case cases[] = {
        {"eight 4096 x 4096", std::vector<QByteArray>(8, quarter), 5},
        {"one picture larger than the list's budget",
         {small, WithClaimedSize(small, 12000, 8000)},
         2},
        {"two halves fill it exactly", {half, half}, 0},
        {"anything after the whole budget", {half, half, small}, 3},
        {"small pictures after three quarters", {quarter, quarter, quarter, small, small}, 0},
        {"a picture no decode takes is not counted",
         {tooLarge, quarter, quarter, quarter, quarter},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefusedAt(c.records, c.refused, "brauchen zusammen mehr als 256 MiB Speicher.");
    }
}

TEST_F(PicListDamageTest, DecodingWorkOfAListHasOneBudgetCountedRecordByRecord) {
    // The hostile list's records: 2001 scans over 1024 x 1024 without data, 22 kB each, every
    // one within what one picture may take, 256 of them a minute of decoding.
    const QByteArray empty = ManyEmptyScans(2001, 1024, 1024);
    ASSERT_LE(ScanWorkOf(empty), MaxJpegScanWork);
    // More than half of what one picture may take, so that a JPEG with twice as many scans, as
    // made further down, is over the limit for a single picture.
    ASSERT_GT(ScanWorkOf(empty), MaxJpegScanWork / 2);
    const QByteArray tiny = JpegOf(1);
    const std::uint64_t emptyWork = RecordWorkOf(empty);
    const std::uint64_t tinyWork = RecordWorkOf(tiny);
    // Both divisions round down, giving the records that still fit. With made-up numbers, a budget
    // of 100, 30 for an empty-scan record and 4 for a tiny one: three take 90, two tiny ones bring
    // it to 98, and the next, record 3 + 2 + 1 = 6, is refused.
    const int emptyFit = static_cast<int>(MaxListDecodeWork / emptyWork);
    const int tinyFit = static_cast<int>((MaxListDecodeWork - emptyFit * emptyWork) / tinyWork);
    // The last case uses emptyFit - 1 of these records and would have none of them if only one
    // fitted.
    ASSERT_GE(emptyFit, 2);

    const auto times = [](int count, const QByteArray& jpeg) {
        return std::vector<QByteArray>(size_t(count), jpeg);
    };
    const auto joined = [](std::vector<QByteArray> a, const std::vector<QByteArray>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<QByteArray> listPictures;
    for (int i = 0; i < 100; ++i)
        listPictures.push_back(EncodeJpeg(Numbered(i, 200, 150)));
    // Real lists stay far below: not a hundredth of the budget.
    EXPECT_LT(100 * RecordWorkOf(listPictures[0]), MaxListDecodeWork / 100);
    // An undecodable record costs its set-up and its bytes, far less than a decodable one.
    const QByteArray tooManyScans = ManyEmptyScans(2 * 2001, 1024, 1024);
    // This bound makes the last case work: the undecodable record costs less than the one
    // empty-scan record left out for it, so the whole list stays within the budget.
    ASSERT_LT(RecordSetupWork + std::uint64_t(tooManyScans.size()) * HuffmanByteWork, emptyWork);
    struct Case {
        const char* name;
        std::vector<QByteArray> records;
        int refused; // the number of the record refused, 0 for none
    };
    // The second case holds five tiny records more than fit, so the refusal falls inside the list
    // and not at its end.
    const Case cases[] = {
        {"the hostile list of 256", times(256, empty), emptyFit + 1},
        {"tiny records after them, each charged its set-up",
         joined(times(emptyFit, empty), times(tinyFit + 5, tiny)), emptyFit + tinyFit + 1},
        {"100 list pictures", listPictures, 0},
        {"a record too large for any decode is charged its set-up and its bytes only",
         joined({tooManyScans}, times(emptyFit - 1, empty)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefusedAt(c.records, c.refused, "brauchen zusammen zu lange zum Dekodieren.");
    }
}

} // namespace
