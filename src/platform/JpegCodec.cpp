// JPEG decoding through libjpeg's classic API, in memory, with its errors as EJPEG and the work
// of a file's scans bounded.
#include "platform/JpegCodec.h"

#include "platform/Errors.h"
#include "platform/JpegMarkers.h"
#include "platform/JpegTrap.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

using jpeg_trap::ErrorTrap;
using jpeg_trap::Guarded;
using jpeg_trap::InstallTrap;

namespace {

// 32-bit pixels 0xffRRGGBB in the machine's byte order, as QImage::Format_RGB32 holds them. The
// alpha variants make libjpeg write the top byte as 0xff, which RGB32 requires.
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_ARGB;
#else
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_BGRA;
#endif

// The blocks a scan of these components decodes, and the fixed cost of setting up a scan.
std::uint64_t ScanWork(jpeg_component_info* const* components, int count) {
    std::uint64_t work = JpegScanSetupWork;
    for (int i = 0; i < count; ++i)
        work += std::uint64_t{components[i]->width_in_blocks} * components[i]->height_in_blocks;
    return work;
}

// Adds up the work of each scan as libjpeg starts it, so that a file whose scans could not all
// be counted beforehand is still stopped in time.
struct ScanMonitor {
    jpeg_progress_mgr pub; // first member
    int lastScan;
    std::uint64_t work;
    bool refused;
};

void CheckScanWork(j_common_ptr common) {
    if (!common->is_decompressor)
        return;
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* monitor = reinterpret_cast<ScanMonitor*>(cinfo->progress);
    if (cinfo->input_scan_number == monitor->lastScan || cinfo->comps_in_scan <= 0)
        return;
    monitor->lastScan = cinfo->input_scan_number;
    monitor->work += ScanWork(cinfo->cur_comp_info, cinfo->comps_in_scan);
    if (monitor->work <= MaxJpegScanWork)
        return;
    monitor->refused = true;
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    std::longjmp(trap->jump, 1);
}

// Notes the one warning that matters, that the data ended before the picture did; the others
// (a bogus scan order, extra bytes) leave a usable picture and are ignored.
void NoteEndedEarly(j_common_ptr common, int level) {
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF)
        *static_cast<bool*>(common->client_data) = true;
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    ScanMonitor monitor;
    bool endedEarly; // libjpeg ran out of data and made up the rest

