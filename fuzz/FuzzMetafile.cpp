// Fuzz target: the metafile helper's EMF, WMF and SVG rendering, in-process, for pictures the
// helper's memory limit lets through; the first byte selects the name (".emf", ".wmf", none or
// ".svg").
#include "metafile/MetafileClient.h"
#include "metafile/MetafileRender.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>

namespace {

constexpr const char* Names[] = {"bild.emf", "bild.wmf", "bild", "bild.svg"};

// The helper runs under MetafileLimits' address-space limit; a picture whose two bitmaps (the
// renderer's and ours, 4 bytes per pixel each) alone would pass it never gets rendered there.
bool FitsTheHelper(QSize size) {
    const qint64 bytes = qint64(size.width()) * size.height() * 8;
    return bytes <= MetafileLimits{}.addressSpaceBytes / 2;
}

// The natural size when the header tells it; an invalid size when only rendering can tell.
QSize NaturalSize(MetafileKind kind, const QByteArray& data) {
    try {
        if (kind == MetafileKind::Emf)
            return EmfNaturalSize(data);
        if (kind == MetafileKind::Wmf)
            return WmfPlaceableSize(data);
    } catch (const MetafileRenderError&) {
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // EMF and SVG text goes through Qt's fonts, which need a QGuiApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QString name = QString::fromLatin1(Names[data[0] % std::size(Names)]);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    const MetafileKind kind = MetafileKindOf(name, bytes);
    const QSize natural = NaturalSize(kind, bytes);
    if (natural.isValid() && !FitsTheHelper(natural))
        return 0;
    // The helper draws SVG pictures only at their list or preview size.
    const DrawSize drawn =
        kind == MetafileKind::Svg ? DrawSize{DrawSize::Rule::LongSide, 200} : DrawSize{};
    try {
        const QImage picture = RenderMetafileData(name, bytes, drawn).picture;
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            std::abort();
    } catch (const MetafileRenderError&) {
    } catch (const std::bad_alloc&) {
        // the helper says "zu wenig Speicher für das Bild"
    }
    return 0;
}
