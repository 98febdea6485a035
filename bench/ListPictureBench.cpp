// Making list pictures from camera-sized JPEGs, against bare libjpeg-turbo decoding of the same
// files at the DCT scale the list picture uses and at half size.
#include "BenchPhoto.h"
#include "pictures/JpegPicture.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

struct Photo {
    int width;
    int height;
    QString path;
};

// The photos, written once into a temporary folder that lives as long as the program.
const std::vector<Photo>& Photos() {
    static QTemporaryDir folder;
    static const std::vector<Photo> photos = [] {
        std::vector<Photo> all;
        for (const auto& [width, height] : {std::pair{1024, 768}, {4000, 3000}, {6000, 4000}}) {
            const QString path = folder.filePath(QStringLiteral("Foto%1.jpeg").arg(width));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(EncodeJpeg(MakePhoto(width, height))) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                std::exit(1);
            }
            all.push_back({width, height, path});
        }
        return all;
    }();
    return photos;
}

const Photo& PhotoOf(const benchmark::State& state) {
    return Photos()[static_cast<std::size_t>(state.range(0))];
}

// The DCT scale MakeListPicture decodes the photo at.
int ChosenEighths(const Photo& photo) {
    const QSize stored(photo.width, photo.height);
    return JpegEighthsFor(stored, ListPictureSize(stored));
}

// Reads the file and decodes it at eighths/8 into 32-bit pixels with nothing but libjpeg, as
// plainly as it can be done. The files are our own, so libjpeg's default error handling (which
// ends the program) is good enough here.
std::size_t RawDecode(const QString& path, int eighths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();

    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = static_cast<unsigned int>(eighths);
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t{cinfo.output_width} * 4;
    std::vector<unsigned char> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
    return pixels.size();
}

void Label(benchmark::State& state, const Photo& photo, int eighths) {
    state.SetLabel(std::to_string(photo.width) + "x" + std::to_string(photo.height) + " at " +
                   std::to_string(eighths) + "/8");
}

void BM_MakeListPicture(benchmark::State& state) {
    const Photo& photo = PhotoOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeListPicture(photo.path, PictureRules::Backs));
    Label(state, photo, ChosenEighths(photo));
}

void BM_RawDecodeChosenScale(benchmark::State& state) {
    const Photo& photo = PhotoOf(state);
    const int eighths = ChosenEighths(photo);
    for (auto _ : state)
        benchmark::DoNotOptimize(RawDecode(photo.path, eighths));
    Label(state, photo, eighths);
}

void BM_RawDecodeHalf(benchmark::State& state) {
    const Photo& photo = PhotoOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(RawDecode(photo.path, 4));
    Label(state, photo, 4);
}

} // namespace

BENCHMARK(BM_MakeListPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeChosenScale)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeHalf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