    Decoder() : cinfo{}, trap{}, monitor{}, endedEarly(false) {
        InstallTrap(trap);
        trap.pub.emit_message = NoteEndedEarly;
        cinfo.err = &trap.pub;
        cinfo.client_data = &endedEarly;
        monitor.pub.progress_monitor = CheckScanWork;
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

[[noreturn]] void ThrowDecodeError(const QString& reason) {
    throw EJPEG(QStringLiteral("Die JPEG-Daten können nicht gelesen werden (%1).")
                    .arg(reason)
                    .toStdString());
}

// Our own words for what libjpeg most often says about data that is not a usable JPEG; the rest
// keeps libjpeg's English text.
QString ReasonOf(const ErrorTrap& trap) {
    switch (trap.pub.msg_code) {
    case JERR_NO_SOI:
        return QStringLiteral("keine JPEG-Daten");
    case JERR_NO_IMAGE:
        return QStringLiteral("die Daten enthalten kein Bild");
    case JERR_EMPTY_IMAGE:
        return QStringLiteral("das Bild hat keine Fläche");
    case JERR_OUT_OF_MEMORY:
        return QStringLiteral("zu wenig Speicher");
    default:
        return QStringLiteral("libjpeg: ") + QString::fromUtf8(trap.message);
    }
}

[[noreturn]] void ThrowTooLarge(const jpeg_decompress_struct& cinfo) {
    throw EJPEG(QStringLiteral("Das JPEG-Bild ist mit %1 × %2 Pixeln zu groß.")
                    .arg(cinfo.image_width)
                    .arg(cinfo.image_height)
                    .toStdString());
}

// Past the scan budget: when one pass over all blocks alone takes more, the picture is too large
// to decode at any scale, whatever its scans.
[[noreturn]] void ThrowTooMuchWork(const jpeg_decompress_struct& cinfo) {
    std::uint64_t onePass = JpegScanSetupWork;
    for (int c = 0; c < cinfo.num_components; ++c)
        onePass +=
            std::uint64_t{cinfo.comp_info[c].width_in_blocks} * cinfo.comp_info[c].height_in_blocks;
    if (onePass > MaxJpegScanWork)
        ThrowTooLarge(cinfo);
    ThrowDecodeError(QStringLiteral("zu viele Scans für ein Bild von %1 × %2 Pixeln")
                         .arg(cinfo.image_width)
                         .arg(cinfo.image_height));
}

// Past the whole decode's budget with the data's bytes: a file of dense data, above all an
// arithmetic-coded one, whose entropy decoding alone takes seconds.
[[noreturn]] void ThrowTooMuchData(std::size_t size) {
    ThrowDecodeError(QStringLiteral("%1 MB JPEG-Daten brauchen zu lange zum Dekodieren")
                         .arg(QString::number(double(size) / 1e6, 'f', 1)));
}

// What libjpeg keeps of the whole picture for a file of several scans: the coefficients of
// every block of every component (64 of 2 bytes), rounded up to whole sampling units as libjpeg
// allocates them. A file of one scan of all components is decoded row by row instead.
std::uint64_t BufferBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components)
        return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const auto roundUp = [](std::uint64_t value, std::uint64_t unit) {
            return unit == 0 ? value : (value + unit - 1) / unit * unit;
        };
        bytes += roundUp(component.width_in_blocks, std::uint64_t(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, std::uint64_t(component.v_samp_factor)) *
                 DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

// The work of every scan in the data and the bytes of their entropy-coded data, counted before
// libjpeg decodes any: each scan passes over all blocks of its components, so a small file of
// many empty scans would keep the decoder busy for seconds. Stops counting once past the scan
// budget.
struct ScanCount {
    std::uint64_t work = 0;
    std::size_t dataBytes = 0;
};

ScanCount CountScans(const jpeg_decompress_struct& cinfo, const unsigned char* data,
                     std::size_t size) {
    ScanCount count;
    ForEachJpegScan(data, size, [&cinfo, &count](const JpegScanComponents& scan) {
        jpeg_component_info* components[4] = {};
        int found = 0;
        for (int i = 0; i < std::min(scan.count, 4); ++i)
            for (int c = 0; c < cinfo.num_components; ++c)
                if (cinfo.comp_info[c].component_id == scan.ids[i] && found < 4)
                    components[found++] = &cinfo.comp_info[c];
        count.work += ScanWork(components, found);
        count.dataBytes += scan.dataBytes;
        return count.work <= MaxJpegScanWork;
    });
    return count;
}

// The whole decode's work: the scans and their data at the rate of its coding.
std::uint64_t DecodeWork(const jpeg_decompress_struct& cinfo, const ScanCount& count) {
    return count.work + JpegDataWork(count.dataBytes, cinfo.arith_code, cinfo.progressive_mode);
}

QImage DecodeScaled(const char* data, std::size_t size, int scaleNum, int scaleDenom,
                    ShortJpeg shortData) {
    if (data == nullptr || size == 0)
        throw EJPEG("Die JPEG-Daten sind leer.");

    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    Decoder decoder;
    if (!ReadHeader(decoder, bytes, size, scaleNum, scaleDenom))
        ThrowDecodeError(ReasonOf(decoder.trap));

    // Refused before libjpeg or we allocate anything of the picture's size.
    const JDIMENSION width = decoder.cinfo.output_width;
    const JDIMENSION height = decoder.cinfo.output_height;
    if (std::uint64_t{width} * height * 4 > MaxDecodedBytes)
        ThrowTooLarge(decoder.cinfo);
    const ScanCount scans = CountScans(decoder.cinfo, bytes, size);
    if (scans.work > MaxJpegScanWork)
        ThrowTooMuchWork(decoder.cinfo);
    if (DecodeWork(decoder.cinfo, scans) > MaxJpegDecodeWork)
        ThrowTooMuchData(scans.dataBytes);

    if (!StartDecoding(decoder)) {
        if (decoder.monitor.refused)
            ThrowTooMuchWork(decoder.cinfo);
        // libjpeg's own buffers (whole-picture coefficients) would exceed max_memory_to_use.
        if (decoder.trap.pub.msg_code == JERR_NO_BACKING_STORE)
            ThrowTooLarge(decoder.cinfo);
        ThrowDecodeError(ReasonOf(decoder.trap));
    }
    if (decoder.cinfo.output_components != 4)
        ThrowDecodeError(QStringLiteral("unerwartete Zahl der Farbkanäle"));

    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (picture.isNull())
        ThrowDecodeError(QStringLiteral("zu wenig Speicher"));
    if (!ReadRows(decoder, picture.bits(), static_cast<std::size_t>(picture.bytesPerLine()))) {
        if (decoder.monitor.refused)
            ThrowTooMuchWork(decoder.cinfo);
        ThrowDecodeError(ReasonOf(decoder.trap));
    }
    if (decoder.cinfo.output_scanline < height)
        ThrowDecodeError(QStringLiteral("Zeilen fehlen"));
    if (decoder.endedEarly && shortData == ShortJpeg::Refuse)
        throw EJPEG("Die JPEG-Daten enden zu früh.");
    return picture;
}

} // namespace

QImage DecodeJpeg(const char* data, std::size_t size, int scaleDenom, ShortJpeg shortData) {
    if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8)
        throw std::invalid_argument("DecodeJpeg: scaleDenom must be 1, 2, 4 or 8");
    return DecodeScaled(data, size, 1, scaleDenom, shortData);
}

