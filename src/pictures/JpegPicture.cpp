// JPEG picture files through our libjpeg codec: EXIF orientation, and list pictures decoded with
// DCT scaling straight to little more than the size they need.
#include "pictures/JpegPicture.h"

#include "pictures/ListPicture.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "pictures/PicturePixels.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QByteArray>
#include <QTransform>
#include <algorithm>
#include <utility>

namespace {

constexpr int HalfSizeEighths = 4;

// Orientations 5 to 8 turn the picture by a quarter: width and height swap.
bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The picture as the camera was held. The EXIF orientation says where the stored rows and
// columns belong; a quarter turn clockwise is rotate(90) in Qt's downward y.
QImage Upright(const QImage& picture, int orientation) {
    const auto quarter = [&picture](int degrees) {
        return picture.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
    case 2:
        return picture.mirrored(true, false);
    case 3:
        return picture.mirrored(true, true);
    case 4:
        return picture.mirrored(false, true);
    case 5: // transposed: the stored rows become columns
        return quarter(90).mirrored(true, false);
    case 6:
        return quarter(90);
    case 7: // transposed across the other diagonal
        return quarter(90).mirrored(false, true);
    case 8:
        return quarter(270);
    default:
        return picture;
    }
}

[[noreturn]] void ThrowJpegError(const QString& path, const EJPEG& error) {
    throw EJPEG(QStringLiteral("Die Datei %1 kann nicht geladen werden: %2")
                    .arg(ShownPath(path), QString::fromStdString(error.what()))
                    .toStdString());
}

struct JpegFile {
    QByteArray bytes;
    JpegHeader header;
};

JpegFile JpegFileOf(const QString& path, QByteArray bytes) {
    JpegFile file{std::move(bytes), {}};
    try {
        file.header = ReadJpegHeader(file.bytes.constData(), std::size_t(file.bytes.size()));
    } catch (const EJPEG& error) {
        ThrowJpegError(path, error);
    }
    CheckPictureSize(path, QSize(file.header.width, file.header.height));
    return file;
}

// The picture's own pixels in the decode at eighths/8: libjpeg-turbo rounds each side up, and
// its last row and column then stand for only part of one (the rest is the block padding). Up
// to half a row of picture they are left out, so that the reduction neither stretches the
// picture by almost a row nor squeezes it by more than half of one.
QSize UsableSize(QSize stored, int eighths) {
    return {std::max(1, (stored.width() * eighths + 4) / 8),
            std::max(1, (stored.height() * eighths + 4) / 8)};
}

// The usable part of the decoded picture scaled to the size; one area-averaging step at most.
QImage UsableScaledTo(const QImage& decoded, QSize usable, QSize size) {
    if (usable == size)
        return decoded.size() == size ? decoded : decoded.copy(QRect(QPoint(0, 0), size));
    // A view of the decoded pixels, no copy; scaling makes new pixels, so none outlive it.
    const QImage view(decoded.constBits(), usable.width(), usable.height(), decoded.bytesPerLine(),
                      decoded.format());
    return ScaledTo(view, size);
}

// How the list picture of a JPEG of that header is decoded.
struct ListDecode {
    QSize stored;
    QSize storedTarget; // the list picture's size before it is turned upright
    int eighths;
};

ListDecode ListDecodeOf(const JpegHeader& header, bool halfSize, const PictureSizeRule& size) {
    const QSize stored(header.width, header.height);
    const QSize loaded = halfSize ? JpegScaledSize(stored, HalfSizeEighths) : stored;
    // The size rule sees the upright picture; the decoder works on the stored one.
    const bool swaps = SwapsSides(header.orientation);
    const QSize target = size(swaps ? loaded.transposed() : loaded);
    const QSize storedTarget = swaps ? target.transposed() : target;
    // libjpeg-turbo's DCT scaling does most of the reduction almost for free while decoding;
    // the smallest scale that still covers the target leaves one short area-averaging step.
    return {stored, storedTarget, JpegEighthsFor(stored, storedTarget)};
}

// What a decode at eighths/8 takes: its pixels and libjpeg's whole-picture buffers. Pictures
// no decode takes count nothing here: the decoder refuses them before it allocates anything.
std::uint64_t DecodeBytes(const JpegHeader& header, int eighths) {
    const QSize stored(header.width, header.height);
    if (PixelBytes(stored) > MaxDecodedBytes)
        return 0;
    return PixelBytes(JpegScaledSize(stored, eighths)) +
           std::min<std::uint64_t>(header.bufferBytes, MaxDecodedBytes);
}

// The memory of a decode by the header in data, or 0 when data holds none.
template <class Rule> std::uint64_t MemoryOf(const QByteArray& data, Rule rule) {
    try {
        return rule(ReadJpegHeader(data.constData(), std::size_t(data.size())));
    } catch (const EJPEG&) {
        return 0;
    }
}

} // namespace

