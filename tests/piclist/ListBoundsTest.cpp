// The bounds of reading a list: no record longer than any picture file, and decoding work counted
// by the records' entropy-coded bytes at the rate of their coding; real lists stay far inside.
#include "InChild.h"
#include "JpegFixtures.h"
#include "ListFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace list_fixtures;
using jpeg_fixtures::DenseData;
using jpeg_fixtures::Noise;

// What reading the whole list gives: the pictures read, then the failure's text if any.
std::string ReadAll(const QString& path) {
    PictureList pictures;
    std::string failure;
    try {
        ReadPictureList(path, pictures, NoRecordLimit);
    } catch (const EGeminoError& error) {
        failure = error.what();
    }
    return std::to_string(pictures.Count()) + " Bilder; " + failure;
}

class ListBoundsTest : public PicListFileTest {
protected:
    // A list of one picture, then a record claiming size bytes: the file is as long as the
    // record claims, but sparse, so it takes no room on the disk.
    QString WithClaimedRecord(const QString& name, qint64 size) const {
        const QString path = Put(name, ListFile(2, {Record(JpegOf(0)), Int32(qint32(size))}));
        QFile file(path);
        EXPECT_TRUE(file.resize(file.size() + size));
        return path;
    }

    // The records of a list as ListBudget's reader cuts it: the number read before the refusal.
    int RecordsRead(const std::vector<QByteArray>& jpegs) {
        std::vector<QByteArray> records;
        for (const QByteArray& jpeg : jpegs)
            records.push_back(Record(jpeg));
        PicListReader reader(Put("budget.lst", ListFile(qint32(records.size()), records)));
        const int count = reader.ReadCount(NoRecordLimit);
        int read = 0;
        try {
            for (; read < count; ++read)
                reader.ReadRecordBytes();
        } catch (const EReadError& error) {
            EXPECT_NE(std::string(error.what()).find("brauchen zusammen zu lange zum Dekodieren"),
                      std::string::npos)
                << error.what();
        }
        return read;
    }
};

TEST_F(ListBoundsTest, ARecordTooLongToReadDamagesTheListThereWithoutBeingAllocated) {
    // The reading runs with 64 MiB of room: a record's bytes allocated whole would not fit.
    constexpr std::uint64_t Room = std::uint64_t{64} << 20;
    struct Case {
        const char* what;
        qint64 size;
        std::string reason;
    };
    const Case cases[] = {
        {"a length of 2 GiB", 0x7fffffff, "Bild 2 ist mit 2147483647 Bytes größer als 256 MiB."},
        {"one byte more than a picture file", MaxRecordBytes + 1,
         "Bild 2 ist mit 268435457 Bytes größer als 256 MiB."},
        // As long as a picture file may be, but its bytes alone take longer than a list may.
        {"as long as a picture file", MaxRecordBytes,
         "Die Bilder bis Bild 2 brauchen zusammen zu lange zum Dekodieren."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WithClaimedRecord(QStringLiteral("gross.lst"), c.size);
        EXPECT_EQ(InChild([&] { return ReadAll(path); }, Room),
                  "1 Bilder; Lesefehler in " + Native(path) + ": " + c.reason);
    }
}

TEST_F(ListBoundsTest, MemoryThatRunsOutForARecordIsSaidInGermanNamingTheList) {
    if (!AddressSpaceBounded)
        GTEST_SKIP() << "an AddressSanitizer build does not bound the address space";
    // 100 MB pass the list's bounds, but not 64 MiB of room.
    const QString path = WithClaimedRecord(QStringLiteral("knapp.lst"), 100'000'000);
    EXPECT_EQ(InChild([&] { return ReadAll(path); }, std::uint64_t{64} << 20),
              "1 Bilder; Die Liste " + Native(path) +
                  " kann nicht gelesen werden: Für Bild 2 reicht der Speicher nicht.");
}

TEST_F(ListBoundsTest, RecordsCostTheirEntropyCodedBytesAtTheRateOfTheirCoding) {
    // The same noise coded three ways: about as many bytes, but arithmetic decoding takes many
    // times longer per byte than Huffman decoding, progressive Huffman some times longer.
    const QImage noise = Noise(512, 512);
    const QByteArray huffman = EncodeJpeg(noise, DenseData(false));
    const QByteArray progressive = EncodeJpeg(noise, DenseData(false, true));
    const QByteArray arithmetic = EncodeJpeg(noise, DenseData(true));
    ASSERT_GT(arithmetic.size(), huffman.size() / 2);
    EXPECT_GT(RecordWorkOf(arithmetic), 10 * RecordWorkOf(huffman));
    EXPECT_GT(RecordWorkOf(progressive), 2 * RecordWorkOf(huffman));

    struct Case {
        const char* what;
        QByteArray record;
    };
    for (const Case& c : {Case{"arithmetic", arithmetic}, Case{"progressive", progressive},
                          Case{"Huffman", huffman}}) {
        SCOPED_TRACE(c.what);
        const int fit = int(MaxListDecodeWork / RecordWorkOf(c.record));
        ASSERT_GE(fit, 1);
        // A list of one record more than fits is cut after the last that fits.
        if (fit < 200)
            EXPECT_EQ(RecordsRead(std::vector<QByteArray>(size_t(fit + 1), c.record)), fit);
        else
            EXPECT_EQ(RecordsRead(std::vector<QByteArray>(20, c.record)), 20);
    }
}

TEST_F(ListBoundsTest, AHundredRealListPicturesStayFarInsideTheBudgets) {
    PictureList photos;
    for (int i = 0; i < 100; ++i)
        photos.Append(PhotoOf(i, 200, 150));
    const QString path = PathOf(QStringLiteral("fotos.lst"));
    WritePictureList(path, photos);

    PicListReader reader(path);
    const int count = reader.ReadCount(NoRecordLimit);
    ASSERT_EQ(count, 100);
    std::uint64_t work = 0;
    for (int number = 1; number <= count; ++number)
        work += RecordWorkOf(reader.ReadRecordBytes());
    // Not a fiftieth of the work a list may take, and 12 MB of its 256 MiB of pictures.
    EXPECT_LT(work, MaxListDecodeWork / 50) << work;
    PictureList read;
    ReadPictureList(path, read, NoRecordLimit);
    EXPECT_EQ(read.Count(), 100);
}

} // namespace
