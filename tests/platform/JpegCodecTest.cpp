// The JPEG codec: what the encoder writes, what the decoder accepts, and how it refuses the rest.
#include "platform/JpegCodec.h"
#include "JpegFixtures.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace jpeg_fixtures;

// The quantisation table libjpeg derives from its standard luminance table at a quality, in
// the zigzag order in which a DQT segment stores it.
std::array<int, 64> LuminanceTable(int quality) {
    // Stored row by row: the entry of row r and column c is at r * 8 + c. The loops below bring it
    // into zigzag order.
    static constexpr std::array<int, 64> base = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Quality 85 gives 200 - 170 = 30, that is 30 percent of the base table. The quality must be
    // at least 1, as 0 would divide by zero.
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> table{};
    int k = 0;
    // Each pass walks one diagonal, on which row + column equals sum. low and high keep both
    // within 0 to 7: for sum 9 the rows run from 2 to 7.
    for (int sum = 0; sum < 15; ++sum) {
        const int low = std::max(0, sum - 7);
        const int high = std::min(sum, 7);
        for (int i = 0; i <= high - low; ++i) {
            // Even diagonals run upwards and odd ones downwards, so the natural indices begin 0,
            // 1, 8, 16, 9, 2.
            const int row = sum % 2 == 0 ? high - i : low + i;
            const int natural = row * 8 + (sum - row);
            // Adding 50 rounds to the nearest whole number: 16 at scale 30 gives 530 / 100 = 5.
            // The clamp keeps a divisor from becoming 0 and lets each entry fit the single byte of
            // an 8-bit table.
            table[k++] = std::clamp((base[natural] * scale + 50) / 100, 1, 255);
        }
    }
    return table;
}

// OtherKind keeps an exception of the wrong type apart from a decode that succeeded, so a failed
// comparison tells which of the two happened.
enum class Failure { None, Jpeg, OtherKind };

// Writes the message only for an EJPEG; otherwise the caller's string stays as it was. Catching
// everything else lets a table of cases go on after a wrong exception.
Failure DecodeFailure(const QByteArray& bytes, int scaleDenom, std::string* message) {
    try {
        Decode(bytes, scaleDenom);
        return Failure::None;
    } catch (const EJPEG& error) {
        *message = error.what();
        return Failure::Jpeg;
    } catch (...) {
        return Failure::OtherKind;
    }
}

// --- Encoder -----------------------------------------------------------------------------------

TEST(EncodeJpegTest, PictureWithoutPixelsGivesNoBytes) {
    // Qt makes a null image of a size with a zero side, so all three pictures are null and the
    // trace shows 0x0 for each.
    for (const QImage& picture :
         {QImage(), QImage(0, 5, QImage::Format_RGB32), QImage(5, 0, QImage::Format_RGB32)}) {
        SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height());
        EXPECT_TRUE(EncodeJpeg(picture).isEmpty());
    }
}

TEST(EncodeJpegTest, WritesBaselineJfifWithStandardTablesAtQuality85) {
    const QByteArray jpeg = EncodeJpeg(Gradient(37, 21));
    ASSERT_GT(jpeg.size(), 4);
    EXPECT_TRUE(jpeg.startsWith(QByteArray("\xFF\xD8", 2)));
    EXPECT_TRUE(jpeg.endsWith(QByteArray("\xFF\xD9", 2)));

    const std::optional<Segment> app0 = FindSegment(jpeg, 0xE0);
    ASSERT_TRUE(app0);
    // A segment's offset is that of its marker. Two marker bytes and two length bytes come first,
    // so the contents start at offset + 4 here and in the checks below.
    EXPECT_EQ(jpeg.mid(app0->offset + 4, 5), QByteArray("JFIF\0", 5));

    // Baseline sequential only: SOF0, never extended (SOF1) or progressive (SOF2).
    const std::optional<Segment> frame = FindFrame(jpeg);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->marker, 0xC0);
    EXPECT_EQ(Byte(jpeg, frame->offset + 4), 8); // precision
    // The frame header stores the height before the width, each as two bytes with the high one
    // first: 21 is 0x00 0x15. Unequal sides make a swap show.
    EXPECT_EQ(Byte(jpeg, frame->offset + 5) << 8 | Byte(jpeg, frame->offset + 6), 21);
    EXPECT_EQ(Byte(jpeg, frame->offset + 7) << 8 | Byte(jpeg, frame->offset + 8), 37);
    EXPECT_EQ(Byte(jpeg, frame->offset + 9), 3); // Y, Cb, Cr

    // The first DQT segment holds table 0, the luminance table scaled to quality 85.
    const std::optional<Segment> dqt = FindSegment(jpeg, 0xDB);
    ASSERT_TRUE(dqt);
    // The high half of this byte is the precision, the low half the table number. The loop below
    // relies on it: 16-bit entries would take two bytes each.
    ASSERT_EQ(Byte(jpeg, dqt->offset + 4), 0x00); // 8-bit entries, table 0
    const std::array<int, 64> expected = LuminanceTable(85);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(Byte(jpeg, dqt->offset + 5 + k), expected[k]) << "zigzag position " << k;

    // Without Huffman optimisation the first DHT is the standard luminance DC table.
    const std::optional<Segment> dht = FindSegment(jpeg, 0xC4);
    ASSERT_TRUE(dht);
    EXPECT_EQ(Byte(jpeg, dht->offset + 4), 0x00); // DC class, table 0
    // Entry i counts the codes of i + 1 bits. The counts add up to 12, one code for each DC size
    // category from 0 to 11.
    const std::array<int, 16> standardDcCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Byte(jpeg, dht->offset + 5 + i), standardDcCounts[i]) << "code length " << i + 1;
}

