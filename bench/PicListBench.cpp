// Writing and reading a 100-picture list file, against encoding and decoding the same pictures
// in memory, so the file format's own cost shows as the difference.
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "platform/JpegCodec.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int PictureCount = 100;
constexpr int Width = 200;
constexpr int Height = 150;

// Smooth shading with a little noise and a few edges, roughly like the drawn card faces; a flat
// picture would flatter the encoder.
QImage MakePicture(int seed) {
    QImage picture(Width, Height, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed) * 7919u;
    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int jitter = static_cast<int>(noise % 16);
            const bool inside = std::abs(x - Width / 2) + std::abs(y - Height / 2) < 40 + seed % 30;
            const int r = (x * 255 / Width + seed * 37) % 256;
            const int g = inside ? 230 : (y * 255 / Height + seed * 11) % 256;
            const int b = ((x + y) * 2 + seed * 53) % 200 + jitter;
            row[x] = qRgb(r, g, b);
        }
    }
    return picture;
}

const PictureList& Pictures() {
    static const PictureList pictures = [] {
        PictureList list;
        for (int i = 0; i < PictureCount; ++i)
            list.Append(MakePicture(i));
        return list;
    }();
    return pictures;
}

const std::vector<QByteArray>& EncodedPictures() {
    static const std::vector<QByteArray> encoded = [] {
        std::vector<QByteArray> all;
        for (const QImage& picture : Pictures())
            all.push_back(EncodeJpeg(picture));
        return all;
    }();
    return encoded;
}

void ReportPictures(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * PictureCount);
    state.counters["pictures"] = PictureCount;
}

void BM_EncodeRaw(benchmark::State& state) {
    const PictureList& pictures = Pictures();
    for (auto _ : state) {
        for (const QImage& picture : pictures)
            benchmark::DoNotOptimize(EncodeJpeg(picture));
    }
    ReportPictures(state);
}
BENCHMARK(BM_EncodeRaw)->Unit(benchmark::kMillisecond);

void BM_WriteList(benchmark::State& state) {
    const PictureList& pictures = Pictures();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.lst"));
    for (auto _ : state)
        WritePictureList(path, pictures);
    ReportPictures(state);
}
BENCHMARK(BM_WriteList)->Unit(benchmark::kMillisecond);

void BM_DecodeRaw(benchmark::State& state) {
    const std::vector<QByteArray>& encoded = EncodedPictures();
    for (auto _ : state) {
        for (const QByteArray& jpeg : encoded)
            benchmark::DoNotOptimize(
                DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
    }
    ReportPictures(state);
}
BENCHMARK(BM_DecodeRaw)->Unit(benchmark::kMillisecond);

// The same decoding, but keeping every picture as the reader does: 100 fresh 120 kB pictures per
// round cost page faults that the loop above, freeing each picture at once, never pays.
void BM_DecodeRawIntoList(benchmark::State& state) {
    const std::vector<QByteArray>& encoded = EncodedPictures();
    for (auto _ : state) {
        PictureList list;
        for (const QByteArray& jpeg : encoded)
            list.Append(DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
        benchmark::DoNotOptimize(list.Count());
    }
    ReportPictures(state);
}
BENCHMARK(BM_DecodeRawIntoList)->Unit(benchmark::kMillisecond);

void BM_ReadList(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.lst"));
    WritePictureList(path, Pictures());
    for (auto _ : state) {
        PictureList list;
        ReadPictureList(path, list, NoRecordLimit);
        benchmark::DoNotOptimize(list.Count());
    }
    ReportPictures(state);
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

// The card-face editor decodes added JPEG files at half size.
void BM_DecodeRawHalfSize(benchmark::State& state) {
    const std::vector<QByteArray>& encoded = EncodedPictures();
    for (auto _ : state) {
        for (const QByteArray& jpeg : encoded)
            benchmark::DoNotOptimize(
                DecodeJpeg(jpeg.constData(), static_cast<std::size_t>(jpeg.size()), 2));
    }
    ReportPictures(state);
}
BENCHMARK(BM_DecodeRawHalfSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
