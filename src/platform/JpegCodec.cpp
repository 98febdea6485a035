// JPEG encoding and decoding through libjpeg's classic API, in memory, with its errors as EJPEG.
#include "JpegCodec.h"

#include "Errors.h"

#include <QString>
#include <QtGlobal>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. We longjmp from
// there back into the small function that called setjmp, which returns false; only then, in
// ordinary C++ code, is EJPEG thrown. No exception ever passes through libjpeg's C frames, and
// the functions between setjmp and longjmp hold no objects with destructors.

namespace {

struct ErrorTrap {
    jpeg_error_mgr pub; // first member: libjpeg hands us back this address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (a premature end of data, a bogus scan order) are ignored: the picture is used as
// libjpeg decoded it.
void IgnoreMessage(j_common_ptr, int) {}

void InstallTrap(ErrorTrap& trap) {
    jpeg_std_error(&trap.pub);
    trap.pub.error_exit = JumpBack;
    trap.pub.emit_message = IgnoreMessage;
    trap.message[0] = '\0';
}

// Runs libjpeg calls; false when libjpeg gave up, with its reason in trap.message. The step is a
// lambda capturing references only, so nothing here needs destroying when libjpeg jumps back.
// Kept out of line so that the jump never lands in a caller's frame with C++ objects in it.
template <typename Step> [[gnu::noinline]] bool Guarded(ErrorTrap& trap, const Step& step) {
    if (setjmp(trap.jump) != 0)
        return false;
    step();
    return true;
}

// --- Encoding ---------------------------------------------------------------------------------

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

// --- Decoding ---------------------------------------------------------------------------------

// 32-bit pixels 0xffRRGGBB in the machine's byte order, as QImage::Format_RGB32 holds them. The
// alpha variants make libjpeg write the top byte as 0xff, which RGB32 requires.
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_ARGB;
#else
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_BGRA;
#endif

struct ScanMonitor {
    jpeg_progress_mgr pub; // first member
};

void CheckScanCount(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= MaxJpegScans)
        return;
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    std::snprintf(trap->message, sizeof trap->message, "mehr als %d Scans", MaxJpegScans);
    std::longjmp(trap->jump, 1);
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    ScanMonitor monitor;

