// The last steps of every loaded picture: smooth scaling and transparency drawn over white.
#pragma once

#include <QImage>
#include <QSize>

// The picture smoothly scaled to exactly the size: averaged over each target pixel's area when
// reducing, interpolated when enlarging. A picture of that size already comes back as it is. A
// picture handed over (moved) is turned into the scaler's format in place where Qt can, so a
// large one is not copied first.
QImage ScaledTo(QImage picture, QSize size);

// The picture as QImage::Format_RGB32, its transparent parts drawn over white.
QImage OnWhite(const QImage& picture);
