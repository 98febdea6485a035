// The JPEG header: scaled sizes, the EXIF orientation, the coding and libjpeg's whole-picture
// buffers, the scans a file holds and the work they and their data may take.
#include "JpegFixtures.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "platform/JpegMarkers.h"

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using namespace jpeg_fixtures;

TEST(DecodeJpegTest, EighthsGiveLibjpegsRoundedUpSizesAndTheColours) {
    const QImage picture = Gradient(1001, 751);
    const QByteArray jpeg = EncodeJpeg(picture);
    const QSize expected[] = {{126, 94},  {251, 188}, {376, 282}, {501, 376},
                              {626, 470}, {751, 564}, {876, 658}, {1001, 751}};
    for (int eighths = 1; eighths <= 8; ++eighths) {
        SCOPED_TRACE(testing::Message() << eighths << "/8");
        const QImage decoded =
            DecodeJpegEighths(jpeg.constData(), std::size_t(jpeg.size()), eighths);
        EXPECT_EQ(decoded.size(), expected[eighths - 1]);
        EXPECT_EQ(JpegScaledSize(picture.size(), eighths), expected[eighths - 1]);
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        const QImage reference =
            picture.scaled(decoded.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(Compare(decoded, reference).mean, 3.0);
    }
    for (const int eighths : {0, 9, -4}) {
        EXPECT_THROW(DecodeJpegEighths(jpeg.constData(), std::size_t(jpeg.size()), eighths),
                     std::invalid_argument);
        EXPECT_THROW(JpegScaledSize(picture.size(), eighths), std::invalid_argument);
    }
}

TEST(ReadJpegHeaderTest, SizeAndExifOrientation) {
    const QByteArray jpeg = EncodeJpeg(Gradient(37, 21));
    const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41);
    struct Case {
        const char* name;
        QByteArray bytes;
        int orientation;
    };
    const Case cases[] = {
        {"no EXIF", jpeg, 1},
        {"little-endian 6", WithApp1(jpeg, ExifBody(6, false)), 6},
        {"big-endian 8", WithApp1(jpeg, ExifBody(8, true)), 8},
        {"XMP before EXIF", WithApp1(WithApp1(jpeg, ExifBody(3, true)), xmp), 3},
        {"value 9", WithApp1(jpeg, ExifBody(9, false)), 1},
        {"value 0", WithApp1(jpeg, ExifBody(0, true)), 1},
        {"not a SHORT", WithApp1(jpeg, ExifBody(6, false, 8, 4)), 1},
        {"directory past the end", WithApp1(jpeg, ExifBody(6, true, 4000)), 1},
        {"directory near 4 GB", WithApp1(jpeg, ExifBody(6, false, 0xFFFFFFF8u)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegHeader header = ReadJpegHeader(c.bytes.constData(), std::size_t(c.bytes.size()));
        EXPECT_EQ(header.width, 37);
        EXPECT_EQ(header.height, 21);
        EXPECT_EQ(header.orientation, c.orientation);
    }
    EXPECT_THROW(ReadJpegHeader("not a JPEG", 10), EJPEG);
    EXPECT_THROW(ReadJpegHeader(nullptr, 0), EJPEG);
}

TEST(ReadJpegHeaderTest, CodingComponentsAndTheBuffersOfAFileOfSeveralScans) {
    const QImage noise = Noise(64, 64);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool progressive;
        bool arithmetic;
        std::uint64_t bufferBytes;
        int components = 3;
    };
    // Coefficients of 64 x 2 bytes per block, each component's blocks rounded up to whole
    // sampling units: 300 x 200 at 4:2:0 is 38 x 26 luma and twice 19 x 13 chroma blocks.
    const Case cases[] = {
        {"baseline", EncodeJpeg(Gradient(300, 200)), false, false, 0},
        {"progressive 4:2:0", EncodeJpeg(Gradient(300, 200), Progressive()), true, false,
         (38 * 26 + 2 * 19 * 13) * 128},
        {"progressive 4:4:4", EncodeJpeg(noise, DenseData(false, true)), true, false,
         3 * 8 * 8 * 128},
        {"arithmetic", EncodeJpeg(noise, DenseData(true)), false, true, 0},
        {"arithmetic progressive", EncodeJpeg(noise, DenseData(true, true)), true, true,
         3 * 8 * 8 * 128},
        {"progressive grey", EncodeJpeg(Gradient(16, 16), Greyscale(true)), true, false,
         2 * 2 * 128, 1},
        {"grey", EncodeJpeg(Gradient(16, 16), Greyscale()), false, false, 0, 1},
        {"Adobe CMYK", EncodeJpeg(Gradient(16, 16), AdobeCmyk()), false, false, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegHeader header = ReadJpegHeader(c.bytes.constData(), std::size_t(c.bytes.size()));
        EXPECT_EQ(header.progressive, c.progressive);
        EXPECT_EQ(header.arithmetic, c.arithmetic);
        EXPECT_EQ(header.bufferBytes, c.bufferBytes);
        EXPECT_EQ(header.components, c.components);
    }
}

TEST(ExifOrientationTest, CutBodiesReadNothingPastTheirEnd) {
    // Each cut is copied into a block of exactly its size, so the sanitizer build catches any
    // read beyond it. The value ends at byte 26; a shorter body has no orientation.
    for (const bool bigEndian : {false, true}) {
        const QByteArray body = ExifBody(6, bigEndian);
        for (qsizetype size = 0; size <= body.size(); ++size) {
            const std::vector<unsigned char> cut(body.begin(), body.begin() + size);
            EXPECT_EQ(ExifOrientation(cut.data(), cut.size()), size >= 26 ? 6 : 1) << size;
        }
    }
}

// The component ids of each scan the walker meets, one string per scan.
std::vector<std::vector<int>> ScansOf(const QByteArray& jpeg) {
    std::vector<std::vector<int>> scans;
    ForEachJpegScan(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    std::size_t(jpeg.size()), [&scans](const JpegScanComponents& scan) {
                        scans.emplace_back(scan.ids, scan.ids + std::min(scan.count, 4));
                        return true;
                    });
    return scans;
}

TEST(JpegScansTest, WalkerMeetsTheScansADecoderMeets) {
    const QByteArray baseline = EncodeJpeg(Gradient(24, 16));
    const QByteArray progressive = EncodeJpeg(Gradient(24, 16), Progressive());
    const QByteArray grey = EncodeJpeg(Gradient(16, 16), Greyscale(true));
    // An APP1 segment whose body holds start-of-scan bytes, as an EXIF thumbnail does.
    const QByteArray thumbnail = WithApp1(baseline, QByteArray("Exif\0\0\xFF\xDA\x00\x08", 10));
    const std::vector<int> y{1};
    const std::vector<int> ycc{1, 2, 3};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::vector<int>> scans;
    };
    const Case cases[] = {
        {"baseline: one scan of all three components", baseline, {ycc}},
        // libjpeg's standard script: DC of all, then AC bands per component, then refinements.
        {"progressive colour", progressive, {ycc, y, {3}, {2}, y, y, ycc, {3}, {2}, y}},
        {"progressive grey", grey, {y, y, y, y, y, y}},
        {"scans repeated", WithRepeatedLastScan(grey, 3), std::vector<std::vector<int>>(9, y)},
        {"start of scan inside another segment", thumbnail, {ycc}},
        {"cut in its fourth scan", CutInsideScan(grey, 3), {y, y, y, y}},
        {"scans after the end marker", grey + grey.mid(2), {y, y, y, y, y, y}},
        {"not a JPEG", QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00", 8), {}},
        {"nothing", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScansOf(c.bytes), c.scans);
    }
}

// The bytes of entropy-coded data after each start of scan, found byte by byte: up to the first
// 0xFF that is neither stuffing nor a restart marker.
std::size_t EntropyCodedBytes(const QByteArray& jpeg) {
    std::size_t bytes = 0;
    for (qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2)); sos >= 0;) {
        qsizetype at = sos + 2 + (Byte(jpeg, sos + 2) << 8 | Byte(jpeg, sos + 3));
        const qsizetype start = at;
        while (at + 1 < jpeg.size() && !(Byte(jpeg, at) == 0xFF && Byte(jpeg, at + 1) != 0x00 &&
                                         (Byte(jpeg, at + 1) < 0xD0 || Byte(jpeg, at + 1) > 0xD7)))
            ++at;
        bytes += std::size_t(at - start);
        if (Byte(jpeg, at + 1) == 0xD9)
            break;
        sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2), at);
    }
    return bytes;
}

