// Helpers of the list file tests: numbered pictures, list bytes written by hand, failure kinds.
#pragma once

#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace list_fixtures {

// A picture of one colour, told apart from its neighbours in a list by its hue.
inline QColor ColourOf(int index) {
    return QColor::fromHsv(index * 47 % 360, 220, 60 + index * 13 % 180);
}

inline QImage Solid(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

inline QImage Numbered(int index, int width = 8, int height = 8) {
    return Solid(width, height, ColourOf(index));
}

inline PictureList NumberedList(int count) {
    PictureList list;
    for (int i = 0; i < count; ++i)
        list.Append(Numbered(i));
    return list;
}

inline int ChannelDiff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Solid colours come back from JPEG within a few steps.
inline bool LooksLike(const QImage& picture, QColor colour) {
    return ChannelDiff(picture.pixel(picture.width() / 2, picture.height() / 2), colour.rgb()) <= 6;
}

inline QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline qint32 Int32At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

inline QByteArray Record(const QByteArray& jpeg) {
    return Int32(static_cast<qint32>(jpeg.size())) + jpeg;
}

inline QByteArray ListFile(qint32 count, const std::vector<QByteArray>& records) {
    QByteArray bytes = Int32(count);
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

inline QByteArray JpegOf(int index) {
    return EncodeJpeg(Numbered(index));
}

inline std::uint64_t ScanWorkOf(const QByteArray& jpeg) {
    return JpegScanWork(jpeg.constData(), static_cast<std::size_t>(jpeg.size()));
}

// What the list's budget charges for a record that decodes: its set-up, and its decoding work
// or, when that is less, its bytes at the cheapest rate.
inline std::uint64_t RecordWorkOf(const QByteArray& jpeg) {
    const auto size = static_cast<std::size_t>(jpeg.size());
    return RecordSetupWork +
           std::max(JpegDecodeWork(jpeg.constData(), size), std::uint64_t{size} * HuffmanByteWork);
}

// A photograph's kind of picture: shading, and a grain in every pixel as a camera's sensor gives
// it, which the JPEG data must carry.
inline QImage PhotoOf(int index, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t grain = 2463534242u ^ (std::uint32_t(index) * 2654435761u);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int jitter = static_cast<int>(grain % 25) - 12;
            row[x] = qRgb(std::clamp(30 + index % 7 * 20 + 150 * x / width + jitter, 0, 255),
                          std::clamp(50 + 160 * y / height + jitter, 0, 255),
                          std::clamp(200 - 120 * (x + y) / (width + height) + jitter, 0, 255));
        }
    }
    return picture;
}

// Where each record starts, read from the size fields of a list file.
inline std::vector<qsizetype> RecordOffsets(const QByteArray& file) {
    std::vector<qsizetype> offsets;
    qsizetype at = 4;
    for (qint32 i = 0; i < Int32At(file, 0); ++i) {
        offsets.push_back(at);
        at += 4 + Int32At(file, at);
    }
    return offsets;
}

enum class Failure { None, Open, Create, Read, Jpeg, OtherKind };

inline const char* Name(Failure failure) {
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
inline std::pair<Failure, std::string> FailureOf(const std::function<void()>& step) {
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

} // namespace list_fixtures
