// JPEG picture files through our libjpeg codec: EXIF orientation, and list pictures decoded with
// DCT scaling straight to little more than the size they need.
#pragma once

#include "pictures/DecodeBudget.h"
#include "pictures/ListPicture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// The smallest M (1 to 8) whose M/8 scaled decode of a picture of the stored size has at least
// the target's size in both sides, counting a last row or column only when it holds at least
// half a row of the picture; 8 when even the full size is smaller.
int JpegEighthsFor(QSize stored, QSize target);

// What decoding the JPEG data takes in memory (its pixels at the scale decoded and libjpeg's
// whole-picture buffers): for its list picture (or the picture of another size rule), and at its
// natural size. 0 when the data holds no readable header, or one of a picture no decode takes
// (the decoder refuses it before it allocates anything).
std::uint64_t JpegListPictureMemory(const QByteArray& data, bool halfSize,
                                    const PictureSizeRule& size = ListPictureSize);
std::uint64_t JpegPictureMemory(const QByteArray& data);

// The picture at its natural size, turned upright by its EXIF orientation. The file's bytes and
// its pixels are reserved from the decode budget into held, which the caller (holding no other
// reservation) keeps while the picture lives.
QImage LoadJpegPicture(const QString& path, DecodeBudget::Reservation& held);

// The list picture of a JPEG file, upright. Data that ends early is an error. halfSize: the size
// rule starts from the picture decoded at half size (each side halved, rounded up) instead of the
// full size. The file's bytes and the decode's memory are reserved from the process's decode
// budget while it runs. Another size rule than the list picture's makes a picture of its size.
QImage MakeJpegListPicture(const QString& path, bool halfSize,
                           const PictureSizeRule& size = ListPictureSize);

// As above from the file's bytes, reserving the decode's memory alone; name only names the
// picture in messages.
QImage MakeJpegListPictureFromData(const QString& name, const QByteArray& bytes, bool halfSize);

// The list picture, and the picture at its natural size turned upright by its EXIF
// orientation, of data whose memory (JpegListPictureMemory, JpegPictureMemory) the caller has
// reserved; path names the picture in messages.
QImage JpegListPictureOf(const QString& path, const QByteArray& bytes, bool halfSize,
                         const PictureSizeRule& size = ListPictureSize);
QImage JpegNaturalPictureOf(const QString& path, const QByteArray& bytes);
