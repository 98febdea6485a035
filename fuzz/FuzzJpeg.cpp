// Fuzz target: our JPEG codec's header reader and decoder at full size, half size and through
// the DCT-scaled path, with the sizes each must give.
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "platform/JpegMarkers.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr qint64 LargePixels = qint64{1} << 16; // 256 x 256

// A decode that succeeds must give RGB32 pixels of the size the header promises.
void Expect(bool holds) {
    if (!holds)
        std::abort();
}

template <typename Decode> void Check(std::optional<QSize> expected, const Decode& decode) {
    try {
        const QImage picture = decode();
        Expect(!picture.isNull() && picture.format() == QImage::Format_RGB32);
        Expect(!expected || picture.size() == *expected);
    } catch (const EJPEG&) {
        // data that is no usable JPEG
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    std::optional<QSize> stored;
    try {
        const JpegHeader header = ReadJpegHeader(bytes, size);
        Expect(header.orientation >= 1 && header.orientation <= 8);
        stored = QSize(header.width, header.height);
    } catch (const EJPEG&) {
    }
    const auto scaled = [&stored](int eighths) -> std::optional<QSize> {
        if (!stored)
            return std::nullopt;
        return JpegScaledSize(*stored, eighths);
    };
    // A large picture decodes through the same code as a small one, but takes up to a second.
    // Only those whose scans may pass the scan budget are decoded (at 1/8): the refusal before
    // decoding is the path of large pictures alone.
    if (stored && qint64(stored->width()) * stored->height() > LargePixels) {
        std::uint64_t scans = 0;
        ForEachJpegScan(data, size, [&scans](const JpegScanComponents&) {
            ++scans;
            return true;
        });
        const std::uint64_t blocks = std::uint64_t(stored->width() / 8) * (stored->height() / 8);
        if (scans * blocks > MaxJpegScanWork)
            Check(scaled(1), [&] { return DecodeJpegEighths(bytes, size, 1); });
        return 0;
    }
    Check(stored, [&] { return DecodeJpeg(bytes, size); });
    Check(scaled(4), [&] { return DecodeJpeg(bytes, size, 2); });
    const int eighths = 1 + static_cast<int>(size % 8);
    Check(scaled(eighths), [&] { return DecodeJpegEighths(bytes, size, eighths); });
    return 0;
}
