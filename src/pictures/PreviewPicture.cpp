// The picture dialog's preview of a picture file: decoded no larger than the preview shows it.
#include "pictures/PreviewPicture.h"

#include "pictures/JpegPicture.h"
#include "pictures/ListPicture.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QByteArray>

QSize PreviewSize(QSize natural) {
    if (natural.width() <= ListPictureSide && natural.height() <= ListPictureSide)
        return natural;
    return ListPictureSize(natural);
}

namespace {

// The natural size upright, or an invalid size when the data holds no readable header.
QSize UprightNaturalSize(const QByteArray& data) {
    try {
        const JpegHeader header =
            ReadJpegHeader(data.constData(), static_cast<std::size_t>(data.size()));
        QSize natural(header.width, header.height);
        // Orientations 5 to 8 turn the picture by a quarter.
        if (header.orientation >= 5 && header.orientation <= 8)
            natural.transpose();
        return natural;
    } catch (const EJPEG&) {
        return {};
    }
}

// A picture the preview shows at its natural size is decoded whole; a larger one as its list
// picture.
bool ShownWhole(QSize natural) {
    return !natural.isValid() || PreviewSize(natural) == natural;
}

} // namespace

PreviewPicture JpegPreview(const QString& path) {
    const ReservedPictureFile file =
        ReadReservedPictureFile(path, [](const QByteArray& data, bool) {
            return ShownWhole(UprightNaturalSize(data)) ? JpegPictureMemory(data)
                                                        : JpegListPictureMemory(data, false);
        });
    const QSize natural = UprightNaturalSize(file.bytes);
    if (ShownWhole(natural)) {
        // Decoding the whole file says why a file without a readable header fails, naming it.
        const QImage picture = JpegNaturalPictureOf(path, file.bytes);
        return {picture, picture.size()};
    }
    return {JpegListPictureOf(path, file.bytes, false), natural};
}
