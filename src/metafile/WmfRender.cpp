// WMF: libwmf plays the records on its GD device, whose pixels become the picture.
#include "metafile/MetafileRender.h"
#include "metafile/WmfFrame.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <QtEndian>

#include <cstdlib>
#include <optional>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeaderSize = 22;

// wmf_api_destroy on every way out; it frees what libwmf allocated through its own allocator.
class WmfApi {
public:
    WmfApi() {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        // Errors come back as codes and become our message; libwmf's own English lines on
        // stderr would only bury it.
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
            if (api_ != nullptr)
                wmf_api_destroy(api_);
            throw MetafileRenderError("libwmf lässt sich nicht einrichten");
        }
    }
    ~WmfApi() { wmf_api_destroy(api_); }
    WmfApi(const WmfApi&) = delete;
    WmfApi& operator=(const WmfApi&) = delete;
    wmfAPI* get() const { return api_; }

private:
    wmfAPI* api_ = nullptr;
};

void ThrowOn(wmf_error_t error) {
    switch (error) {
    case wmf_E_None:
        return;
    case wmf_E_InsMem:
        throw MetafileRenderError(TooLargeForMemory({}));
    case wmf_E_EOF:
        throw MetafileRenderError("die WMF-Datei endet zu früh");
    default:
        throw MetafileRenderError("die WMF-Datei ist beschädigt");
    }
}

// Natural size of a WMF without placeable header, from its frame's or drawing's size in
// logical units. Nothing in the file says how large a unit is; we follow libwmf's own estimate:
// a small picture (below 1024 × 1024 units) counts in points, a larger one in twips; at 96 dpi.
QSize EstimatedSize(double width, double height) {
    const double unitsPerInch = width * height < 1024.0 * 1024.0 ? 72 : 1440;
    return CheckedNaturalSize(width * 96.0 / unitsPerInch, height * 96.0 / unitsPerInch);
}

// The frame in libwmf's device coordinates, from scanning the frame probe; nothing when the
// probe cannot tell (the drawing's own bounds then stand in for the frame).
std::optional<wmfD_Rect> ScanFrame(QByteArray probe) {
    if (probe.isEmpty())
        return std::nullopt;
    WmfApi api;
    wmfD_Rect frame{};
    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(probe.data()),
                     long(probe.size())) != wmf_E_None ||
        wmf_scan(api.get(), 0, &frame) != wmf_E_None)
        return std::nullopt;
    if (!(frame.BR.x > frame.TL.x && frame.BR.y > frame.TL.y))
        return std::nullopt;
    return frame;
}

} // namespace

QSize WmfPlaceableSize(const QByteArray& data) {
    if (data.size() < 4 || qFromLittleEndian<quint32>(data.constData()) != kPlaceableKey)
        return {};
    if (data.size() < kPlaceableHeaderSize)
        throw MetafileRenderError("die WMF-Datei endet zu früh");
    const auto word = [&data](int offset) {
        return qFromLittleEndian<qint16>(data.constData() + offset);
    };
    const int left = word(6);
    const int top = word(8);
    const int right = word(10);
    const int bottom = word(12);
    const int unitsPerInch = quint16(word(14));
    if (unitsPerInch == 0)
        throw MetafileRenderError("der WMF-Kopf nennt keine Einheit");
    return CheckedNaturalSize(std::abs(right - left) * 96.0 / unitsPerInch,
                              std::abs(bottom - top) * 96.0 / unitsPerInch);
}

DrawnPicture RenderWmf(const QByteArray& data, DrawSize drawSize) {
    const QSize placeableSize = WmfPlaceableSize(data);
    const WmfFrame frame = FindWmfFrame(data);
    const std::optional<wmfD_Rect> deviceFrame = ScanFrame(frame.probe);
    WmfApi api;
    // wmf_mem_open wants a writable buffer; it only reads from it.
    QByteArray buffer = data;
    ThrowOn(wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(buffer.data()),
                         long(buffer.size())));
    wmfD_Rect bounds{};
    ThrowOn(wmf_scan(api.get(), 0, &bounds));
    QSize natural = placeableSize;
    if (!natural.isValid() && deviceFrame) {
        natural = EstimatedSize(frame.logicalSize.width(), frame.logicalSize.height());
    } else if (!natural.isValid()) {
        float width = 0;
        float height = 0;
        ThrowOn(wmf_size(api.get(), &width, &height));
        natural = EstimatedSize(width, height);
    }
    const QSize size = DrawnSize(natural, drawSize);

    wmf_gd_t* device = WMF_GD_GetData(api.get());
    device->type = wmf_gd_image;
    device->bbox = deviceFrame.value_or(bounds);
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    ThrowOn(wmf_play(api.get(), 0, &bounds));

    const int* pixels = device->gd_image ? wmf_gd_image_pixels(device->gd_image) : nullptr;
    if (pixels == nullptr)
        throw MetafileRenderError("libwmf hat kein Bild gezeichnet");
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw MetafileRenderError(TooLargeForMemory(size));
    // GD's true-colour pixel is 0xAARRGGBB with a 7-bit transparency on top (0 = opaque); the
    // device paints on opaque white, so the colour alone is the picture.
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int* source = pixels + qsizetype(y) * size.width();
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000u | (quint32(source[x]) & 0x00FFFFFFu);
    }
    return {image, natural};
}
