// The last steps of every loaded picture: smooth scaling and transparency drawn over white.
#pragma once

#include <QImage>
#include <QSize>

// The picture smoothly scaled to exactly the size: averaged over each target pixel's area when
// reducing, interpolated when enlarging. A picture of that size already comes back as it is.
QImage ScaledTo(const QImage& picture, QSize size);

// The picture as QImage::Format_RGB32, its transparent parts drawn over white.
QImage OnWhite(const QImage& picture);
