// Pictures in flight under the decode budget: four WebP files that decode to 11585 x 11585 (the
// largest picture we decode, 512 MiB of pixels each) made into list pictures on the pipeline with
// 1, 2 and 4 jobs, with the budget and with a limit so high that it never waits (as before there
// was one). Besides the time, the counters give the process's peak resident memory during the run
// and the most bytes reserved at once; under the budget neither grows with the jobs.
#include "pictures/DecodeBudget.h"
#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int Side = 11585;
constexpr int FileCount = 4;
constexpr double MiB = 1024.0 * 1024.0;

// One lossless WebP of one colour (a few KB), listed four times: what counts is what it
// decodes to, and writing it takes seconds.
const QStringList& HugeWebpFiles() {
    static QTemporaryDir folder;
    static const QStringList files = [] {
        const QString path = folder.filePath(QStringLiteral("Riesig.webp"));
        QImage picture(Side, Side, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 40));
        QImageWriter writer(path, "webp");
        writer.setQuality(100); // lossless
        if (!writer.write(picture)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        return QStringList(FileCount, path);
    }();
    return files;
}

// The peak resident memory is the process's since start unless reset (Linux keeps it as VmHWM).
void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double PeakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_HugePicturesInFlight(benchmark::State& state) {
    const QStringList& files = HugeWebpFiles();
    const int jobs = static_cast<int>(state.range(0));
    const bool budgeted = state.range(1) != 0;
    DecodeBudget& budget = PictureDecodeBudget();
    const std::uint64_t limit = budget.Limit();
    budget.SetLimit(budgeted ? limit : std::numeric_limits<std::uint64_t>::max());
    for (auto _ : state) {
        ResetPeakResident();
        budget.ResetPeak();
        int delivered = 0;
        DecodeSteps steps;
        steps.prepare = [&files](int i) { return ListPictureJob(files[i], PictureRules::Backs); };
        steps.deliver = [&delivered](int, QImage) { ++delivered; };
        RunDecodePipeline(FileCount, steps, jobs);
        if (delivered != FileCount)
            state.SkipWithError("not every picture was made");
        state.counters["peak_resident_MiB"] = PeakResidentMiB();
        state.counters["peak_reserved_MiB"] = static_cast<double>(budget.PeakReserved()) / MiB;
    }
    budget.SetLimit(limit);
    state.SetLabel(budgeted ? "budget" : "no budget");
}

} // namespace

BENCHMARK(BM_HugePicturesInFlight)
    ->ArgsProduct({{1, 2, 4}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("budget: %.0f MiB\n", static_cast<double>(PictureDecodeBudget().Limit()) / MiB);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
