// JPEG encoding through libjpeg's classic API, in memory, with its errors as EJPEG.
#include "platform/JpegCodec.h"

#include "platform/Errors.h"
#include "platform/JpegTrap.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>

#include <jerror.h>

using jpeg_trap::ErrorTrap;
using jpeg_trap::Guarded;
using jpeg_trap::InstallTrap;

namespace {

// A destination that grows by realloc and always knows its current block, so the caller can
// free it after an error as well; jpeg_mem_dest loses track of its block when an error comes
// after the block has grown.
struct GrowingDestination {
    jpeg_destination_mgr pub; // first member, as for the error manager
    JOCTET* buffer;
    std::size_t capacity;
    std::size_t used;
};

[[noreturn]] void OutOfMemory(j_compress_ptr cinfo) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    cinfo->err->msg_parm.i[0] = 0;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    std::abort(); // error_exit does not return
}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    if (dest->buffer == nullptr) {
        dest->capacity = 64 * 1024;
        dest->buffer = static_cast<JOCTET*>(std::malloc(dest->capacity));
        if (dest->buffer == nullptr)
            OutOfMemory(cinfo);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean GrowDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    const std::size_t capacity = dest->capacity * 2;
    auto* grown = static_cast<JOCTET*>(std::realloc(dest->buffer, capacity));
    if (grown == nullptr)
        OutOfMemory(cinfo);
    dest->buffer = grown;
    // libjpeg calls this only when the whole block is full.
    dest->pub.next_output_byte = grown + dest->capacity;
    dest->pub.free_in_buffer = capacity - dest->capacity;
    dest->capacity = capacity;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    dest->used = dest->capacity - dest->pub.free_in_buffer;
}

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorTrap trap;
    GrowingDestination dest;

    Encoder() : cinfo{}, trap{}, dest{} {
        InstallTrap(trap);
        cinfo.err = &trap.pub;
        dest.pub.init_destination = InitDestination;
        dest.pub.empty_output_buffer = GrowDestination;
        dest.pub.term_destination = TermDestination;
    }
    ~Encoder() {
        jpeg_destroy_compress(&cinfo); // safe on a zeroed or half-created object
        std::free(dest.buffer);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The pixels as libjpeg reads them: rows of `components` bytes per pixel.
struct SourceRows {
    const JSAMPLE* bits;
    std::size_t bytesPerLine;
    JDIMENSION width;
    JDIMENSION height;
    int components;
    J_COLOR_SPACE space;
};

bool Compress(Encoder& encoder, const SourceRows& rows, const JpegEncodeOptions& options) {
    return Guarded(encoder.trap, [&encoder, &rows, &options] {
        jpeg_compress_struct& cinfo = encoder.cinfo;
        jpeg_create_compress(&cinfo);
        cinfo.dest = &encoder.dest.pub;
        cinfo.image_width = rows.width;
        cinfo.image_height = rows.height;
        cinfo.input_components = rows.components;
        cinfo.in_color_space = rows.space;
        jpeg_set_defaults(&cinfo);
        if (rows.space == JCS_CMYK)
            jpeg_set_colorspace(&cinfo, JCS_YCCK); // as Photoshop writes CMYK
        jpeg_set_quality(&cinfo, options.quality, TRUE);
        cinfo.optimize_coding = FALSE; // standard Huffman tables, one pass
        if (options.fullChroma)
            for (int c = 0; c < cinfo.num_components; ++c)
                cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
        if (options.progressive)
            jpeg_simple_progression(&cinfo);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // libjpeg's row type is not const, but the compressor only reads the rows.
            JSAMPROW row =
                const_cast<JSAMPLE*>(rows.bits + cinfo.next_scanline * rows.bytesPerLine);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    });
}

// Adobe CMYK as Photoshop stores it: inverted, so 255 means no ink. Chosen so that the common
// decoding r = c * k / 255 gives the colour back.
QImage ToAdobeCmyk(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage cmyk(rgb.size(), QImage::Format_RGBA8888); // used as a plain 4-byte-per-pixel buffer
    if (rgb.isNull() || cmyk.isNull())
        return {};
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = cmyk.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(in[x]);
            const int g = qGreen(in[x]);
            const int b = qBlue(in[x]);
            const int k = qMax(r, qMax(g, b));
            out[4 * x + 0] = static_cast<uchar>(k == 0 ? 0 : r * 255 / k);
            out[4 * x + 1] = static_cast<uchar>(k == 0 ? 0 : g * 255 / k);
            out[4 * x + 2] = static_cast<uchar>(k == 0 ? 0 : b * 255 / k);
            out[4 * x + 3] = static_cast<uchar>(k);
        }
    }
    return cmyk;
}

} // namespace

QByteArray EncodeJpeg(const QImage& picture) {
    return EncodeJpeg(picture, JpegEncodeOptions{});
}

QByteArray EncodeJpeg(const QImage& picture, const JpegEncodeOptions& options) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};

    QImage input;
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
    switch (options.colours) {
    case JpegEncodeOptions::Colours::Rgb:
        input = picture.convertToFormat(QImage::Format_RGB888);
        break;
    case JpegEncodeOptions::Colours::Greyscale:
        input = picture.convertToFormat(QImage::Format_Grayscale8);
        components = 1;
        space = JCS_GRAYSCALE;
        break;
    case JpegEncodeOptions::Colours::AdobeCmyk:
        input = ToAdobeCmyk(picture);
        components = 4;
        space = JCS_CMYK;
        break;
    }
    if (input.isNull())
        throw EJPEG("Das Bild kann nicht als JPEG gespeichert werden (zu wenig Speicher).");

    const SourceRows rows{input.constBits(),
                          static_cast<std::size_t>(input.bytesPerLine()),
                          static_cast<JDIMENSION>(input.width()),
                          static_cast<JDIMENSION>(input.height()),
                          components,
                          space};
    Encoder encoder;
    if (!Compress(encoder, rows, options))
        throw EJPEG(QStringLiteral("Das Bild kann nicht als JPEG gespeichert werden (%1).")
                        .arg(QString::fromUtf8(encoder.trap.message))
                        .toStdString());
    return QByteArray(reinterpret_cast<const char*>(encoder.dest.buffer),
                      static_cast<qsizetype>(encoder.dest.used));
}
