// Picture files made by the tests: a temporary folder without dots, writers for each format, and
// colour checks with a tolerance for lossy formats.
#pragma once

#include "pictures/DecodeBudget.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// A temporary folder whose path holds no ".", so the half-size rule for ".jpg" paths sees only
// the names the tests choose.
class PictureFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        if (folder_.path().contains(u'.'))
            GTEST_SKIP() << "the temporary folder's path has a dot: "
                         << folder_.path().toStdString();
    }

    // Writes the bytes to the name below the folder (sub-folders are made) and gives the path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = folder_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
};

// The process's decode budget at a test's own limit, as it was again afterwards.
class BudgetLimit {
public:
    explicit BudgetLimit(std::uint64_t limit) : before_(PictureDecodeBudget().Limit()) {
        PictureDecodeBudget().SetLimit(limit);
        PictureDecodeBudget().ResetPeak();
    }
    ~BudgetLimit() { PictureDecodeBudget().SetLimit(before_); }
    BudgetLimit(const BudgetLimit&) = delete;
    BudgetLimit& operator=(const BudgetLimit&) = delete;

private:
    std::uint64_t before_;
};

// The picture in a format of Qt's writers ("bmp", "png", ...).
inline QByteArray Encoded(const QImage& picture, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(picture)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// A GIF with one frame of one colour per entry (at most four). The LZW data sends every pixel
// as a literal and a clear code after every second one, so the code width stays 3 bits.
inline QByteArray SolidFramesGif(int width, int height, const std::vector<QColor>& frames) {
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int value) {
        gif.append(static_cast<char>(value & 0xFF));
        gif.append(static_cast<char>(value >> 8));
    };
    put16(width);
    put16(height);
    gif.append("\x81\x00\x00", 3); // a global table of 4 colours
    for (int i = 0; i < 4; ++i) {
        const QColor colour = i < int(frames.size()) ? frames[i] : QColor(Qt::black);
        gif.append(static_cast<char>(colour.red()));
        gif.append(static_cast<char>(colour.green()));
        gif.append(static_cast<char>(colour.blue()));
    }
    for (int index = 0; index < int(frames.size()); ++index) {
        gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // 0.1 s per frame
        gif.append('\x2C');
        put16(0);
        put16(0);
        put16(width);
        put16(height);
        gif.append('\x00');
        gif.append('\x02'); // LZW minimum code size: clear 4, end 5
        QByteArray data;
        unsigned bits = 0;
        int count = 0;
        const auto code = [&](unsigned value) {
            bits |= value << count;
            count += 3;
            while (count >= 8) {
                data.append(static_cast<char>(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < width * height; ++pixel) {
            if (pixel % 2 == 0)
                code(4);
            code(static_cast<unsigned>(index));
        }
        code(5);
        if (count > 0)
            data.append(static_cast<char>(bits & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(static_cast<char>(block.size()));
            gif.append(block);
        }
        gif.append('\x00');
    }
    gif.append('\x3B');
    return gif;
}

// A BMP of 8-bit run-length data (Qt's writer stores BMPs uncompressed only): the left half of
// each row in the first colour, the right half in the second.
inline QByteArray Rle8Bmp(int width, int height, QColor left, QColor right) {
    const auto put = [](QByteArray& bytes, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>(value >> (8 * i)));
    };
    QByteArray runs;
    for (int y = 0; y < height; ++y) {
        for (const auto& [count, index] : {std::pair{width / 2, 0}, {width - width / 2, 1}})
            for (int done = 0; done < count; done += 255) {
                runs.append(static_cast<char>(std::min(255, count - done)));
                runs.append(static_cast<char>(index));
            }
        runs.append("\0\0", 2); // end of the row
    }
    runs.append("\0\1", 2); // end of the picture
    const quint32 offset = 14 + 40 + 2 * 4;
    QByteArray bmp("BM");
    put(bmp, offset + static_cast<quint32>(runs.size()), 4);
    put(bmp, 0, 4);
    put(bmp, offset, 4);
    put(bmp, 40, 4);
    put(bmp, static_cast<quint32>(width), 4);
    put(bmp, static_cast<quint32>(height), 4);
    put(bmp, 1, 2); // planes
    put(bmp, 8, 2); // bits per pixel
    put(bmp, 1, 4); // BI_RLE8
    put(bmp, static_cast<quint32>(runs.size()), 4);
    put(bmp, 2835, 4); // 72 dpi
    put(bmp, 2835, 4);
    put(bmp, 2, 4); // colours used
    put(bmp, 0, 4);
    for (const QColor& colour : {left, right})
        put(bmp, static_cast<quint32>(colour.rgb() & 0xFFFFFF), 4); // blue, green, red, 0
    return bmp + runs;
}

// An SVG of width x height pixels, its left half rgb(230, 20, 20), its right half
// rgb(20, 40, 220), and then `more`.
inline QByteArray HalvesSvg(int width, int height, const QString& more = {}) {
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                          R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="%1" height="%2">)"
                          R"(<rect width="%3" height="%2" fill="#e61414"/>)"
                          R"(<rect x="%3" width="%3" height="%2" fill="#1428dc"/>%4</svg>)")
        .arg(width)
        .arg(height)
        .arg(width / 2)
        .arg(more)
        .toUtf8();
}

// True when every channel is within the tolerance of the colour.
inline testing::AssertionResult Near(QRgb actual, QColor expected, int tolerance) {
    const int difference = std::max({std::abs(qRed(actual) - expected.red()),
                                     std::abs(qGreen(actual) - expected.green()),
                                     std::abs(qBlue(actual) - expected.blue())});
    if (difference <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "rgb(" << qRed(actual) << ", " << qGreen(actual) << ", " << qBlue(actual)
           << ") is not within " << tolerance << " of rgb(" << expected.red() << ", "
           << expected.green() << ", " << expected.blue() << ")";
}

// The JPEG with an EXIF segment right after its start marker that gives the orientation.
inline QByteArray WithOrientation(const QByteArray& jpeg, int orientation, bool bigEndian) {
    QByteArray body("Exif\0\0", 6);
    const auto put = [&body, bigEndian](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            body.append(static_cast<char>(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
    };
    body.append(bigEndian ? "MM" : "II");
    put(42, 2);
    put(8, 4);      // the directory follows the TIFF header
    put(1, 2);      // one entry:
    put(0x0112, 2); // orientation,
    put(3, 2);      // SHORT,
    put(1, 4);      // one value
    put(static_cast<unsigned>(orientation), 2);
    put(0, 2); // padding of the 4-byte value field
    put(0, 4); // no next directory
    const int length = static_cast<int>(body.size()) + 2;
    const char marker[] = {'\xFF', '\xE1', static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.left(2) + QByteArray(marker, 4) + body + jpeg.mid(2);
}

// The JPEG with its baseline frame header claiming another size.
inline QByteArray JpegClaiming(QByteArray jpeg, int width, int height) {
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// An icon file holding the pictures in this order, each stored as Qt's writer stores it alone.
inline QByteArray MultiImageIco(const std::vector<QImage>& pictures) {
    // A single-picture icon is a 6-byte header, one 16-byte entry, then the picture's data.
    QByteArray entries;
    QByteArray data;
    const int count = static_cast<int>(pictures.size());
    for (const QImage& picture : pictures) {
        const QByteArray single = Encoded(picture, "ico");
        QByteArray entry = single.mid(6, 16);
        const quint32 offset = static_cast<quint32>(6 + 16 * count + data.size());
        for (int i = 0; i < 4; ++i)
            entry[12 + i] = static_cast<char>(offset >> (8 * i));
        entries += entry;
        data += single.mid(22);
    }
    QByteArray header("\0\0\1\0", 4);
    header.append(static_cast<char>(count));
    header.append('\0');
    return header + entries + data;
}
