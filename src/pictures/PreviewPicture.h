// The picture dialog's preview of a picture file: decoded no larger than the preview shows it.
#pragma once

#include "platform/PreviewImage.h"

#include <QSize>
#include <QString>

// The size a picture of the natural size is shown at in the preview: the natural size when it
// fits in ListPictureSide × ListPictureSide, else its list picture's size.
QSize PreviewSize(QSize natural);

// The preview of a JPEG file, upright: a picture larger than the preview is decoded with DCT
// scaling at the smallest scale that covers its preview size, as its list picture is. Throws as
// MakeListPicture.
PreviewPicture JpegPreview(const QString& path);
