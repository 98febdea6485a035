// Making a list picture from a picture file: loaded by extension and scaled to a long side of 200.
#include "ListPicture.h"

#include "JpegPicture.h"
#include "MetafileClient.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "PicturePixels.h"
#include "QtPicture.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

enum class Decoder { Qt, Jpeg, Metafile };

struct Format {
    const char* extension; // lower case
    Decoder decoder;
    const char* qtFormat; // the Qt reader's name for it
};

constexpr Format Formats[] = {
    {"bmp", Decoder::Qt, "bmp"},         {"ico", Decoder::Qt, "ico"},
    {"png", Decoder::Qt, "png"},         {"gif", Decoder::Qt, "gif"},
    {"webp", Decoder::Qt, "webp"},       {"tif", Decoder::Qt, "tiff"},
    {"tiff", Decoder::Qt, "tiff"},       {"svg", Decoder::Qt, "svg"},
    {"jpg", Decoder::Jpeg, nullptr},     {"jpeg", Decoder::Jpeg, nullptr},
    {"emf", Decoder::Metafile, nullptr}, {"wmf", Decoder::Metafile, nullptr},
};

// The format of the file's extension in any letter case, or null.
const Format* FindFormat(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    const auto found = std::find_if(std::begin(Formats), std::end(Formats), [&](const Format& f) {
        return extension == QLatin1String(f.extension);
    });
    return found == std::end(Formats) ? nullptr : found;
}

// An unknown extension is a load error.
const Format& FormatOf(const QString& path) {
    const Format* format = FindFormat(path);
    if (!format)
        ThrowUnknownFormat(path);
    return *format;
}

QImage LoadMetafile(const QString& path) {
    // The helper reports its own failures and runs under a time limit; what no picture file can
    // be is refused here as for the others.
    CheckPictureFile(path);
    const QImage picture = RenderMetafile(path);
    if (picture.isNull())
        ThrowDamaged(path, QStringLiteral("Metadatei"));
    return picture;
}

QImage Finished(const QString& path, const QImage& picture) {
    QImage result = OnWhite(picture);
    if (result.isNull())
        ThrowNoMemory(path);
    return result;
}

QImage ToListPicture(const QString& path, const QImage& loaded) {
    return Finished(path, ScaledTo(loaded, ListPictureSize(loaded.size())));
}

} // namespace

QSize ListPictureSize(QSize loaded) {
    const int width = loaded.width();
    const int height = loaded.height();
    if (width <= 0 || height <= 0)
        return {};
    // Division first, then the product, rounded half to even (nearbyint under the default
    // rounding mode): the order decides cases such as 48 x 15, whose 62.5
    // becomes 62.50000000000001. Never below 1, so that a sliver still makes a picture a list file
    // can hold.
    const auto rounded = [](double value) {
        return std::max(1, static_cast<int>(std::nearbyint(value)));
    };
    constexpr double side = ListPictureSide;
    if (width > height)
        return {ListPictureSide, rounded(side / width * height)};
    return {rounded(side / height * width), ListPictureSide};
}

bool HasListPictureExtension(const QString& path) {
    return FindFormat(path) != nullptr;
}

bool TakesHalfSizeJpegPath(const QString& path) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        return false;
    QString tail = path.mid(dot);
    for (QChar& c : tail)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return tail == u".jpg";
}

QImage MakeListPicture(const QString& path, PictureRules rules) {
    const Format& format = FormatOf(path);
    switch (format.decoder) {
    case Decoder::Jpeg:
        return MakeJpegListPicture(path,
                                   rules == PictureRules::Faces && TakesHalfSizeJpegPath(path));
    case Decoder::Metafile:
        return ToListPicture(path, LoadMetafile(path));
    case Decoder::Qt:
        break;
    }
    DecodeBudget::Reservation held; // until the full-size picture is gone
    return ToListPicture(path, ReadQtPicture(path, format.qtFormat, PictureUse::ListPicture, held));
}

QImage MakeListPictureFromData(const QString& name, const QByteArray& data, PictureRules rules) {
    const Format& format = FormatOf(name);
    switch (format.decoder) {
    case Decoder::Jpeg:
        return MakeJpegListPictureFromData(
            name, data, rules == PictureRules::Faces && TakesHalfSizeJpegPath(name));
    case Decoder::Metafile:
        ThrowNoReader(name, QFileInfo(name).suffix().toUpper());
    case Decoder::Qt:
        break;
    }
    DecodeBudget::Reservation held; // until the full-size picture is gone
    return ToListPicture(name,
                         ReadQtPicture(data, name, format.qtFormat, PictureUse::ListPicture, held));
}

QImage LoadPictureFile(const QString& path) {
    const Format& format = FormatOf(path);
    DecodeBudget::Reservation held; // until the picture on white replaces the one read
    switch (format.decoder) {
    case Decoder::Jpeg:
        return LoadJpegPicture(path, held);
    case Decoder::Metafile:
        return Finished(path, LoadMetafile(path));
    case Decoder::Qt:
        break;
    }
    return Finished(path, ReadQtPicture(path, format.qtFormat, PictureUse::NaturalSize, held));
}
