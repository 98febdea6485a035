// Files made by the list tool's tests: a temporary folder without dots, pictures in Qt's
// formats, and the records of a list file read back raw.
#pragma once

#include "PicListFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

// A temporary folder whose path holds no ".", so the half-size rule for ".jpg" paths sees only
// the names the tests choose.
class LstFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        if (folder_.path().contains(u'.'))
            GTEST_SKIP() << "the temporary folder's path has a dot: "
                         << folder_.path().toStdString();
    }

    // Writes the bytes to the name below the folder (sub-folders are made) and gives the path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

private:
    QTemporaryDir folder_;
};

// A picture of two colours (left third darker), told apart from others by its index.
inline QImage Picture(int index, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(index * 47 % 360, 200, 230));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 3; ++x)
            picture.setPixel(x, y, QColor::fromHsv(index * 91 % 360, 255, 110).rgb());
    }
    return picture;
}

// The picture in a format of Qt's writers ("bmp", "png", "ico", ...).
inline QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

inline QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A list file made of these records, with the count given.
inline QByteArray ListBytes(qint32 count, const std::vector<QByteArray>& jpegs) {
    QByteArray bytes = Int32(count);
    for (const QByteArray& jpeg : jpegs)
        bytes += Int32(static_cast<qint32>(jpeg.size())) + jpeg;
    return bytes;
}

// Every record's JPEG bytes as the file holds them.
inline std::vector<QByteArray> Records(const QString& listPath) {
    std::vector<QByteArray> records;
    PicListReader reader(listPath);
    const int count = reader.ReadCount(NoRecordLimit);
    for (int i = 0; i < count; ++i)
        records.push_back(reader.ReadRecordBytes());
    return records;
}
