// The JPEG codec: what the encoder writes, what the decoder accepts, and how it refuses the rest.
#include "JpegCodec.h"
#include "Errors.h"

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

QImage Gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 96));
    return picture;
}

QImage Solid(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

int ChannelDiff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Mean and largest channel difference of two pictures of the same size.
struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference difference;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            difference.largest = std::max(difference.largest, ChannelDiff(p, q));
        }
    difference.mean = static_cast<double>(sum) / (3.0 * a.width() * a.height());
    return difference;
}

bool AllOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

QImage Decode(const QByteArray& jpeg, int scaleDenom = 1) {
    return DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size()), scaleDenom);
}

int Byte(const QByteArray& bytes, qsizetype at) {
    return static_cast<uchar>(bytes[at]);
}

// One marker segment of a JPEG header: its marker byte, where it starts (at 0xFF) and the
// length of what follows the marker.
struct Segment {
    int marker;
    int offset;
    int length;
};

// The header segments up to and including the first start of scan.
std::vector<Segment> HeaderSegments(const QByteArray& jpeg) {
    std::vector<Segment> segments;
    int at = 2; // after SOI
    while (at + 4 <= jpeg.size() && static_cast<uchar>(jpeg[at]) == 0xFF) {
        const int marker = static_cast<uchar>(jpeg[at + 1]);
        const int length = static_cast<uchar>(jpeg[at + 2]) << 8 | static_cast<uchar>(jpeg[at + 3]);
        segments.push_back({marker, at, length});
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

std::optional<Segment> FindSegment(const QByteArray& jpeg, int marker) {
    for (const Segment& segment : HeaderSegments(jpeg))
        if (segment.marker == marker)
            return segment;
    return std::nullopt;
}

bool IsFrameMarker(int marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

std::optional<Segment> FindFrame(const QByteArray& jpeg) {
    for (const Segment& segment : HeaderSegments(jpeg))
        if (IsFrameMarker(segment.marker))
            return segment;
    return std::nullopt;
}

// The same JPEG data, but its frame header claims another size.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
    const std::optional<Segment> frame = FindFrame(jpeg);
    if (!frame)
        return {};
    jpeg[frame->offset + 5] = static_cast<char>(height >> 8);
    jpeg[frame->offset + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame->offset + 7] = static_cast<char>(width >> 8);
    jpeg[frame->offset + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// A progressive JPEG whose last scan is repeated until the file has `scans` more scans.
QByteArray WithRepeatedLastScan(const QByteArray& progressive, int scans) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.size() - 2; // EOI
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    return progressive.left(end) + scan.repeated(scans) + progressive.right(2);
}

// The data cut in the middle of the entropy-coded data of its scan-th scan (0-based); a cut
// inside a table segment instead would be an error, not a truncated picture.
QByteArray CutInsideScan(const QByteArray& jpeg, int scan) {
    qsizetype sos = -1;
    for (int i = 0; i <= scan; ++i)
        sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2), sos + 1);
    const qsizetype dataStart = sos + 2 + (Byte(jpeg, sos + 2) << 8 | Byte(jpeg, sos + 3));
    qsizetype dataEnd = dataStart;
    // Entropy-coded data ends at the first 0xFF that is neither stuffing (FF 00) nor a restart
    // marker (FF D0..D7).
    while (dataEnd + 1 < jpeg.size() &&
           !(Byte(jpeg, dataEnd) == 0xFF && Byte(jpeg, dataEnd + 1) != 0x00 &&
             (Byte(jpeg, dataEnd + 1) < 0xD0 || Byte(jpeg, dataEnd + 1) > 0xD7)))
        ++dataEnd;
    return jpeg.left((dataStart + dataEnd) / 2);
}

JpegEncodeOptions Progressive() {
    JpegEncodeOptions options;
    options.progressive = true;
    return options;
}

JpegEncodeOptions Greyscale(bool progressive = false) {
    JpegEncodeOptions options;
    options.colours = JpegEncodeOptions::Colours::Greyscale;
    options.progressive = progressive;
    return options;
}

JpegEncodeOptions AdobeCmyk() {
    JpegEncodeOptions options;
    options.colours = JpegEncodeOptions::Colours::AdobeCmyk;
    return options;
}

// The quantisation table libjpeg derives from its standard luminance table at a quality, in
// the zigzag order in which a DQT segment stores it.
std::array<int, 64> LuminanceTable(int quality) {
    static constexpr std::array<int, 64> base = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> table{};
    int k = 0;
    for (int sum = 0; sum < 15; ++sum) {
        const int low = std::max(0, sum - 7);
        const int high = std::min(sum, 7);
        for (int i = 0; i <= high - low; ++i) {
            const int row = sum % 2 == 0 ? high - i : low + i;
            const int natural = row * 8 + (sum - row);
            table[k++] = std::clamp((base[natural] * scale + 50) / 100, 1, 255);
        }
    }
    return table;
}

enum class Failure { None, Jpeg, OtherKind };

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
    EXPECT_EQ(jpeg.mid(app0->offset + 4, 5), QByteArray("JFIF\0", 5));

    // Baseline sequential only: SOF0, never extended (SOF1) or progressive (SOF2).
    const std::optional<Segment> frame = FindFrame(jpeg);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->marker, 0xC0);
    EXPECT_EQ(Byte(jpeg, frame->offset + 4), 8); // precision
    EXPECT_EQ(Byte(jpeg, frame->offset + 5) << 8 | Byte(jpeg, frame->offset + 6), 21);
    EXPECT_EQ(Byte(jpeg, frame->offset + 7) << 8 | Byte(jpeg, frame->offset + 8), 37);
    EXPECT_EQ(Byte(jpeg, frame->offset + 9), 3); // Y, Cb, Cr

    // The first DQT segment holds table 0, the luminance table scaled to quality 85.
    const std::optional<Segment> dqt = FindSegment(jpeg, 0xDB);
    ASSERT_TRUE(dqt);
    ASSERT_EQ(Byte(jpeg, dqt->offset + 4), 0x00); // 8-bit entries, table 0
    const std::array<int, 64> expected = LuminanceTable(85);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(Byte(jpeg, dqt->offset + 5 + k), expected[k]) << "zigzag position " << k;

    // Without Huffman optimisation the first DHT is the standard luminance DC table.
    const std::optional<Segment> dht = FindSegment(jpeg, 0xC4);
    ASSERT_TRUE(dht);
    EXPECT_EQ(Byte(jpeg, dht->offset + 4), 0x00); // DC class, table 0
    const std::array<int, 16> standardDcCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Byte(jpeg, dht->offset + 5 + i), standardDcCounts[i]) << "code length " << i + 1;
}

