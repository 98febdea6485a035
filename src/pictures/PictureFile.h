// Picture files read by path: only regular files of a size a picture file can have, opened so
// that a FIFO or a device never blocks and read from that same descriptor.
#pragma once

#include "pictures/DecodeBudget.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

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

// What decoding a picture file's data takes in memory besides the data itself, in bytes. Asked
// first with the file's first bytes (whole false), where it answers 0 when they do not tell, then
// with the whole file.
using DecodeMemory = std::function<std::uint64_t(const QByteArray& data, bool whole)>;

// A picture file's bytes and the reservation that covers them and their decoding.
struct ReservedPictureFile {
    QByteArray bytes;
    DecodeBudget::Reservation held;
};

// Reads the file as ReadPictureFile does, with its bytes and memory(bytes) reserved together
// from the process's decode budget before the bytes are read, so that the files in flight count
// against the same budget as the pictures decoded from them. The file's first bytes tell the
// size of almost every picture; when the whole file needs more than they told, its bytes are
// dropped, the whole reserved and the file read again (once; a file that grows again is an
// EReadError). The calling thread must hold no reservation: it waits for room holding none.
ReservedPictureFile ReadReservedPictureFile(const QString& path, const DecodeMemory& memory);
