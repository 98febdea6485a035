// JPEG picture files through our libjpeg codec: EXIF orientation, and list pictures decoded with
// DCT scaling straight to little more than the size they need.
#pragma once

#include "DecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The smallest M (1 to 8) whose M/8 scaled decode of a picture of the stored size has at least
// the target's size in both sides, counting a last row or column only when it holds at least
// half a row of the picture; 8 when even the full size is smaller.
int JpegEighthsFor(QSize stored, QSize target);

// The picture at its natural size, turned upright by its EXIF orientation. Its pixels are
// reserved from the decode budget into held, which the caller keeps while the picture lives.
QImage LoadJpegPicture(const QString& path, DecodeBudget::Reservation& held);

// The list picture of a JPEG file, upright. Data that ends early is an error. halfSize: the size
// rule starts from the picture decoded at half size (each side halved, rounded up) instead of the
// full size.
QImage MakeJpegListPicture(const QString& path, bool halfSize);

// As above from the file's bytes; name only names the picture in messages.
QImage MakeJpegListPictureFromData(const QString& name, const QByteArray& bytes, bool halfSize);