TEST(EncodeJpegTest, SamePictureGivesSameBytes) {
    const QImage picture = Gradient(40, 30);
    EXPECT_EQ(EncodeJpeg(picture), EncodeJpeg(picture));
    EXPECT_NE(EncodeJpeg(picture), EncodeJpeg(Gradient(40, 31)));
}

TEST(EncodeJpegTest, AnyPixelFormatIsEncodedAsColour) {
    const QColor orange(230, 120, 20);
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_Indexed8}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const QImage picture = Solid(24, 16, orange).convertToFormat(format);
        const QByteArray jpeg = EncodeJpeg(picture);
        const std::optional<Segment> frame = FindFrame(jpeg);
        ASSERT_TRUE(frame);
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
    std::uint32_t state = 12345;
    const auto jitter = [&state](int value) {
        state = state * 1664525u + 1013904223u;
        return std::clamp(value + static_cast<int>(state >> 24) % 97 - 48, 0, 255);
    };
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            const QRgb pixel = gradient.pixel(x, y);
            noisy.setPixel(x, y,
                           qRgb(jitter(qRed(pixel)), jitter(qGreen(pixel)), jitter(qBlue(pixel))));
        }
    const QByteArray jpeg = EncodeJpeg(noisy);
    ASSERT_GT(jpeg.size(), 2 * 64 * 1024); // grown at least twice
    EXPECT_TRUE(jpeg.endsWith(QByteArray("\xFF\xD9", 2)));
    const QImage decoded = Decode(jpeg);
    ASSERT_EQ(decoded.size(), noisy.size());
    const QRect bottom(0, 584, 800, 16);
    EXPECT_LT(Compare(decoded.copy(bottom), noisy.copy(bottom)).mean, 20.0);
}

