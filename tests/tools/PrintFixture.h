// The print tests' folder: lists written as the editors write them, and the PDF rendered by
// poppler's tools as a user sees it.
#pragma once

#include "LstFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <cmath>
#include <vector>

inline constexpr double MillimetresPerInch = 25.4;

// A page as pdftoppm rendered it, read in millimetres from the page's top left.
struct Page {
    QImage image;
    int dpi = 0;

    int Px(double mm) const { return static_cast<int>(std::floor(mm * dpi / MillimetresPerInch)); }
    QRgb At(double x, double y) const { return image.pixel(Px(x), Px(y)); }
};

// Runs a poppler tool; fails the test when it is missing or fails.
inline QByteArray Poppler(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) {
        ADD_FAILURE() << tool << " is missing: scripts/install-deps.sh installs poppler-utils";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        ADD_FAILURE() << tool << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A list of these pictures, written as the editors write one.
inline void WriteList(const QString& path, const std::vector<QImage>& pictures) {
    PictureList list;
    for (const QImage& picture : pictures)
        list.Append(picture);
    WritePictureList(path, list);
}

inline std::vector<QImage> Solids(int count, QSize size = {16, 16}) {
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(
            list_fixtures::Solid(size.width(), size.height(), list_fixtures::ColourOf(i)));
    return pictures;
}

// The tests' folder, with the pages of a PDF rendered and the entries it holds.
class PrintFolder : public LstFolder {
protected:
    // Every page (or the pages first .. last) of the PDF rendered at dpi.
    std::vector<Page> Render(const QString& pdf, int dpi, int first = 0, int last = 0) {
        const QString folder = Path(QStringLiteral("seiten%1").arg(++renderings_));
        QDir().mkpath(folder);
        QStringList arguments = {"-r", QString::number(dpi), "-png"};
        if (first > 0)
            arguments += {"-f", QString::number(first), "-l", QString::number(last)};
        Poppler("pdftoppm", arguments + QStringList{pdf, folder + "/seite"});
        std::vector<Page> pages;
        for (const QString& name : QDir(folder).entryList({"seite*.png"}, QDir::Files, QDir::Name))
            pages.push_back(
                {QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32), dpi});
        return pages;
    }

    // Every file and folder below the test's folder, for "nothing was written".
    QSet<QString> Entries() const {
        QSet<QString> entries;
        QDirIterator it(Path(""),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.insert(it.next());
        return entries;
    }

private:
    int renderings_ = 0;
};