TEST(EncodeJpegTest, SamePictureGivesSameBytes) {
    const QImage picture = Gradient(40, 30);
    EXPECT_EQ(EncodeJpeg(picture), EncodeJpeg(picture));
    // Guards the line above against an encoder that ignores its picture: the height alone makes
    // these two files differ.
    EXPECT_NE(EncodeJpeg(picture), EncodeJpeg(Gradient(40, 31)));
}

TEST(EncodeJpegTest, AnyPixelFormatIsEncodedAsColour) {
    const QColor orange(230, 120, 20);
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_Indexed8}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        // Converting to 16 bits or to a palette may already shift the orange, so the decoded pixel
        // is compared with the converted picture and not with the colour asked for.
        const QImage picture = Solid(24, 16, orange).convertToFormat(format);
        const QByteArray jpeg = EncodeJpeg(picture);
        const std::optional<Segment> frame = FindFrame(jpeg);
        ASSERT_TRUE(frame);
        // Three components are expected even from the indexed picture, whose pixels take one byte
        // each: the source format must not turn the output into greyscale.
        EXPECT_EQ(Byte(jpeg, frame->offset + 9), 3);
        const QImage decoded = Decode(jpeg);
        ASSERT_EQ(decoded.size(), picture.size());
        EXPECT_LE(ChannelDiff(decoded.pixel(12, 8), picture.pixel(12, 8)), 6);
    }
}

TEST(EncodeJpegTest, OptionsChooseFrameKindAndComponents) {
    struct Case {
        const char* name;
        JpegEncodeOptions options;
        int frameMarker;
        int components;
    };
    // 0xC0 is the marker of a baseline frame and 0xC2 that of a progressive one. The component
    // count is checked apart from it, since progressive coding and greyscale can be combined.
    const Case cases[] = {
        {"progressive", Progressive(), 0xC2, 3},
        {"greyscale", Greyscale(), 0xC0, 1},
        {"progressive greyscale", Greyscale(true), 0xC2, 1},
        {"Adobe CMYK", AdobeCmyk(), 0xC0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = EncodeJpeg(Gradient(30, 20), c.options);
        const std::optional<Segment> frame = FindFrame(jpeg);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->marker, c.frameMarker);
        EXPECT_EQ(Byte(jpeg, frame->offset + 9), c.components);
    }
}

