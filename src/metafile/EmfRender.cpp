// EMF: libemf2svg turns the records into SVG, Qt's SVG renderer paints it at the size asked for.
#include "metafile/MetafileRender.h"
#include "metafile/SvgDraw.h"

#include <emf2svg.h>

#include <QtEndian>

#include <cstdlib>
#include <memory>

namespace {

constexpr qsizetype kEmfHeaderSize = 88; // EMR_HEADER without the optional extensions
constexpr double kHundredthsMmPerInch = 2540.0;

qint32 ReadInt(const QByteArray& data, qsizetype offset) {
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

QByteArray EmfToSvg(const QByteArray& data, QSize size) {
    // libemf2svg reads past the end of truncated files: give it zeros to read there.
    QByteArray padded = data;
    padded.append(64, '\0');

    char noNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    // EMF+ records are left out: files that carry them also carry the plain EMF drawing, and
    // libemf2svg's EMF+ support is the less finished part.
    options.emfplus = false;
    options.imgWidth = size.width();
    options.imgHeight = size.height();

    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(padded.data(), size_t(data.size()), &out, &outLength, &options);
    const std::unique_ptr<char, decltype(&std::free)> owner(out, &std::free);
    if (ok == 0 || out == nullptr || outLength == 0)
        throw MetafileRenderError("die EMF-Datei ist beschädigt");
    return QByteArray(out, qsizetype(outLength));
}

} // namespace

QSize EmfNaturalSize(const QByteArray& data) {
    if (data.size() < kEmfHeaderSize || ReadInt(data, 0) != 1 ||
        quint32(ReadInt(data, 40)) != 0x464D4520 || ReadInt(data, 4) < kEmfHeaderSize)
        throw MetafileRenderError("die Datei hat keinen gültigen EMF-Kopf");
    // rclFrame: left, top, right, bottom in 0.01 mm; 64-bit so that extreme values cannot wrap.
    const qint64 width = qint64(ReadInt(data, 32)) - ReadInt(data, 24);
    const qint64 height = qint64(ReadInt(data, 36)) - ReadInt(data, 28);
    return CheckedNaturalSize(double(std::llabs(width)) * 96 / kHundredthsMmPerInch,
                              double(std::llabs(height)) * 96 / kHundredthsMmPerInch);
}

DrawnPicture RenderEmf(const QByteArray& data, DrawSize size) {
    const QSize natural = EmfNaturalSize(data);
    // libemf2svg fits the drawing into the given size keeping its own aspect ratio; stretching
    // it over the whole frame is what playing a metafile into a rectangle does.
    return DrawSvg(EmfToSvg(data, natural), size, "die EMF-Datei ist beschädigt", natural);
}
