// Picture files read by Qt's own image readers (BMP, ICO, PNG, GIF, WebP, TIFF, SVG).
#pragma once

#include "pictures/DecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

// What the picture is read for: a vector picture is drawn straight at the size it is needed in.
enum class PictureUse { NaturalSize, ListPicture };

// Reads the file (ReadReservedPictureFile) with Qt's reader for the format ("bmp", "svg", ...),
// never guessing another format from the content. The first frame of an animation; TIFF
// orientation applied. The result may have transparency. Data that ends before the picture does
// is an error, also where Qt's reader would fill the rest in. The file's bytes and the picture's
// pixels are reserved from the process's decode budget into held before they are allocated: the
// caller, holding no reservation, keeps held as long as the full-size picture lives. Throws as
// MakeListPicture.
QImage ReadQtPicture(const QString& path, const QByteArray& format, PictureUse use,
                     DecodeBudget::Reservation& held);

// As above from the file's bytes; path only names the picture in messages. An empty held gets
// the reservation of the pixels; a held reservation must already cover QtPictureMemory of the
// data.
QImage ReadQtPicture(const QByteArray& data, const QString& path, const QByteArray& format,
                     PictureUse use, DecodeBudget::Reservation& held);

// What Qt's reader takes for the picture in data, in bytes: its pixels when the reader tells
// their size beforehand. Otherwise as much as Qt lets a reader take, or 0 when data is only the
// file's start (whole false), where a later part may still tell.
std::uint64_t QtPictureMemory(const QByteArray& data, const QByteArray& format, PictureUse use,
                              bool whole);