TEST(JpegScansTest, DataOfTheScansCostsByItsBytesAtTheRateOfItsCoding) {
    const QImage noise = Noise(128, 96);
    const QByteArray baseline = EncodeJpeg(noise, DenseData(false));
    struct Case {
        const char* name;
        QByteArray bytes;
        std::uint64_t rate; // per byte of entropy-coded data
    };
    const Case cases[] = {
        {"Huffman", baseline, HuffmanByteWork},
        {"Huffman progressive", EncodeJpeg(noise, DenseData(false, true)),
         ProgressiveHuffmanByteWork},
        {"arithmetic", EncodeJpeg(noise, DenseData(true)), ArithmeticByteWork},
        {"arithmetic progressive", EncodeJpeg(noise, DenseData(true, true)), ArithmeticByteWork},
        // Neither other segments nor what follows the end of the picture are decoded.
        {"a large APP1 segment", WithApp1(baseline, QByteArray(60000, 'x')), HuffmanByteWork},
        {"bytes after the end", baseline + QByteArray(100000, '\x55'), HuffmanByteWork},
    };
    EXPECT_GT(ArithmeticByteWork, 10 * HuffmanByteWork);
    EXPECT_GT(ProgressiveHuffmanByteWork, HuffmanByteWork);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = std::size_t(c.bytes.size());
        const std::size_t data = EntropyCodedBytes(c.bytes);
        EXPECT_GT(data, size_t(noise.width() * noise.height())); // noise: bytes per pixel
        EXPECT_EQ(JpegDecodeWork(c.bytes.constData(), size),
                  JpegScanWork(c.bytes.constData(), size) + data * c.rate);
    }
    EXPECT_EQ(JpegDecodeWork(cases[4].bytes.constData(), std::size_t(cases[4].bytes.size())),
              JpegDecodeWork(baseline.constData(), std::size_t(baseline.size())));
}