    Decoder() : cinfo{}, trap{}, monitor{} {
        InstallTrap(trap);
        cinfo.err = &trap.pub;
        monitor.pub.progress_monitor = CheckScanCount;
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

bool IsCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Sets libjpeg up to read the data. Runs inside Guarded: it holds nothing to destroy.
void BeginReading(Decoder& decoder, const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct& cinfo = decoder.cinfo;
    jpeg_create_decompress(&cinfo);
    // Bounds libjpeg's own buffers, above all the whole-picture coefficient arrays of a
    // progressive file; without a backing store, more is an error instead of gigabytes.
    cinfo.mem->max_memory_to_use = static_cast<long>(MaxDecodedBytes);
    cinfo.progress = &decoder.monitor.pub;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
}

// Reads the header and sets the output for a decode at scaleNum/scaleDenom.
bool ReadHeader(Decoder& decoder, const unsigned char* data, std::size_t size, int scaleNum,
                int scaleDenom) {
    return Guarded(decoder.trap, [&decoder, data, size, scaleNum, scaleDenom] {
        BeginReading(decoder, data, size);
        jpeg_decompress_struct& cinfo = decoder.cinfo;
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = static_cast<unsigned int>(scaleNum);
        cinfo.scale_denom = static_cast<unsigned int>(scaleDenom);
        // CMYK has no direct path to RGB in libjpeg; it is converted row by row instead.
        cinfo.out_color_space = IsCmyk(cinfo.jpeg_color_space) ? JCS_CMYK : Rgb32Space;
        jpeg_calc_output_dimensions(&cinfo);
    });
}

// Reads the header alone, keeping the APP1 segments (EXIF) in cinfo.marker_list.
bool ReadHeaderWithApp1(Decoder& decoder, const unsigned char* data, std::size_t size) {
    return Guarded(decoder.trap, [&decoder, data, size] {
        BeginReading(decoder, data, size);
        jpeg_save_markers(&decoder.cinfo, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&decoder.cinfo, TRUE);
    });
}

bool StartDecoding(Decoder& decoder) {
    return Guarded(decoder.trap, [&decoder] { jpeg_start_decompress(&decoder.cinfo); });
}

// Adobe CMYK (inverted) to 0xffRRGGBB, in place: both take 4 bytes per pixel.
void CmykRowToRgb32(uchar* row, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x) {
        uchar* pixel = row + 4 * std::size_t{x};
        const int k = pixel[3];
        const QRgb rgb = qRgb(pixel[0] * k / 255, pixel[1] * k / 255, pixel[2] * k / 255);
        reinterpret_cast<QRgb*>(row)[x] = rgb;
    }
}

bool ReadRows(Decoder& decoder, uchar* bits, std::size_t bytesPerLine) {
    return Guarded(decoder.trap, [&decoder, bits, bytesPerLine] {
        jpeg_decompress_struct& cinfo = decoder.cinfo;
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION y = cinfo.output_scanline;
            JSAMPROW row = bits + y * bytesPerLine;
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
                break; // the memory source never suspends; guards against a loop all the same
            if (cinfo.out_color_space == JCS_CMYK)
                CmykRowToRgb32(row, cinfo.output_width);
        }
        // jpeg_finish_decompress is left out on purpose: every row is here, and what follows
        // the last scan must not turn a usable picture into an error.
    });
}

[[noreturn]] void ThrowDecodeError(const char* reason) {
    throw EJPEG(QStringLiteral("Die JPEG-Daten können nicht gelesen werden (%1).")
                    .arg(QString::fromUtf8(reason))
                    .toStdString());
}

[[noreturn]] void ThrowTooLarge(const jpeg_decompress_struct& cinfo) {
    throw EJPEG(QStringLiteral("Das JPEG-Bild ist mit %1 × %2 Pixeln zu groß.")
                    .arg(cinfo.image_width)
                    .arg(cinfo.image_height)
                    .toStdString());
}

QImage DecodeScaled(const char* data, std::size_t size, int scaleNum, int scaleDenom) {
    if (data == nullptr || size == 0)
        throw EJPEG("Die JPEG-Daten sind leer.");

    Decoder decoder;
    if (!ReadHeader(decoder, reinterpret_cast<const unsigned char*>(data), size, scaleNum,
                    scaleDenom))
        ThrowDecodeError(decoder.trap.message);

    // Refused before libjpeg or we allocate anything of the picture's size.
    const JDIMENSION width = decoder.cinfo.output_width;
    const JDIMENSION height = decoder.cinfo.output_height;
    if (std::uint64_t{width} * height * 4 > MaxDecodedBytes)
        ThrowTooLarge(decoder.cinfo);

    if (!StartDecoding(decoder)) {
        // libjpeg's own buffers (whole-picture coefficients) would exceed max_memory_to_use.
        if (decoder.trap.pub.msg_code == JERR_NO_BACKING_STORE)
            ThrowTooLarge(decoder.cinfo);
        ThrowDecodeError(decoder.trap.message);
    }
    if (decoder.cinfo.output_components != 4)
        ThrowDecodeError("unerwartete Zahl der Farbkanäle");

    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (picture.isNull())
        ThrowDecodeError("zu wenig Speicher");
    if (!ReadRows(decoder, picture.bits(), static_cast<std::size_t>(picture.bytesPerLine())))
        ThrowDecodeError(decoder.trap.message);
    if (decoder.cinfo.output_scanline < height)
        ThrowDecodeError("Zeilen fehlen");
    return picture;
}

// --- EXIF orientation ---------------------------------------------------------------------------

constexpr std::size_t ExifPrefixSize = 6; // "Exif\0\0"
constexpr std::uint32_t OrientationTag = 0x0112;

bool IsExif(const unsigned char* data, std::size_t size) {
    return size >= ExifPrefixSize && std::memcmp(data, "Exif\0\0", ExifPrefixSize) == 0;
}

// Reads unsigned numbers of a TIFF structure in its byte order; every read is checked against
// the end, in 64 bits so that an offset near 4 GB cannot wrap around.
struct TiffReader {
    const unsigned char* data;
    std::size_t size;
    bool littleEndian;

