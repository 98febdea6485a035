// Pixel helpers shared by the control tests: a crisp font, grabbing, finding ink.
#pragma once

#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QWidget>

// A full block: its ink is a solid rectangle as wide as its advance.
inline const QString kBlock = QString(QChar(0x2588));
inline const QColor kFace = ToQColor(clBtnFace);
inline const QColor kBlue = ToQColor(clBlue);
inline const QColor kRed = ToQColor(clRed);

inline QFont CrispFont(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

inline QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of every pixel of the colour.
inline QRect InkOf(const QImage& image, QColor color) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}
