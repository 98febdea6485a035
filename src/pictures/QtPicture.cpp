// Picture files read by Qt's own image readers (BMP, ICO, PNG, GIF, WebP, TIFF, SVG).
#include "pictures/QtPicture.h"

#include "pictures/ListPicture.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "platform/JpegCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <utility>

namespace {

// The file's bytes as a device that notes how the reader's reads ended. Unbuffered, so that each
// read the reader asks for reaches readData as it was asked.
class WatchedBytes : public QBuffer {
public:
    explicit WatchedBytes(const QByteArray& data) {
        setData(data);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool readShort = false; // a read got less than it asked for
    bool ranDry = false;    // a read found nothing left at all

    void Forget() { readShort = ranDry = false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = QBuffer::readData(data, maxSize);
        readShort = readShort || got < maxSize;
        ranDry = ranDry || (got == 0 && maxSize > 0);
        return got;
    }
};

// Qt's BMP reader leaves the rows it could not read black and its GIF reader keeps a frame cut
// short, both as a success; the other readers fail by themselves on data that ends early. The BMP
// reader asks for exactly a row or a byte of a run at a time, so any short read is missing data;
// the GIF reader reads on in chunks, the last one short, until its frame is complete or nothing
// is left.
bool EndedEarly(const QByteArray& format, const WatchedBytes& bytes) {
    if (format == "bmp")
        return bytes.readShort;
    if (format == "gif")
        return bytes.ranDry;
    return false;
}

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

namespace {

// The size the reader decodes the picture at: its natural size, for a list picture of an SVG
// the list picture's size; invalid when the reader cannot tell beforehand.
QSize DecodedSize(QImageReader& reader, const QByteArray& format, PictureUse use) {
    const QSize natural = reader.size();
    if (use == PictureUse::ListPicture && format == "svg" && natural.isValid())
        return ListPictureSize(natural);
    return natural;
}

// The reader for the data, reading only as the extension says; the icon of an icon file that
// makes the best card.
void SetUp(QImageReader& reader, const QByteArray& format) {
    reader.setAutoDetectImageFormat(false); // the extension alone chooses the decoder
    reader.setAutoTransform(true);
    // Qt's own limit (256 MiB by default) for readers that allocate through it; the size check
    // below covers every reader that tells its size beforehand, with 4 bytes per pixel.
    reader.setAllocationLimit(static_cast<int>(MaxDecodedBytes / (1024 * 1024)));
    if (format == "ico")
        JumpToLargestIcon(reader);
}

// What the reader takes for a picture of that size: its pixels, or when the size is not told
// beforehand as much as Qt lets it take.
std::uint64_t ReservedFor(QSize decoded) {
    return decoded.isValid() ? std::min<std::uint64_t>(PixelBytes(decoded), MaxDecodedBytes)
                             : MaxDecodedBytes;
}

} // namespace

std::uint64_t QtPictureMemory(const QByteArray& data, const QByteArray& format, PictureUse use,
                              bool whole) {
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    SetUp(reader, format);
    const QSize decoded = DecodedSize(reader, format, use);
    return decoded.isValid() || whole ? ReservedFor(decoded) : 0;
}

QImage ReadQtPicture(const QString& path, const QByteArray& format, PictureUse use,
                     DecodeBudget::Reservation& held) {
    ReservedPictureFile file =
        ReadReservedPictureFile(path, [&format, use](const QByteArray& data, bool whole) {
            return QtPictureMemory(data, format, use, whole);
        });
    held = std::move(file.held);
    return ReadQtPicture(file.bytes, path, format, use, held);
}

QImage ReadQtPicture(const QByteArray& data, const QString& path, const QByteArray& format,
                     PictureUse use, DecodeBudget::Reservation& held) {
    WatchedBytes device(data);
    // QImageReader is reentrant: one per call, so several threads can load at once.
    QImageReader reader(&device, format);
    SetUp(reader, format);
    const QSize natural = reader.size();
    if (natural.isValid())
        CheckPictureSize(path, natural);
    const QString name = QString::fromLatin1(format).toUpper();
    const QSize decoded = DecodedSize(reader, format, use);
    if (use == PictureUse::ListPicture && format == "svg" && decoded.isValid())
        reader.setScaledSize(decoded); // sharper than scaling drawn pixels
    // Data read from a file came with its reservation; other data reserves its pixels here.
    if (held.Bytes() == 0)
        held = PictureDecodeBudget().Reserve(ReservedFor(decoded));

    // Finding the size may read to the end (GIF counts its frames); only the picture's own
    // reads tell whether its data was all there.
    device.Forget();
    QImage picture;
    if (!reader.read(&picture)) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            ThrowNoReader(path, name);
        ThrowDamaged(path, name);
    }
    if (picture.isNull())
        ThrowDamaged(path, name);
    if (EndedEarly(format, device))
        ThrowEndsEarly(path, name);
    return picture;
}