TEST(EncodeJpegTest, OutputLargerThanTheFirstBufferIsComplete) {
    // A gradient under strong noise compresses badly, so the output outgrows the encoder's
    // first 64 kB block; the rows written last must still come back.
    const QImage gradient = Gradient(800, 600);
    QImage noisy(gradient.size(), QImage::Format_RGB32);
    // A fixed start value, so that the picture and with it the size of the output do not change
    // from run to run.
    std::uint32_t state = 12345;
    const auto jitter = [&state](int value) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods. It gives 0 to 96 after the remainder, so a channel moves by -48 to 48 before
        // the clamp.
        return std::clamp(value + static_cast<int>(state >> 24) % 97 - 48, 0, 255);
    };
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            const QRgb pixel = gradient.pixel(x, y);
            noisy.setPixel(x, y,
                           qRgb(jitter(qRed(pixel)), jitter(qGreen(pixel)), jitter(qBlue(pixel))));
        }
    const QByteArray jpeg = EncodeJpeg(noisy);
    // Without this the test could pass on a small output that never left the first block.
    ASSERT_GT(jpeg.size(), 2 * 64 * 1024); // grown at least twice
    EXPECT_TRUE(jpeg.endsWith(QByteArray("\xFF\xD9", 2)));
    const QImage decoded = Decode(jpeg);
    ASSERT_EQ(decoded.size(), noisy.size());
    // The last 16 of the 600 rows. The bound is loose because strong noise loses much in
    // compression; the check is for rows that are missing or wrong.
    const QRect bottom(0, 584, 800, 16);
    EXPECT_LT(Compare(decoded.copy(bottom), noisy.copy(bottom)).mean, 20.0);
}

TEST(EncodeJpegTest, PictureWiderThanJpegAllowsIsAnEJPEG) {
    // JPEG sizes end at 65500 pixels; libjpeg's refusal must arrive as EJPEG.
    const QImage wide = Solid(65501, 1, Qt::red);
    // A null picture would be encoded to no bytes without an exception, so a failed allocation
    // here would look like a missing refusal.
    ASSERT_FALSE(wide.isNull());
    try {
        EncodeJpeg(wide);
        // Reached only when the encoder returns. An exception of another type passes the catch
        // below and is reported by the test framework as a failure too.
        FAIL() << "no exception";
    } catch (const EJPEG& error) {
        EXPECT_NE(std::string(error.what()).find("JPEG"), std::string::npos) << error.what();
    }
}

// --- Decoder -----------------------------------------------------------------------------------

TEST(DecodeJpegTest, RoundTripKeepsSizeAndColoursWithinJpegLoss) {
    const QImage picture = Gradient(64, 48);
    const QImage decoded = Decode(EncodeJpeg(picture));
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllOpaque(decoded));
    // The mean shows a shift of the whole picture, the largest difference a single bad pixel or
    // block that the mean would hide.
    const Difference difference = Compare(decoded, picture);
    EXPECT_LT(difference.mean, 2.0);
    EXPECT_LE(difference.largest, 16);
}

