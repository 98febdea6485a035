// The print tests' folder: lists written as the editors write them, and the PDF as poppler's tools
// see it: its pages rendered, its text with where each word stands, its stored images.
#pragma once

#include "LstFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <vector>

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerMillimetre = 72 / MillimetresPerInch;

// A page as pdftoppm rendered it, read in millimetres from the page's top left.
struct Page {
    QImage image;
    int dpi = 0;

    int Px(double mm) const { return static_cast<int>(std::floor(mm * dpi / MillimetresPerInch)); }
    QRgb At(double x, double y) const { return image.pixel(Px(x), Px(y)); }
};

// The cards of one sheet as the tests work them out from the paper and the card's side.
struct Grid {
    double left, top, card;
    int columns, rows;

    double X(int slot) const { return left + slot % columns * card; }
    double Y(int slot) const { return top + slot / columns * card; }
    double Right() const { return left + columns * card; }
    double Bottom() const { return top + rows * card; }
};

inline constexpr Grid A4Grid{30, 23.5, 50, 3, 5}; // 50 mm cards on A4

inline bool IsWhite(QRgb pixel) {
    return qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250;
}

// Within 24 of the colour in each channel (PictureFiles.h's Near takes any tolerance).
inline bool Near(QRgb pixel, QColor colour) {
    return list_fixtures::ChannelDiff(pixel, colour.rgb()) <= 24;
}

inline std::string Rgb(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

// The darkest grey among the pixel at x, y (mm) and its eight neighbours.
inline int Darkest(const Page& page, double x, double y) {
    int least = 255;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            least = std::min(least, qGray(page.image.pixel(page.Px(x) + dx, page.Px(y) + dy)));
    }
    return least;
}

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

// Every page (or the pages first .. last) of the PDF rendered at dpi into the folder.
inline std::vector<Page> RenderPages(const QString& pdf, const QString& folder, int dpi,
                                     int first = 0, int last = 0) {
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

// The text of one page (1-based), lines as pdftotext reads them.
inline QString PageText(const QString& pdf, int page) {
    return QString::fromUtf8(
        Poppler("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}));
}

// A word of a page and the middle of its box, in millimetres from the page's top left.
struct Word {
    QString text;
    double x, y;
};

inline std::vector<Word> PageWords(const QString& pdf, int page) {
    const QString html =
        QString::fromUtf8(Poppler("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                QString::number(page), pdf, "-"}));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back(
            {m.captured(5),
             (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 / PointsPerMillimetre,
             (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 / PointsPerMillimetre});
    }
    return words;
}

// One use of a stored image on a page, as pdfimages -list tells it.
struct StoredImage {
    int page = 0;
    int width = 0;
    int height = 0;
    QString colour; // "rgb", "gray", ...
    QString coding; // "jpeg" for a DCT stream, "image" for pixels without loss
    int object = 0; // the same number for every use of one stored image
};

inline std::vector<StoredImage> StoredImages(const QString& pdf) {
    const QStringList lines = QString::fromUtf8(Poppler("pdfimages", {"-list", pdf}))
                                  .split('\n', Qt::SkipEmptyParts)
                                  .mid(2);
    std::vector<StoredImage> images;
    for (const QString& line : lines) {
        const QStringList field = line.simplified().split(' ');
        if (field.size() < 11) {
            ADD_FAILURE() << "pdfimages wrote " << line.toStdString();
            continue;
        }
        images.push_back({field[0].toInt(), field[3].toInt(), field[4].toInt(), field[5], field[8],
                          field[10].toInt()});
    }
    return images;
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
        return RenderPages(pdf, Path(QStringLiteral("seiten%1").arg(++renderings_)), dpi, first,
                           last);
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

    // The stored images of the PDF as files: a DCT stream's bytes as they are (".jpg"), others
    // as PNG; one per use, in the order of StoredImages.
    std::vector<QString> ExtractImages(const QString& pdf) {
        const QString folder = Path(QStringLiteral("bilder%1").arg(++renderings_));
        QDir().mkpath(folder);
        Poppler("pdfimages", {"-j", "-png", pdf, folder + "/bild"});
        std::vector<QString> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            files.push_back(QDir(folder).filePath(name));
        return files;
    }

private:
    int renderings_ = 0;
};
