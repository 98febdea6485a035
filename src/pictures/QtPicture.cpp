// Picture files read by Qt's own image readers (BMP, ICO, PNG, GIF, WebP, TIFF, SVG).
#include "QtPicture.h"

#include "JpegCodec.h"
#include "ListPicture.h"
#include "PictureErrors.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// An icon file holds the same icon in several sizes; the largest makes the best card, where the
// first may be a 16 x 16 one blown up to 200.
void JumpToLargestIcon(QImageReader& reader) {
    int largest = 0;
    qint64 largestArea = -1;
    for (int index = 0; index < reader.imageCount(); ++index) {
        if (!reader.jumpToImage(index))
            return;
        const QSize size = reader.size();
        const qint64 area = qint64(size.width()) * size.height();
        if (area > largestArea) {
            largest = index;
            largestArea = area;
        }
    }
    reader.jumpToImage(largest);
}

} // namespace

QImage ReadQtPicture(const QString& path, const QByteArray& format, PictureUse use) {
    return ReadQtPicture(ReadPictureFile(path), path, format, use);
}

QImage ReadQtPicture(const QByteArray& data, const QString& path, const QByteArray& format,
                     PictureUse use) {
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    // QImageReader is reentrant: one per call, so several threads can load at once.
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false); // the extension alone chooses the decoder
    reader.setAutoTransform(true);
    // Qt's own limit (256 MiB by default) for readers that allocate through it; the size check
    // below covers every reader that tells its size beforehand, with 4 bytes per pixel.
    reader.setAllocationLimit(static_cast<int>(MaxDecodedBytes / (1024 * 1024)));
    if (format == "ico")
        JumpToLargestIcon(reader);
    const QSize natural = reader.size();
    if (natural.isValid())
        CheckPictureSize(path, natural);
    const QString name = QString::fromLatin1(format).toUpper();
    if (use == PictureUse::ListPicture && format == "svg" && natural.isValid())
        reader.setScaledSize(ListPictureSize(natural)); // sharper than scaling drawn pixels

    QImage picture;
    if (!reader.read(&picture)) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            ThrowNoReader(path, name);
        ThrowDamaged(path, name);
    }
    if (picture.isNull())
        ThrowDamaged(path, name);
    return picture;
}
