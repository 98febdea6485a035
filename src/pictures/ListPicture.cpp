// Making a list picture from a picture file: loaded by extension and scaled to a long side of 200.
#include "pictures/ListPicture.h"

#include "metafile/MetafileClient.h"
#include "pictures/JpegPicture.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "pictures/PicturePixels.h"
#include "pictures/PreviewPicture.h"
#include "pictures/QtPicture.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

namespace {

// The helper program draws metafiles and SVG under its time and memory limits.
enum class Decoder { Qt, Jpeg, Helper };

struct Format {
    const char* extension; // lower case
    Decoder decoder;
    const char* qtFormat; // the Qt reader's name for it
    // A vector picture is drawn straight at its list size: sharper than scaling drawn pixels.
    bool drawnAtListSize = false;
};

constexpr Format Formats[] = {
    {"bmp", Decoder::Qt, "bmp"},       {"ico", Decoder::Qt, "ico"},
    {"png", Decoder::Qt, "png"},       {"gif", Decoder::Qt, "gif"},
    {"webp", Decoder::Qt, "webp"},     {"tif", Decoder::Qt, "tiff"},
    {"tiff", Decoder::Qt, "tiff"},     {"svg", Decoder::Helper, nullptr, true},
    {"jpg", Decoder::Jpeg, nullptr},   {"jpeg", Decoder::Jpeg, nullptr},
    {"emf", Decoder::Helper, nullptr}, {"wmf", Decoder::Helper, nullptr},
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

// The helper's PNG bytes and its pixels are reserved into held before they are read.
DrawnPicture LoadMetafile(const QString& path, DrawSize size, DecodeBudget::Reservation& held) {
    // The helper reports its own failures and runs under a time limit; what no picture file can
    // be is refused here as for the others.
    CheckPictureFile(path);
    return RenderInHelper(path, size, {}, [&held](std::uint64_t bytes) {
        held = PictureDecodeBudget().Reserve(bytes);
    });
}

QImage Finished(const QString& path, const QImage& picture) {
    QImage result = OnWhite(picture);
    if (result.isNull())
        ThrowNoMemory(path);
    return result;
}

QImage ToListPicture(const QString& path, QImage loaded,
                     const PictureSizeRule& rule = ListPictureSize) {
    const QSize size = rule(loaded.size());
    return Finished(path, ScaledTo(std::move(loaded), size));
}

// How a picture is made from its file: its size rule, the size the helper draws an SVG at, and
// whether a ".jpg" starts from its half-size decode.
struct MadeAs {
    PictureSizeRule size;
    DrawSize svg;
    PictureUse use;
    bool halfSizeJpeg;
};

// Runs a load; memory that runs out anywhere in it is a load error naming the file.
template <class Load> auto NamingMemory(const QString& path, Load&& load) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        ThrowNoMemory(path);
    }
}

} // namespace

QSize ListPictureSize(QSize loaded) {
    // The helper draws SVG pictures at this size itself, so the rule has one home.
    return LongSideSize(loaded, ListPictureSide);
}

QSize PrintPictureSize(QSize loaded, PrintSize size) {
    if (loaded.isEmpty())
        return {};
    const bool wide = loaded.width() > loaded.height();
    const int longSide = wide ? loaded.width() : loaded.height();
    const int shortSide = wide ? loaded.height() : loaded.width();
    if ((size.cover ? shortSide : longSide) <= size.side)
        return loaded;
    if (!size.cover)
        return LongSideSize(loaded, size.side);
    // The short side at size.side, the long one scaled alike, rounded as LongSideSize rounds.
    const int other =
        std::max(1, static_cast<int>(std::nearbyint(double(size.side) / shortSide * longSide)));
    return wide ? QSize(other, size.side) : QSize(size.side, other);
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

// The picture of the file, made as told.
QImage MakePicture(const QString& path, const MadeAs& how) {
    const Format& format = FormatOf(path);
    return NamingMemory(path, [&]() -> QImage {
        DecodeBudget::Reservation held; // until the full-size picture is gone
        switch (format.decoder) {
        case Decoder::Jpeg:
            return MakeJpegListPicture(path, how.halfSizeJpeg, how.size);
        case Decoder::Helper:
            return ToListPicture(
                path,
                LoadMetafile(path, format.drawnAtListSize ? how.svg : DrawSize{}, held).picture,
                how.size);
        case Decoder::Qt:
            break;
        }
        return ToListPicture(path, ReadQtPicture(path, format.qtFormat, how.use, held), how.size);
    });
}

QImage MakeListPicture(const QString& path, PictureRules rules) {
    return MakePicture(path, {ListPictureSize, DrawSize{DrawSize::Rule::LongSide, ListPictureSide},
                              PictureUse::ListPicture,
                              rules == PictureRules::Faces && TakesHalfSizeJpegPath(path)});
}

QImage MakePrintPicture(const QString& path, PrintSize size) {
    // A covering picture's long side is not known before the helper has drawn it: twice the
    // side covers every picture up to 2:1 at full sharpness, a longer one a little less sharp.
    const int drawn = std::min(size.cover ? 2 * size.side : size.side, kMaxMetafileSide);
    return MakePicture(path, {[size](QSize loaded) { return PrintPictureSize(loaded, size); },
                              DrawSize{DrawSize::Rule::LongSide, std::max(1, drawn)},
                              PictureUse::NaturalSize, false});
}

QImage MakeListPictureFromData(const QString& name, const QByteArray& data, PictureRules rules) {
    const Format& format = FormatOf(name);
    return NamingMemory(name, [&]() -> QImage {
        switch (format.decoder) {
        case Decoder::Jpeg:
            return MakeJpegListPictureFromData(
                name, data, rules == PictureRules::Faces && TakesHalfSizeJpegPath(name));
        case Decoder::Helper:
            ThrowNoReader(name, QFileInfo(name).suffix().toUpper());
        case Decoder::Qt:
            break;
        }
        DecodeBudget::Reservation held; // until the full-size picture is gone
        return ToListPicture(
            name, ReadQtPicture(data, name, format.qtFormat, PictureUse::ListPicture, held));
    });
}

PreviewPicture LoadPreviewPicture(const QString& path) {
    const Format& format = FormatOf(path);
    return NamingMemory(path, [&]() -> PreviewPicture {
        DecodeBudget::Reservation held; // until the picture read is scaled to the preview
        switch (format.decoder) {
        case Decoder::Jpeg:
            return JpegPreview(path);
        case Decoder::Helper: {
            const DrawnPicture drawn =
                LoadMetafile(path, DrawSize{DrawSize::Rule::Fit, ListPictureSide}, held);
            return {Finished(path, drawn.picture), drawn.natural};
        }
        case Decoder::Qt:
            break;
        }
        QImage natural = ReadQtPicture(path, format.qtFormat, PictureUse::NaturalSize, held);
        const QSize size = natural.size();
        return {Finished(path, ScaledTo(std::move(natural), PreviewSize(size))), size};
    });
}