TEST(DecodeJpegTest, ReadsJpegsAsOtherProgramsWriteThem) {
    const QImage picture = Gradient(50, 34);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char* name;
        JpegEncodeOptions options;
        bool greyscale;
    };
    const Case cases[] = {
        {"progressive", Progressive(), false},
        {"greyscale", Greyscale(), true},
        {"progressive greyscale", Greyscale(true), true},
        {"Adobe CMYK", AdobeCmyk(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded = Decode(EncodeJpeg(picture, c.options));
        ASSERT_EQ(decoded.size(), picture.size());
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(AllOpaque(decoded));
        // Colour is lost for good in a greyscale file, so its result is measured against the grey
        // version. That one is turned back into RGB32 below to have the decoder's format.
        const QImage& original = c.greyscale ? grey : picture;
        EXPECT_LT(Compare(decoded, original.convertToFormat(QImage::Format_RGB32)).mean, 3.0);
        if (c.greyscale) {
            // Without chroma the three channels come from one value, so they must be equal
            // exactly, with no tolerance for JPEG loss.
            const QRgb pixel = decoded.pixel(40, 30);
            EXPECT_EQ(qRed(pixel), qGreen(pixel));
            EXPECT_EQ(qGreen(pixel), qBlue(pixel));
        }
    }
}

TEST(DecodeJpegTest, ScaledSizesRoundUp) {
    struct Case {
        int width, height, scaleDenom, expectedWidth, expectedHeight;
    };
    // 1001 / 8 is 125.125 and becomes 126, while 1000 / 8 stays 125. The 5 x 3 picture shows that
    // rounding up keeps a side from becoming 0.
    const Case cases[] = {
        {1001, 751, 1, 1001, 751}, {1001, 751, 2, 501, 376}, {1001, 751, 4, 251, 188},
        {1001, 751, 8, 126, 94},   {1000, 752, 8, 125, 94},  {5, 3, 8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at 1/" << c.scaleDenom);
        const QImage decoded = Decode(EncodeJpeg(Gradient(c.width, c.height)), c.scaleDenom);
        EXPECT_EQ(decoded.width(), c.expectedWidth);
        EXPECT_EQ(decoded.height(), c.expectedHeight);
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    }
}

TEST(DecodeJpegTest, HalfSizeKeepsTheColours) {
    const QImage picture = Gradient(200, 150);
    const QImage half = Decode(EncodeJpeg(picture), 2);
    ASSERT_EQ(half.size(), QSize(100, 75));
    // Qt's smooth scaling and the decoder's reduction are different methods and need not agree
    // pixel by pixel, so only the mean is bounded.
    const QImage reference =
        picture.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(Compare(half, reference).mean, 3.0);
}

TEST(DecodeJpegTest, OnlyScalesOfOneTwoFourAndEightAreAllowed) {
    const QByteArray jpeg = EncodeJpeg(Gradient(16, 16));
    // The data is valid, so only the scale can be refused. The type is invalid_argument and not
    // EJPEG, which keeps a caller's mistake apart from a bad file.
    for (const int scaleDenom : {0, -2, 3, 16})
        EXPECT_THROW(Decode(jpeg, scaleDenom), std::invalid_argument) << scaleDenom;
}

TEST(DecodeJpegTest, TruncatedDataStillGivesThePicture) {
    const QImage picture = Gradient(160, 120);
    const QByteArray baseline = EncodeJpeg(picture);
    const QByteArray progressive = EncodeJpeg(picture, Progressive());
    struct Case {
        const char* name;
        QByteArray bytes;
        qsizetype fullSize;
        double topRowsMeanDifference; // the top rows arrive early, if only coarsely
    };
    // Scans are counted from 0, so 1 cuts in the second. By then a progressive file has given
    // little more than the average of each block, hence the bound of 8.0 against 2.0 for baseline,
    // whose first rows are complete. chopped(2) takes off just the end marker.
    const Case cases[] = {
        {"baseline cut in its only scan", CutInsideScan(baseline, 0), baseline.size(), 2.0},
        {"baseline without its end marker", baseline.chopped(2), baseline.size(), 2.0},
        {"progressive cut in its second scan", CutInsideScan(progressive, 1), progressive.size(),
         8.0},
        {"progressive cut in its last scan", progressive.chopped(20), progressive.size(), 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure that the cut really removed something; an uncut file would pass all the
        // checks below.
        ASSERT_LT(c.bytes.size(), c.fullSize);
        QImage decoded;
        ASSERT_NO_THROW(decoded = Decode(c.bytes));
        ASSERT_EQ(decoded.size(), picture.size());
        // Only the top 16 rows are compared, because rows after the cut may be missing from the
        // data. The size must still be that of the whole picture.
        const QRect top(0, 0, 160, 16);
        EXPECT_LT(Compare(decoded.copy(top), picture.copy(top)).mean, c.topRowsMeanDifference);
    }
}

TEST(DecodeJpegTest, BrokenDataIsAnEJPEGWithAReason) {
    const QByteArray baseline = EncodeJpeg(Gradient(48, 32));
    const QByteArray progressive = EncodeJpeg(Gradient(48, 32), Progressive());
    // With 494 more copies of its last scan this file has 500. At a claimed 8192 x 8192 each scan
    // covers 1024 x 1024 = 1048576 blocks, about 524 million in all, though the file itself stays
    // small.
    const QByteArray grey = EncodeJpeg(Gradient(16, 16), Greyscale(true)); // 6 scans
    struct Case {
        const char* name;
        QByteArray bytes;
        int scaleDenom;
        const char* reason; // a part of the message, in our own words
    };
    const Case cases[] = {
        {"no bytes", QByteArray(), 1, "leer"},
        {"text", QByteArray("This is not a picture at all."), 1, "(keine JPEG-Daten)"},
        {"start marker only", QByteArray("\xFF\xD8", 2), 1, "(die Daten enthalten kein Bild)"},
        {"header cut before the frame", baseline.left(30), 1, "(die Daten enthalten kein Bild)"},
        {"garbage after the start marker", QByteArray("\xFF\xD8") + QByteArray(200, '\x42'), 1,
         "(die Daten enthalten kein Bild)"},
        // Refused by the size check before anything of the claimed size is allocated.
        {"baseline claiming 60000 x 60000", WithClaimedSize(baseline, 60000, 60000), 1, "zu groß"},
        {"progressive claiming 60000 x 60000", WithClaimedSize(progressive, 60000, 60000), 1,
         "zu groß"},
        // Small enough when scaled, but the coefficients of the whole picture exceed libjpeg's
        // memory limit.
        {"progressive claiming 60000 x 60000 at 1/8", WithClaimedSize(progressive, 60000, 60000), 8,
         "zu groß"},
        {"width zero", WithClaimedSize(baseline, 0, 32), 1, "(das Bild hat keine Fläche)"},
        // 500 empty scans over 8192 x 8192 pixels: refused before any of them is decoded.
        {"500 scans of 8192 x 8192", WithClaimedSize(WithRepeatedLastScan(grey, 494), 8192, 8192),
         1, "(zu viele Scans für ein Bild von 8192 × 8192 Pixeln)"},
        {"500 scans of 8192 x 8192 at 1/8",
         WithClaimedSize(WithRepeatedLastScan(grey, 494), 8192, 8192), 8, "zu viele Scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        // If no EJPEG arrives, message stays empty and both searches below fail as well.
        EXPECT_EQ(DecodeFailure(c.bytes, c.scaleDenom, &message), Failure::Jpeg);
        EXPECT_NE(message.find("JPEG"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(DecodeJpegTest, NullPointerIsAnEJPEG) {
    // The length of 10 is not zero, so the pointer itself has to be checked; a test for empty data
    // would not catch this call.
    EXPECT_THROW(DecodeJpeg(nullptr, 10), EJPEG);
}

TEST(DecodeJpegTest, DataWorthMoreWorkThanADecodeMayTakeIsRefusedBeforeDecoding) {
    // 512 x 512 of noise: 0.8 MB of data, well inside; its data repeated past the budget is not.
    const QImage noise = Noise(512, 512);
    // The two codings are charged at different rates per byte, so the same budget is passed by
    // different amounts of data.
    for (const bool arithmetic : {true, false}) {
        SCOPED_TRACE(arithmetic ? "arithmetic" : "Huffman");
        const QByteArray inside = EncodeJpeg(noise, DenseData(arithmetic, true));
        // A wide margin: less than an eighth of the budget, so the decode that follows must be
        // accepted.
        ASSERT_LT(JpegDecodeWork(inside.constData(), std::size_t(inside.size())),
                  MaxJpegDecodeWork / 8);
        EXPECT_EQ(Decode(inside).size(), noise.size());
        const QByteArray past = WithDataWorthMoreThan(inside, MaxJpegDecodeWork, arithmetic);
        ASSERT_GT(JpegDecodeWork(past.constData(), std::size_t(past.size())), MaxJpegDecodeWork);
        // Keeps the scans inside their own limit, so that the refusal can only come from the
        // amount of data and not from the number of scans.
        ASSERT_LT(JpegScanWork(past.constData(), std::size_t(past.size())), MaxJpegScanWork);
        try {
            // At 1/8 the output is just 64 x 64 pixels, which rules out its size as the reason.
            // The work is in reading the data and does not shrink with the scale.
            Decode(past, 8);
            ADD_FAILURE() << "decoded";
        } catch (const EJPEG& error) {
            const std::string text = error.what();
            // rfind with position 0 can match only at the start, so this checks the beginning of
            // the text. The number of megabytes is left open, as it depends on the coding.
            EXPECT_EQ(text.rfind("Die JPEG-Daten können nicht gelesen werden (", 0), 0u) << text;
            EXPECT_NE(text.find(" MB JPEG-Daten brauchen zu lange zum Dekodieren)."),
                      std::string::npos)
                << text;
        }
    }
}

TEST(DecodeJpegTest, RepeatedScansBelowTheLimitAreAccepted) {
    const QImage picture = Gradient(48, 32);
    const QByteArray progressive = EncodeJpeg(picture, Progressive());
    // The counterpart of the 500 scans above: what counts is scans times blocks, and at 48 x 32
    // pixels a scan is so small that 20 more hardly matter.
    const QImage decoded = Decode(WithRepeatedLastScan(progressive, 20));
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_LT(Compare(decoded, picture).mean, 4.0);
}

} // namespace
