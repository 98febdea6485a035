// Reading a JPEG's own bytes without libjpeg: its start-of-scan segments and the EXIF orientation.
#include "platform/JpegMarkers.h"

#include "platform/JpegCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char MarkerPrefix = 0xFF;
constexpr unsigned char StartOfImage = 0xD8;
constexpr unsigned char EndOfImage = 0xD9;
constexpr unsigned char StartOfScan = 0xDA;
constexpr unsigned char Temporary = 0x01;

bool IsRestart(unsigned char marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// The position of the next marker after entropy-coded data: a 0xFF that is neither stuffing
// (FF 00), a restart marker (FF D0..D7) nor fill before another 0xFF. size when there is none.
std::size_t EndOfEntropyData(const unsigned char* data, std::size_t size, std::size_t at) {
    // memchr, as a camera photo is megabytes of entropy-coded data with few 0xFF bytes.
    while (at + 1 < size) {
        const void* found = std::memchr(data + at, MarkerPrefix, size - 1 - at);
        if (found == nullptr)
            break;
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
        const unsigned char next = data[at + 1];
        if (next != 0x00 && next != MarkerPrefix && !IsRestart(next))
            return at;
        ++at;
    }
    return size;
}

constexpr std::size_t ExifPrefixSize = 6; // "Exif\0\0"
constexpr std::uint32_t OrientationTag = 0x0112;

// Reads unsigned numbers of a TIFF structure in its byte order; every read is checked against
// the end, in 64 bits so that an offset near 4 GB cannot wrap around.
struct TiffReader {
    const unsigned char* data;
    std::size_t size;
    bool littleEndian;

    bool Read(std::uint64_t offset, int bytes, std::uint32_t& value) const {
        if (offset > size || size - offset < static_cast<std::uint64_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint32_t byte = data[offset + static_cast<std::uint64_t>(i)];
            value |= littleEndian ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
        }
        return true;
    }
};

} // namespace

void ForEachJpegScan(const unsigned char* data, std::size_t size,
                     const std::function<bool(const JpegScanComponents&)>& onScan) {
    if (data == nullptr || size < 2 || data[0] != MarkerPrefix || data[1] != StartOfImage)
        return;
    std::size_t at = 2;
    while (at < size) {
        // Bytes that are no marker are skipped, as libjpeg does with a warning; then fill bytes.
        while (at < size && data[at] != MarkerPrefix)
            ++at;
        while (at < size && data[at] == MarkerPrefix)
            ++at;
        if (at >= size)
            return;
        const unsigned char marker = data[at++];
        if (marker == EndOfImage)
            return;
        if (marker == 0x00 || marker == StartOfImage || marker == Temporary || IsRestart(marker))
            continue; // no segment follows
        if (size - at < 2)
            return;
        const std::size_t length = std::size_t{data[at]} << 8 | data[at + 1];
        if (length < 2)
            return; // libjpeg refuses the file here
        if (marker == StartOfScan) {
            JpegScanComponents scan;
            if (length >= 3 && size - at >= 3) {
                scan.count = data[at + 2];
                const std::size_t end = std::min(size, at + length);
                for (int i = 0; i < std::min(scan.count, 4); ++i) {
                    const std::size_t id = at + 3 + 2 * static_cast<std::size_t>(i);
                    if (id < end)
                        scan.ids[i] = data[id];
                }
            }
            const std::size_t dataStart = std::min(size, at + length);
            const std::size_t dataEnd = EndOfEntropyData(data, size, dataStart);
            scan.dataBytes = dataEnd - dataStart;
            if (!onScan(scan) || size - at <= length)
                return;
            at = dataEnd;
            continue;
        }
        if (size - at <= length)
            return;
        at += length;
    }
}

bool IsExif(const unsigned char* data, std::size_t size) {
    return data != nullptr && size >= ExifPrefixSize &&
           std::memcmp(data, "Exif\0\0", ExifPrefixSize) == 0;
}

int ExifOrientation(const unsigned char* data, std::size_t size) {
    // The TIFF header: byte order "II" (little-endian) or "MM", 42, the offset of the first
    // directory; offsets count from the header's start.
    if (!IsExif(data, size) || size - ExifPrefixSize < 8)
        return 1;
    const unsigned char* header = data + ExifPrefixSize;
    const bool little = std::memcmp(header, "II", 2) == 0;
    if (!little && std::memcmp(header, "MM", 2) != 0)
        return 1;
    const TiffReader tiff{header, size - ExifPrefixSize, little};
    std::uint32_t value = 0;
    if (!tiff.Read(2, 2, value) || value != 42)
        return 1;
    std::uint32_t directory = 0;
    std::uint32_t count = 0;
    if (!tiff.Read(4, 4, directory) || !tiff.Read(directory, 2, count))
        return 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = std::uint64_t{directory} + 2 + std::uint64_t{i} * 12;
        std::uint32_t tag = 0;
        std::uint32_t type = 0;
        if (!tiff.Read(entry, 2, tag) || !tiff.Read(entry + 2, 2, type))
            return 1;
        if (tag != OrientationTag)
            continue;
        constexpr std::uint32_t Short = 3;
        if (type != Short || !tiff.Read(entry + 8, 2, value) || value < 1 || value > 8)
            return 1;
        return static_cast<int>(value);
    }
    return 1;
}