TEST(EncodeJpegTest, PictureWiderThanJpegAllowsIsAnEJPEG) {
    // JPEG sizes end at 65500 pixels; libjpeg's refusal must arrive as EJPEG.
    const QImage wide = Solid(65501, 1, Qt::red);
    ASSERT_FALSE(wide.isNull());
    try {
        EncodeJpeg(wide);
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
        const QImage& original = c.greyscale ? grey : picture;
        EXPECT_LT(Compare(decoded, original.convertToFormat(QImage::Format_RGB32)).mean, 3.0);
        if (c.greyscale) {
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
    const QImage reference =
        picture.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(Compare(half, reference).mean, 3.0);
}

TEST(DecodeJpegTest, OnlyScalesOfOneTwoFourAndEightAreAllowed) {
    const QByteArray jpeg = EncodeJpeg(Gradient(16, 16));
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
    const Case cases[] = {
        {"baseline cut in its only scan", CutInsideScan(baseline, 0), baseline.size(), 2.0},
        {"baseline without its end marker", baseline.chopped(2), baseline.size(), 2.0},
        {"progressive cut in its second scan", CutInsideScan(progressive, 1), progressive.size(),
         8.0},
        {"progressive cut in its last scan", progressive.chopped(20), progressive.size(), 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), c.fullSize);
        QImage decoded;
        ASSERT_NO_THROW(decoded = Decode(c.bytes));
        ASSERT_EQ(decoded.size(), picture.size());
        const QRect top(0, 0, 160, 16);
        EXPECT_LT(Compare(decoded.copy(top), picture.copy(top)).mean, c.topRowsMeanDifference);
    }
}

TEST(DecodeJpegTest, BrokenDataIsAnEJPEGWithAReason) {
    const QByteArray baseline = EncodeJpeg(Gradient(48, 32));
    const QByteArray progressive = EncodeJpeg(Gradient(48, 32), Progressive());
    struct Case {
        const char* name;
        QByteArray bytes;
        int scaleDenom;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"no bytes", QByteArray(), 1, "leer"},
        {"text", QByteArray("This is not a picture at all."), 1, "Not a JPEG file"},
        {"start marker only", QByteArray("\xFF\xD8", 2), 1, "no image"},
        {"header cut before the frame", baseline.left(30), 1, "no image"},
        {"garbage after the start marker", QByteArray("\xFF\xD8") + QByteArray(200, '\x42'), 1,
         "no image"},
        // Refused by the size check before anything of the claimed size is allocated.
        {"baseline claiming 60000 x 60000", WithClaimedSize(baseline, 60000, 60000), 1, "zu groß"},
        {"progressive claiming 60000 x 60000", WithClaimedSize(progressive, 60000, 60000), 1,
         "zu groß"},
        // Small enough when scaled, but the coefficients of the whole picture exceed libjpeg's
        // memory limit.
        {"progressive claiming 60000 x 60000 at 1/8", WithClaimedSize(progressive, 60000, 60000), 8,
         "zu groß"},
        {"width zero", WithClaimedSize(baseline, 0, 32), 1, "Empty JPEG image"},
        {"too many scans", WithRepeatedLastScan(progressive, MaxJpegScans + 10), 1, "Scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(DecodeFailure(c.bytes, c.scaleDenom, &message), Failure::Jpeg);
        EXPECT_NE(message.find("JPEG"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(DecodeJpegTest, NullPointerIsAnEJPEG) {
    EXPECT_THROW(DecodeJpeg(nullptr, 10), EJPEG);
}

TEST(DecodeJpegTest, RepeatedScansBelowTheLimitAreAccepted) {
    const QImage picture = Gradient(48, 32);
    const QByteArray progressive = EncodeJpeg(picture, Progressive());
    const QImage decoded = Decode(WithRepeatedLastScan(progressive, 20));
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_LT(Compare(decoded, picture).mean, 4.0);
}

} // namespace

// --- Scaled decoding and the header ------------------------------------------------------------

namespace {

// The body of an APP1 segment holding one TIFF directory with one entry.
QByteArray ExifBody(int orientation, bool bigEndian, quint32 directory = 8, int type = 3) {
    QByteArray body("Exif\0\0", 6);
    const auto put = [&body, bigEndian](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            body.append(static_cast<char>(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
    };
    body.append(bigEndian ? "MM" : "II");
    put(42, 2);
    put(directory, 4);
    put(1, 2); // one entry: orientation, of `type`, one value, padded to 4 bytes
    put(0x0112, 2);
    put(static_cast<quint32>(type), 2);
    put(1, 4);
    put(static_cast<quint32>(orientation), 2);
    put(0, 2);
    put(0, 4); // no next directory
    return body;
}

QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& body) {
    const int length = static_cast<int>(body.size()) + 2;
    const char marker[] = {'\xFF', '\xE1', static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.left(2) + QByteArray(marker, 4) + body + jpeg.mid(2);
}

} // namespace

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
