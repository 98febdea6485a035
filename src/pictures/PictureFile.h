// Picture files read by path: only regular files of a size a picture file can have, opened so
// that a FIFO or a device never blocks and read from that same descriptor.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The largest picture file we read. Camera photos take tens of MB; an uncompressed 24-bit BMP
// of 80 megapixels still fits, while a sparse or endless file is refused before it fills memory.
inline constexpr std::int64_t MaxPictureFileBytes = std::int64_t{256} * 1024 * 1024;

// The whole file. The path is opened once (following links) without blocking; anything but a
// regular file is an EFOpenError, as is a file that cannot be opened; a file larger than the
// limit in bytes (by its size or, for a file that says size 0 as in /proc, by what it gives) is
// an EInvalidGraphic; a failing read is an EReadError. Each text names the file.
QByteArray ReadPictureFile(const QString& path, std::int64_t limit = MaxPictureFileBytes);

// The checks of ReadPictureFile without reading, for a file another program reads.
void CheckPictureFile(const QString& path);
