// Files made by the list tool's tests: the pictures tests' folder and writers, the list file
// tests' list bytes, pictures told apart by an index, the records of a list file read back, and
// the tool run as a program.
#pragma once

#include "ListFixtures.h"
#include "PictureFiles.h"
#include "piclist/PicListFile.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// The pictures tests' folder, with the bytes of a file read back.
class LstFolder : public PictureFolder {
protected:
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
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

using list_fixtures::Int32;

// A list file of these JPEGs as records, with the count given.
inline QByteArray ListBytes(qint32 count, const std::vector<QByteArray>& jpegs) {
    std::vector<QByteArray> records;
    for (const QByteArray& jpeg : jpegs)
        records.push_back(list_fixtures::Record(jpeg));
    return list_fixtures::ListFile(count, records);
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

struct Result {
    int exitCode = -1; // -1: crashed or did not end
    QString out;
    QString err;
};

// Starts the built tool; its stderr goes to errFile instead of a pipe when one is given.
inline void StartLst(QProcess& process, const QStringList& arguments, const QString& errFile = {}) {
    process.setProgram(QStringLiteral(GEMINO_LST_PROGRAM));
    process.setArguments(arguments);
    if (!errFile.isEmpty())
        process.setStandardErrorFile(errFile);
    process.start();
}

// Waits for the started tool and gives what it said.
inline Result Finished(QProcess& process) {
    Result result;
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "gemino-lst did not finish: "
                      << process.arguments().join(' ').toStdString();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the built tool; its stderr goes to errFile instead of a pipe when one is given.
inline Result Lst(const QStringList& arguments, const QString& errFile = {}) {
    QProcess process;
    StartLst(process, arguments, errFile);
    return Finished(process);
}

// Runs the tool with stderr on a pseudo terminal; gives what the terminal received.
inline QByteArray LstOnTerminal(const QStringList& arguments, Result& result) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo terminal";
        return {};
    }
    result = Lst(arguments, QString::fromLocal8Bit(::ptsname(master)));
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray seen;
    char buffer[4096];
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, got);
    ::close(master);
    return seen;
}
