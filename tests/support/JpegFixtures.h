// Helpers of the JPEG codec tests: pictures, colour comparisons and JPEG bytes changed by hand.
#pragma once

#include "platform/JpegCodec.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace jpeg_fixtures {

inline QImage Gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 96));
    return picture;
}

inline QImage Solid(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Noise in every channel of every pixel: the densest data a JPEG holds.
inline QImage Noise(int width, int height, std::uint32_t seed = 1) {
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t state = 2463534242u ^ (seed * 2654435761u);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = 0xff000000u | (state & 0xffffffu);
        }
    }
    return picture;
}

// Noise at quality 100 with full colour resolution, coded one way or the other.
inline JpegEncodeOptions DenseData(bool arithmetic, bool progressive = false) {
    JpegEncodeOptions options;
    options.quality = 100;
    options.fullChroma = true;
    options.arithmetic = arithmetic;
    options.progressive = progressive;
    return options;
}

inline int ChannelDiff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Mean and largest channel difference of two pictures of the same size.
struct Difference {
    double mean = 0;
    int largest = 0;
};

inline Difference Compare(const QImage& a, const QImage& b) {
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

inline bool AllOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

inline QImage Decode(const QByteArray& jpeg, int scaleDenom = 1) {
    return DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size()), scaleDenom);
}

inline int Byte(const QByteArray& bytes, qsizetype at) {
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
inline std::vector<Segment> HeaderSegments(const QByteArray& jpeg) {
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

inline std::optional<Segment> FindSegment(const QByteArray& jpeg, int marker) {
    for (const Segment& segment : HeaderSegments(jpeg))
        if (segment.marker == marker)
            return segment;
    return std::nullopt;
}

inline bool IsFrameMarker(int marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

inline std::optional<Segment> FindFrame(const QByteArray& jpeg) {
    for (const Segment& segment : HeaderSegments(jpeg))
        if (IsFrameMarker(segment.marker))
            return segment;
    return std::nullopt;
}

// The same JPEG data, but its frame header claims another size.
inline QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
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
inline QByteArray WithRepeatedLastScan(const QByteArray& progressive, int scans) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.size() - 2; // EOI
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    return progressive.left(end) + scan.repeated(scans) + progressive.right(2);
}

// A progressive JPEG whose last scan is repeated until its scans' data are worth more work than
// `work` at their coding's rate (JpegDataWork): more data than any decode of a picture of its
// size needs, without the time to encode it.
inline QByteArray WithDataWorthMoreThan(const QByteArray& progressive, std::uint64_t work,
                                        bool arithmetic) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const auto scanBytes = static_cast<std::size_t>(progressive.size() - 2 - lastScan);
    const std::uint64_t scanWork = JpegDataWork(scanBytes, arithmetic, true);
    return WithRepeatedLastScan(progressive, static_cast<int>(work / scanWork) + 2);
}

// The data cut in the middle of the entropy-coded data of its scan-th scan (0-based); a cut
// inside a table segment instead would be an error, not a truncated picture.
inline QByteArray CutInsideScan(const QByteArray& jpeg, int scan) {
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

inline JpegEncodeOptions Progressive() {
    JpegEncodeOptions options;
    options.progressive = true;
    return options;
}

inline JpegEncodeOptions Greyscale(bool progressive = false) {
    JpegEncodeOptions options;
    options.colours = JpegEncodeOptions::Colours::Greyscale;
    options.progressive = progressive;
    return options;
}

inline JpegEncodeOptions AdobeCmyk() {
    JpegEncodeOptions options;
    options.colours = JpegEncodeOptions::Colours::AdobeCmyk;
    return options;
}

// A progressive grey JPEG of that many scans claiming width x height: its last scan repeated,
// each copy passing over every block of the claimed picture with almost no data.
inline QByteArray ManyEmptyScans(int scans, int width, int height) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    const QByteArray grey = EncodeJpeg(picture, Greyscale(true));
    const int own = static_cast<int>(grey.count(QByteArray("\xFF\xDA", 2)));
    return WithClaimedSize(WithRepeatedLastScan(grey, scans - own), width, height);
}

// The body of an APP1 segment holding one TIFF directory with one entry.
inline QByteArray ExifBody(int orientation, bool bigEndian, quint32 directory = 8, int type = 3) {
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

inline QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& body) {
    const int length = static_cast<int>(body.size()) + 2;
    const char marker[] = {'\xFF', '\xE1', static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.left(2) + QByteArray(marker, 4) + body + jpeg.mid(2);
}

} // namespace jpeg_fixtures
