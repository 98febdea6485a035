// The picture dialog's preview of a 12-megapixel photo: the preview's loader, the whole way from
// highlighting the file to the picture in the pane, and the full-size decode the preview once did.
#include "BenchPhoto.h"
#include "pictures/JpegPicture.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"
#include "platform/PicturePreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// 4000 x 3000 pixels, written once into a temporary folder that lives as long as the program.
const QString& Photo() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString photo = folder.filePath(QStringLiteral("Foto.jpg"));
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly) || file.write(EncodeJpeg(MakePhoto(4000, 3000))) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(photo));
            std::exit(1);
        }
        return photo;
    }();
    return path;
}

// What the preview's decoding thread does for the photo.
void BM_PreviewLoad(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPreviewPicture(Photo()));
}

// From highlighting the photo until its picture is in the pane, the GUI thread handling events
// meanwhile, as the dialog's does.
void BM_PreviewShown(benchmark::State& state) {
    PicturePreview preview(LoadPreviewPicture);
    for (auto _ : state) {
        preview.Show(Photo());
        QElapsedTimer waited;
        waited.start();
        while (preview.Size->text().isEmpty()) {
            if (waited.elapsed() > 10000) {
                state.SkipWithError("no preview after 10 s");
                return;
            }
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
    }
}

// What the preview did before, on the GUI thread: the photo at full size, then scaled to fit.
void BM_FullDecodeThenFit(benchmark::State& state) {
    constexpr int side = PicturePreview::Side;
    for (auto _ : state) {
        DecodeBudget::Reservation held;
        benchmark::DoNotOptimize(
            LoadJpegPicture(Photo(), held)
                .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

BENCHMARK(BM_PreviewLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDecodeThenFit)->Unit(benchmark::kMillisecond);

} // namespace
