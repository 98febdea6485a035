// The picture dialog's preview of a picture file: decoded no larger than the preview shows it.
#include "PreviewPicture.h"

#include "Errors.h"
#include "JpegCodec.h"
#include "JpegPicture.h"
#include "ListPicture.h"
#include "PictureErrors.h"
#include "PictureFile.h"

#include <QByteArray>

QSize PreviewSize(QSize natural) {
    if (natural.width() <= ListPictureSide && natural.height() <= ListPictureSide)
        return natural;
    return ListPictureSize(natural);
}

PreviewPicture JpegPreview(const QString& path) {
    const QByteArray bytes = ReadPictureFile(path);
    QSize natural;
    try {
        const JpegHeader header =
            ReadJpegHeader(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        natural = QSize(header.width, header.height);
        // Orientations 5 to 8 turn the picture by a quarter.
        if (header.orientation >= 5 && header.orientation <= 8)
            natural.transpose();
    } catch (const EJPEG&) {
        // Decoding the whole file says why, naming it.
    }
    if (!natural.isValid() || PreviewSize(natural) == natural) {
        DecodeBudget::Reservation held;
        const QImage picture = LoadJpegPicture(path, held);
        return {picture, picture.size()};
    }
    // A larger picture's preview is its list picture.
    return {MakeJpegListPictureFromData(path, bytes, false), natural};
}
