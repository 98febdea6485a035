// JPEG encoding and decoding through libjpeg, with libjpeg's errors turned into EJPEG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>

// The largest decoded picture we accept, in bytes of 32-bit pixels.
inline constexpr std::size_t MaxDecodedBytes = std::size_t{512} * 1024 * 1024;

// Encodes a copy of the picture as 24-bit RGB, baseline, quality 85, standard tables.
// A picture without pixels gives an empty array.
QByteArray EncodeJpeg(const QImage& picture);

// What a decode does with data that ends before the picture does (libjpeg's "Premature end of
// JPEG file"): keep the picture as libjpeg made it up, grey where the data is missing, as a list
// record always was; or refuse it, as a picture file is.
enum class ShortJpeg { Keep, Refuse };

// Decodes a JPEG held in memory at 1/scaleDenom of its size (1, 2, 4 or 8), into
// QImage::Format_RGB32. Throws EJPEG when the data is not a JPEG libjpeg decodes, when the
// picture would need more than MaxDecodedBytes, its scans more than MaxJpegScanWork or the
// whole decode more than MaxJpegDecodeWork (JpegDecodeWork), and for data that ends early when
// told to refuse it. Other warnings are ignored.
// Another scaleDenom is a std::invalid_argument.
QImage DecodeJpeg(const char* data, std::size_t size, int scaleDenom = 1,
                  ShortJpeg shortData = ShortJpeg::Keep);

// What a JPEG's header tells before anything is decoded: the stored size, and the EXIF
// orientation (1 to 8, as the TIFF tag counts; 1 when the file has none or it is unreadable).
struct JpegHeader {
    int width = 0;
    int height = 0;
    int orientation = 1;
    bool progressive = false;
    bool arithmetic = false; // arithmetic-coded rather than Huffman-coded
    int components = 0;      // colour components: 1 grey, 3 YCbCr or RGB, 4 CMYK or YCCK
    // What libjpeg keeps of the whole picture while it decodes a file of several scans (every
    // block's coefficients, whatever the output scale), in bytes; 0 for a file of one scan, which
    // it decodes row by row.
    std::uint64_t bufferBytes = 0;
};

// Reads the header only. Throws EJPEG as DecodeJpeg does for data that is not a JPEG.
JpegHeader ReadJpegHeader(const char* data, std::size_t size);

// Decodes at eighths/8 of the stored size (1 to 8) with libjpeg-turbo's DCT scaling, which
// averages as it reduces, into QImage::Format_RGB32. Throws as DecodeJpeg; another eighths is a
// std::invalid_argument.
QImage DecodeJpegEighths(const char* data, std::size_t size, int eighths,
                         ShortJpeg shortData = ShortJpeg::Keep);

// The size DecodeJpegEighths gives for a picture of the stored size: each side times eighths/8,
// rounded up (1001 x 751 at 4/8 is 501 x 376).
QSize JpegScaledSize(QSize stored, int eighths);

// Encoder settings. List files always use the defaults; print encodes its pictures at a higher
// quality; the other settings make pictures the way other programs write them (progressive,
// greyscale, Adobe CMYK, arithmetic coding), for tests and benchmarks.
struct JpegEncodeOptions {
    enum class Colours { Rgb, Greyscale, AdobeCmyk };
    int quality = 85;
    bool progressive = false;
    Colours colours = Colours::Rgb;
    bool arithmetic = false; // arithmetic coding instead of Huffman coding
    bool fullChroma = false; // colour at full resolution (4:4:4) instead of halved (4:2:0)
};
QByteArray EncodeJpeg(const QImage& picture, const JpegEncodeOptions& options);

// The decoding work of a file's scans, counted in 8 x 8 blocks: every scan passes over all blocks
// of its components, whatever data it holds. A file whose scans add up to more is refused before
// it is decoded (and, should a scan escape the count, as soon as libjpeg reaches it): a small file
// of many empty scans could otherwise keep the decoder busy for seconds per picture. A progressive
// photo has about 10 scans: at 50 megapixels they take 6 million (4:2:0) to 11 million (4:4:4),
// and the largest picture MaxDecodedBytes lets through takes 30 million at most.
inline constexpr std::uint64_t MaxJpegScanWork = std::uint64_t{32} * 1024 * 1024;
// The fixed work of setting up one scan (its Huffman tables), counted as blocks; measured at
// about 20.
inline constexpr std::uint64_t JpegScanSetupWork = 64;

// The work DecodeJpeg counts for the data's scans, at any scale: per scan JpegScanSetupWork and
// the blocks of its components. Counting stops at the first scan past MaxJpegScanWork, which the
// decoder refuses. Throws EJPEG as ReadJpegHeader does for data that is not a JPEG.
std::uint64_t JpegScanWork(const char* data, std::size_t size);

// What decoding the entropy-coded data costs, in units of scan work per byte of the scans' data.
// Measured with bench/ListWorkBench.cpp on one core of the shared 15-core development machine
// (busy with other work, so slower than an idle one): one unit of scan work (BM_DecodePerScanWork,
// 2001 empty scans of 1024 x 1024) took 12 ns; a byte of noise at quality 100 and 4:4:4, the
// densest data there is (BM_DecodePerByte), took
//   Huffman, sequential      8.4 ns = 0.7 units
//   Huffman, progressive      26 ns = 2.2 units
//   arithmetic, sequential   184 ns = 15.3 units
//   arithmetic, progressive  179 ns = 14.9 units
// rounded up below. A photo at quality 85 (4:2:0) has few bytes per block: its time is its scan
// work's. Without this charge a 50 MB record of arithmetic-coded noise kept the start-up decoding
// for 10 s while its scans counted for 0.01 s.
inline constexpr std::uint64_t HuffmanByteWork = 1;
inline constexpr std::uint64_t ProgressiveHuffmanByteWork = 3;
inline constexpr std::uint64_t ArithmeticByteWork = 16;

// The most work one decode may take (JpegDecodeWork), scans and data together: 2.4 s on one core
// of that machine (a picture file of 12 MB of arithmetic-coded noise, 192 million units, took
// 2.3 s there). A camera photo of 30 MB takes a sixth of it; 200 MB of Huffman-coded or 12 MB of
// arithmetic-coded data fill it.
inline constexpr std::uint64_t MaxJpegDecodeWork = std::uint64_t{3} << 26;

// The work of decoding the data: JpegScanWork and the bytes of its scans' entropy-coded data at
// the rate of their coding (what follows the end of the picture, or lies in other segments, is
// not decoded). Throws EJPEG as ReadJpegHeader does for data that is not a JPEG.
std::uint64_t JpegDecodeWork(const char* data, std::size_t size);

// The work of size bytes of data coded that way, alone.
std::uint64_t JpegDataWork(std::size_t size, bool arithmetic, bool progressive);
