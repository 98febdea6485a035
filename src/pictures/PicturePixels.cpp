// The last steps of every loaded picture: smooth scaling and transparency drawn over white.
#include "pictures/PicturePixels.h"

#include <QColor>
#include <QPainter>

QImage ScaledTo(QImage picture, QSize size) {
    if (picture.size() == size)
        return picture;
    // Premultiplied alpha, so the colour of a fully transparent pixel never bleeds into its
    // neighbours; 32-bit formats are the ones Qt's smooth scaler handles without a detour.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    picture.convertTo(format);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage OnWhite(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage result(picture.size(), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    painter.end();
    return result;
}
