// The load errors of picture files, each a German text that names the file.
#pragma once

#include "ShownPath.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// EFOpenError: the file is missing or may not be read.
[[noreturn]] void ThrowCannotOpen(const QString& path);

// EInvalidGraphic: no decoder belongs to the file's extension.
[[noreturn]] void ThrowUnknownFormat(const QString& path);

// EInvalidGraphic: the decoder of the format (a name such as "BMP") cannot read the file.
[[noreturn]] void ThrowDamaged(const QString& path, const QString& format);

// EInvalidGraphic: this program has no reader for the format installed.
[[noreturn]] void ThrowNoReader(const QString& path, const QString& format);

// EInvalidGraphic: the pixels of the picture could not be allocated.
[[noreturn]] void ThrowNoMemory(const QString& path);

// Throws EInvalidGraphic when a picture of this size takes more than MaxDecodedBytes as 32-bit
// pixels; checked before any pixel is allocated.
void CheckPictureSize(const QString& path, QSize size);

// The whole file. EFOpenError when it cannot be opened, EReadError when reading fails.
QByteArray ReadPictureBytes(const QString& path);
