// What the metafile helper writes to its stdout: a line announcing its PNG, then the PNG. Shared
// by the helper and its client.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <cstdint>
#include <optional>

// The line before the PNG: "PNG <bytes> <width>x<height>\n". The client reserves the memory of
// the PNG and of its pixels before it reads either.
struct HelperPng {
    qint64 bytes = 0;
    QSize size;
};

// The longest line the client waits for.
inline constexpr qsizetype MaxHelperPngLine = 64;

inline QByteArray HelperPngLine(const HelperPng& png) {
    return "PNG " + QByteArray::number(png.bytes) + ' ' + QByteArray::number(png.size.width()) +
           'x' + QByteArray::number(png.size.height()) + '\n';
}

// The announcement in line (with or without its line feed), or nothing for any other text.
inline std::optional<HelperPng> ParsedHelperPngLine(QByteArray line) {
    if (line.endsWith('\n'))
        line.chop(1);
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 3 || words[0] != "PNG")
        return std::nullopt;
    const QList<QByteArray> sides = words[2].split('x');
    bool bytesOk = false;
    bool widthOk = false;
    bool heightOk = false;
    const HelperPng png{words[1].toLongLong(&bytesOk),
                        QSize(sides.value(0).toInt(&widthOk), sides.value(1).toInt(&heightOk))};
    if (!bytesOk || !widthOk || !heightOk || sides.size() != 2 || png.bytes <= 0 ||
        png.size.isEmpty())
        return std::nullopt;
    return png;
}
