// The benchmarks' stand-in for a camera photo.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>

// A smooth gradient under sensor-like noise, different for every seed; a flat picture would
// flatter the entropy decoder and the PDF writer's compression alike.
inline QImage MakePhoto(int width, int height, std::uint32_t seed = 0) {
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242u ^ (seed * 2654435761u);
    const int tilt = static_cast<int>(seed % 7) * 20;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int jitter = static_cast<int>(noise % 25) - 12;
            const int r = 30 + tilt + 150 * x / width + jitter;
            const int g = 50 + 160 * y / height + jitter;
            const int b = 200 - tilt - 120 * (x + y) / (width + height) + jitter;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}