    bool Read(std::uint64_t offset, int bytes, std::uint32_t& value) const {
        if (offset > size || size - offset < static_cast<std::uint64_t>(bytes))
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint32_t byte = data[offset + static_cast<std::uint64_t>(i)];
            value |= littleEndian ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
        }
        return true;
    }
};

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

QImage DecodeJpeg(const char* data, std::size_t size, int scaleDenom) {
    if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8)
        throw std::invalid_argument("DecodeJpeg: scaleDenom must be 1, 2, 4 or 8");
    return DecodeScaled(data, size, 1, scaleDenom);
}

QImage DecodeJpegEighths(const char* data, std::size_t size, int eighths) {
    if (eighths < 1 || eighths > 8)
        throw std::invalid_argument("DecodeJpegEighths: eighths must be 1 to 8");
    return DecodeScaled(data, size, eighths, 8);
}

QSize JpegScaledSize(QSize stored, int eighths) {
    if (eighths < 1 || eighths > 8)
        throw std::invalid_argument("JpegScaledSize: eighths must be 1 to 8");
    // libjpeg-turbo's own rounding for the output of an M/8 scaled decode.
    return {(stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8};
}

JpegHeader ReadJpegHeader(const char* data, std::size_t size) {
    if (data == nullptr || size == 0)
        throw EJPEG("Die JPEG-Daten sind leer.");
    Decoder decoder;
    if (!ReadHeaderWithApp1(decoder, reinterpret_cast<const unsigned char*>(data), size))
        ThrowDecodeError(decoder.trap.message);

    JpegHeader header;
    header.width = static_cast<int>(decoder.cinfo.image_width);
    header.height = static_cast<int>(decoder.cinfo.image_height);
    // The first APP1 that is EXIF counts; others (XMP) also use APP1.
    for (jpeg_saved_marker_ptr marker = decoder.cinfo.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && IsExif(marker->data, marker->data_length)) {
            header.orientation = ExifOrientation(marker->data, marker->data_length);
            break;
        }
    }
    return header;
}

int ExifOrientation(const unsigned char* data, std::size_t size) {
    // The TIFF header: byte order "II" (little-endian) or "MM", 42, the offset of the first
    // directory; offsets count from the header's start.
    if (data == nullptr || !IsExif(data, size) || size - ExifPrefixSize < 8)
        return 1;
    const unsigned char* header = data + ExifPrefixSize;
    const bool little = std::memcmp(header, "II", 2) == 0;
    if (!little && std::memcmp(header, "MM", 2) != 0)
        return 1;
    const TiffReader tiff{header, size - ExifPrefixSize, little};
    std::uint32_t value = 0;
    if (!tiff.Read(2, 2, value) || value != 42)
        return 1;
    std::uint32_t directory = 0;
    std::uint32_t count = 0;
    if (!tiff.Read(4, 4, directory) || !tiff.Read(directory, 2, count))
        return 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = std::uint64_t{directory} + 2 + std::uint64_t{i} * 12;
        std::uint32_t tag = 0;
        std::uint32_t type = 0;
        if (!tiff.Read(entry, 2, tag) || !tiff.Read(entry + 2, 2, type))
            return 1;
        if (tag != OrientationTag)
            continue;
        constexpr std::uint32_t Short = 3;
        if (type != Short || !tiff.Read(entry + 8, 2, value) || value < 1 || value > 8)
            return 1;
        return static_cast<int>(value);
    }
    return 1;
}