int JpegEighthsFor(QSize stored, QSize target) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize usable = UsableSize(stored, eighths);
        if (usable.width() >= target.width() && usable.height() >= target.height())
            return eighths;
    }
    return 8;
}

std::uint64_t JpegListPictureMemory(const QByteArray& data, bool halfSize,
                                    const PictureSizeRule& size) {
    return MemoryOf(data, [halfSize, &size](const JpegHeader& header) {
        return DecodeBytes(header, ListDecodeOf(header, halfSize, size).eighths);
    });
}

std::uint64_t JpegPictureMemory(const QByteArray& data) {
    return MemoryOf(data, [](const JpegHeader& header) { return DecodeBytes(header, 8); });
}

QImage JpegListPictureOf(const QString& path, const QByteArray& bytes, bool halfSize,
                         const PictureSizeRule& size) {
    const JpegFile file = JpegFileOf(path, bytes);
    const ListDecode plan = ListDecodeOf(file.header, halfSize, size);
    QImage decoded;
    try {
        decoded = DecodeJpegEighths(file.bytes.constData(), std::size_t(file.bytes.size()),
                                    plan.eighths, ShortJpeg::Refuse);
    } catch (const EJPEG& error) {
        ThrowJpegError(path, error);
    }
    // Turning the picture upright last moves only the list picture's pixels.
    return Upright(
        UsableScaledTo(decoded, UsableSize(plan.stored, plan.eighths), plan.storedTarget),
        file.header.orientation);
}

QImage JpegNaturalPictureOf(const QString& path, const QByteArray& bytes) {
    const JpegFile file = JpegFileOf(path, bytes);
    try {
        const QImage picture = DecodeJpeg(file.bytes.constData(), std::size_t(file.bytes.size()), 1,
                                          ShortJpeg::Refuse);
        return Upright(picture, file.header.orientation);
    } catch (const EJPEG& error) {
        ThrowJpegError(path, error);
    }
}

QImage LoadJpegPicture(const QString& path, DecodeBudget::Reservation& held) {
    ReservedPictureFile file = ReadReservedPictureFile(
        path, [](const QByteArray& data, bool) { return JpegPictureMemory(data); });
    held = std::move(file.held);
    return JpegNaturalPictureOf(path, file.bytes);
}

QImage MakeJpegListPicture(const QString& path, bool halfSize, const PictureSizeRule& size) {
    // Held until the decoded picture is gone, which JpegListPictureOf drops before it returns.
    const ReservedPictureFile file =
        ReadReservedPictureFile(path, [halfSize, &size](const QByteArray& data, bool) {
            return JpegListPictureMemory(data, halfSize, size);
        });
    return JpegListPictureOf(path, file.bytes, halfSize, size);
}

QImage MakeJpegListPictureFromData(const QString& name, const QByteArray& bytes, bool halfSize) {
    const DecodeBudget::Reservation held =
        PictureDecodeBudget().Reserve(JpegListPictureMemory(bytes, halfSize));
    return JpegListPictureOf(name, bytes, halfSize);
}