QImage DecodeJpegEighths(const char* data, std::size_t size, int eighths, ShortJpeg shortData) {
    if (eighths < 1 || eighths > 8)
        throw std::invalid_argument("DecodeJpegEighths: eighths must be 1 to 8");
    return DecodeScaled(data, size, eighths, 8, shortData);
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
        ThrowDecodeError(ReasonOf(decoder.trap));

    JpegHeader header;
    header.width = static_cast<int>(decoder.cinfo.image_width);
    header.height = static_cast<int>(decoder.cinfo.image_height);
    header.progressive = decoder.cinfo.progressive_mode;
    header.arithmetic = decoder.cinfo.arith_code;
    header.components = decoder.cinfo.num_components;
    header.bufferBytes = BufferBytes(decoder.cinfo);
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

namespace {

// The scans of the data as CountScans counts them, and the decoder that read its header.
template <class Use> std::uint64_t WithScans(const char* data, std::size_t size, Use use) {
    if (data == nullptr || size == 0)
        throw EJPEG("Die JPEG-Daten sind leer.");
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    Decoder decoder;
    const bool read = Guarded(decoder.trap, [&decoder, bytes, size] {
        BeginReading(decoder, bytes, size);
        jpeg_read_header(&decoder.cinfo, TRUE);
    });
    if (!read)
        ThrowDecodeError(ReasonOf(decoder.trap));
    return use(decoder.cinfo, CountScans(decoder.cinfo, bytes, size));
}

} // namespace

std::uint64_t JpegScanWork(const char* data, std::size_t size) {
    return WithScans(data, size, [](const jpeg_decompress_struct&, const ScanCount& count) {
        return count.work;
    });
}

std::uint64_t JpegDecodeWork(const char* data, std::size_t size) {
    return WithScans(data, size, [](const jpeg_decompress_struct& cinfo, const ScanCount& count) {
        return DecodeWork(cinfo, count);
    });
}

std::uint64_t JpegDataWork(std::size_t size, bool arithmetic, bool progressive) {
    const std::uint64_t rate = arithmetic    ? ArithmeticByteWork
                               : progressive ? ProgressiveHuffmanByteWork
                                             : HuffmanByteWork;
    return std::uint64_t{size} * rate;
}
