// Picture files read by Qt's own image readers (BMP, ICO, PNG, GIF, WebP, TIFF, SVG).
#pragma once

#include "DecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// What the picture is read for: a vector picture is drawn straight at the size it is needed in.
enum class PictureUse { NaturalSize, ListPicture };

// Reads the file (ReadPictureFile) with Qt's reader for the format ("bmp", "svg", ...), never
// guessing another format from the content. The first frame of an animation; TIFF orientation
// applied. The result may have transparency. Data that ends before the picture does is an error,
// also where Qt's reader would fill the rest in. The picture's pixels are reserved from the
// process's decode budget into held before they are allocated: the caller keeps held as long as
// the full-size picture lives. Throws as MakeListPicture.
QImage ReadQtPicture(const QString& path, const QByteArray& format, PictureUse use,
                     DecodeBudget::Reservation& held);

// As above from the file's bytes; path only names the picture in messages.
QImage ReadQtPicture(const QByteArray& data, const QString& path, const QByteArray& format,
                     PictureUse use, DecodeBudget::Reservation& held);