TEST(JpegScansTest, WorkOfTheScansIsBoundedAndRealPhotosStayInside) {
    // Small pictures whose headers claim large sizes: decoding reads every block of every scan
    // all the same (the missing data counts as zeros).
    const QByteArray colour = EncodeJpeg(Gradient(16, 16), Progressive()); // 10 scans, 4:2:0
    const QByteArray grey = EncodeJpeg(Gradient(16, 16), Greyscale(true)); // 6 scans
    struct Case {
        const char* name;
        QByteArray bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"a 50-megapixel progressive photo", WithClaimedSize(colour, 8660, 5773), true},
        // 8192 x 8192 grey is 1048576 blocks a scan: 32 scans are more than the budget.
        {"32 scans of 8192 x 8192", WithClaimedSize(WithRepeatedLastScan(grey, 26), 8192, 8192),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 1/8 the output is small, the scans are decoded in full.
        if (c.decoded) {
            QImage decoded;
            ASSERT_NO_THROW(
                decoded = DecodeJpegEighths(c.bytes.constData(), std::size_t(c.bytes.size()), 1));
            EXPECT_FALSE(decoded.isNull());
        } else {
            try {
                DecodeJpegEighths(c.bytes.constData(), std::size_t(c.bytes.size()), 1);
                ADD_FAILURE() << "decoded";
            } catch (const EJPEG& error) {
                EXPECT_STREQ(error.what(), "Die JPEG-Daten können nicht gelesen werden (zu viele "
                                           "Scans für ein Bild von 8192 × 8192 Pixeln).");
            }
        }
    }
}

} // namespace
