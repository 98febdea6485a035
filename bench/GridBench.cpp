// Paint time of the picture grid with 100 thumbnails, the whole paint area and one screen, for
// both stretch modes. Measured, never asserted.
#include "editors/PictureGrid.h"
#include "piclist/PictureList.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// 200 x 150 pictures with detail, so scaling has something to drop or average.
PictureList HundredPictures() {
    PictureList list;
    for (int i = 0; i < 100; ++i) {
        QImage picture(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 5 + i) & 0xFF, (y * 7) & 0xFF, (x ^ y) & 0xFF));
        list.Append(picture);
    }
    return list;
}

// Paints the exposed part of the paint area as the paint event does: clipped, in place.
void PaintArea(benchmark::State& state, StretchMode mode, bool oneScreen) {
    const PictureList pictures = HundredPictures();
    PictureGrid grid(pictures, mode);
    grid.resize(640, 426);
    grid.Open();
    // One screen: the visible 640 x 426 view scrolled to the middle of the list.
    const QRect exposed =
        oneScreen ? QRect(0, 3000, 640, 426) : QRect(QPoint(0, 0), grid.PB->size());
    QImage target(exposed.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        target.fill(Qt::lightGray);
        QPainter painter(&target);
        painter.translate(-exposed.topLeft());
        painter.setClipRect(exposed);
        grid.PBPaint(painter, exposed);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_GridWhole_ColorOnColor(benchmark::State& s) {
    PaintArea(s, StretchMode::ColorOnColor, false);
}
void BM_GridWhole_HalfTone(benchmark::State& s) {
    PaintArea(s, StretchMode::HalfTone, false);
}
void BM_GridScreen_ColorOnColor(benchmark::State& s) {
    PaintArea(s, StretchMode::ColorOnColor, true);
}
void BM_GridScreen_HalfTone(benchmark::State& s) {
    PaintArea(s, StretchMode::HalfTone, true);
}
BENCHMARK(BM_GridWhole_ColorOnColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWhole_HalfTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScreen_ColorOnColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScreen_HalfTone)->Unit(benchmark::kMillisecond);

} // namespace
