// The sizes the helper draws a picture at; shared by the renderer, the client and the list
// pictures.
#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>

// Longest side in pixels: a bigger one is a damaged or hostile header, and its bitmap alone would
// pass the helper's memory limit.
inline constexpr int kMaxMetafileSide = 10000;

// The size with a long side of `side`, the other side / long side × short side rounded to the
// nearest integer, an exact half to the even one, but at least 1. An empty size gives an empty
// size. The list pictures' size rule.
inline QSize LongSideSize(QSize size, int side) {
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0)
        return {};
    // Division first, then the product, rounded half to even (nearbyint under the default
    // rounding mode): the order decides cases such as 48 x 15, whose 62.5
    // becomes 62.50000000000001. Never below 1, so that a sliver still makes a picture.
    const auto rounded = [](double value) {
        return std::max(1, static_cast<int>(std::nearbyint(value)));
    };
    const double longSide = side;
    if (width > height)
        return {side, rounded(longSide / width * height)};
    return {rounded(longSide / height * width), side};
}

// How large the helper draws a picture.
struct DrawSize {
    enum class Rule {
        Natural,  // at its natural size
        LongSide, // at LongSideSize(natural, side), larger or smaller
        Fit,      // at its natural size when that fits in side × side, else as LongSide
    };
    Rule rule = Rule::Natural;
    int side = 0;
};

// The size a picture of the natural size is drawn at.
inline QSize DrawnSize(QSize natural, DrawSize draw) {
    switch (draw.rule) {
    case DrawSize::Rule::Natural:
        return natural;
    case DrawSize::Rule::Fit:
        if (natural.width() <= draw.side && natural.height() <= draw.side)
            return natural;
        break;
    case DrawSize::Rule::LongSide:
        break;
    }
    return LongSideSize(natural, draw.side);
}

// A picture the helper drew, and the natural size it was drawn from.
struct DrawnPicture {
    QImage picture;
    QSize natural;
};
