// Making a list picture from a picture file: loaded by extension and scaled to a long side of 200.
#pragma once

#include "platform/PreviewImage.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// Whose rules make the list picture: the card-face editor decodes ".jpg" paths at half size.
enum class PictureRules { Faces, Backs };

inline constexpr int ListPictureSide = 200;

// The size of the list picture for a loaded picture of the given size: the long side 200, the
// other 200 / long side * short side rounded to the nearest integer, an exact half to the even
// one, but at least 1. An empty size gives an empty size.
QSize ListPictureSize(QSize loaded);

// The size a picture of the loaded (upright) size is scaled to: ListPictureSize for a list picture.
using PictureSizeRule = std::function<QSize(QSize loaded)>;

// How large a picture to print is made: `side` pixels on its long side (it fits in a square of
// that side) or, to cover such a square, on its short side; never more than its own pixels.
struct PrintSize {
    int side = 0;
    bool cover = false;
};

// The size of the picture to print for a loaded picture of that size: the loaded size itself
// when its side in question is no longer than size.side, else scaled down to it, the other side
// rounded to the nearest integer (an exact half to the even one), at least 1.
QSize PrintPictureSize(QSize loaded, PrintSize size);

// True when the card-face editor decodes the path as a JPEG at half size: the whole path from
// its first "." on (also a dot in a folder name), lowered A-Z only, is ".jpg".
bool TakesHalfSizeJpegPath(const QString& path);

// True when the path's extension, in any letter case, is one the list pictures are made from.
bool HasListPictureExtension(const QString& path);

// Loads the file and makes its list picture (QImage::Format_RGB32, long side 200). Throws
// EInvalidGraphic, or an EStreamError for a file that cannot be read, with a German text that
// names the file: also for anything but a regular file, a file larger than any picture file
// (ReadPictureFile) and one whose data ends before its picture does. Safe to call from several
// threads at once; the full-size picture's memory is taken from the process's decode budget
// (PictureDecodeBudget) and given back before the call returns.
QImage MakeListPicture(const QString& path, PictureRules rules);

// The picture of the file at PrintPictureSize, for printing: read, decoded, bounded, refused and
// turned upright exactly as MakeListPicture under the card-back editor's rules reads it (every
// file at its full size), only scaled to another size. An SVG, which has no pixels of its own, is
// drawn at the size asked for (covering a square: up to twice that side long, then scaled).
QImage MakePrintPicture(const QString& path, PrintSize size);

// As MakeListPicture for a file of that name holding data, read from memory: the name chooses
// the decoder by its extension and names the picture in messages. EMF, WMF and SVG are drawn by
// the helper program from their files, so their data is refused here with EInvalidGraphic.
QImage MakeListPictureFromData(const QString& name, const QByteArray& data, PictureRules rules);

// The picture dialog's preview of a picture file, chosen by its extension: no larger than
// ListPictureSide on either side (PreviewSize), transparency drawn over white, with the natural
// size. Decoded under the same bounds as MakeListPicture, and throws as it does. Safe to call
// from several threads at once.
PreviewPicture LoadPreviewPicture(const QString& path);
