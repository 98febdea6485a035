// The load errors of picture files, each a German text that names the file.
#pragma once

#include "platform/ShownPath.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>

// EFOpenError: the file is missing or may not be read.
[[noreturn]] void ThrowCannotOpen(const QString& path);

// EFOpenError: the path names a folder, a FIFO, a device or a socket, not a file.
[[noreturn]] void ThrowNotAFile(const QString& path);

// EInvalidGraphic: the file is larger than any picture file we read (limit in bytes).
[[noreturn]] void ThrowFileTooLarge(const QString& path, std::int64_t limit);

// EReadError: reading the open file failed.
[[noreturn]] void ThrowCannotRead(const QString& path);

// EInvalidGraphic: no decoder belongs to the file's extension.
[[noreturn]] void ThrowUnknownFormat(const QString& path);

// EInvalidGraphic: the decoder of the format (a name such as "BMP") cannot read the file.
[[noreturn]] void ThrowDamaged(const QString& path, const QString& format);

// EInvalidGraphic: this program has no reader for the format installed.
[[noreturn]] void ThrowNoReader(const QString& path, const QString& format);

// EInvalidGraphic: the file ends before the picture its header declares (format as above).
[[noreturn]] void ThrowEndsEarly(const QString& path, const QString& format);

// EInvalidGraphic: the pixels of the picture could not be allocated.
[[noreturn]] void ThrowNoMemory(const QString& path);

// Throws EInvalidGraphic when a picture of this size takes more than MaxDecodedBytes as 32-bit
// pixels; checked before any pixel is allocated.
void CheckPictureSize(const QString& path, QSize size);
