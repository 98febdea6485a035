// Fuzz target: the list reader over a list file's bytes, with the card faces' record limit and
// without one as for the card backs.
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QBuffer>
#include <QtEndian>

#include <cstdint>

namespace {

constexpr qint64 LargePixels = qint64{1} << 16; // 256 x 256

// Large pictures decode through the same code as small ones, only slower; the JPEG target
// decodes them at 1/8. Here the list's reading and its budget for them count.
bool IsLarge(const QByteArray& jpeg) {
    try {
        const JpegHeader header = ReadJpegHeader(jpeg.constData(), std::size_t(jpeg.size()));
        return qint64(header.width) * header.height > LargePixels;
    } catch (const EJPEG&) {
        return false;
    }
}

// Reads as the start-up loaders do: the count, then the records up to the first failure, each
// read apart from decoding it as the reading pipeline does.
void ReadList(const QByteArray& bytes, int recordLimit) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PicListReader reader(buffer, QStringLiteral("fuzz.lst"));
    PictureList pictures;
    try {
        const int count = reader.ReadCount(recordLimit);
        for (int number = 1; number <= count; ++number) {
            const QByteArray jpeg = reader.ReadRecordBytes();
            if (!IsLarge(jpeg))
                pictures.Append(reader.DecodeRecord(jpeg, number));
        }
    } catch (const EStreamError&) {
        // a damaged list: the pictures before the damage stay
    } catch (const EInvalidGraphic&) {
        // a record that does not decode
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadList(bytes, MaxFacePictures);
    // Without the limit only a longer list reads differently.
    if (size >= 4 && qFromLittleEndian<qint32>(data) > MaxFacePictures)
        ReadList(bytes, NoRecordLimit);
    return 0;
}
