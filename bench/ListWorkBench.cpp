// The decoding work of list records: time per unit of scan work for kinds of JPEG data, and lists
// at the edge of the budgets read as the start-up reads them. peak_MB is the whole process's:
// run one start-up benchmark per process (--benchmark_filter) to see its own.
#include "BenchPhoto.h"
#include "JpegFixtures.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

using jpeg_fixtures::ManyEmptyScans;

// Noise, so that every block carries data: the tests' noise (seed 0, the stream it always was).
QImage Noise(int width, int height) {
    return jpeg_fixtures::Noise(width, height, 0);
}

// Smooth shading with a few edges, like a photo.
QImage Shaded(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool inside = (x / 64 + y / 48) % 3 == 0;
            row[x] = qRgb(x * 255 / width, inside ? 230 : y * 255 / height, (x + y) % 200);
        }
    }
    return picture;
}

QImage Solid(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    return picture;
}

// Records of each kind of work: scans without data (the budget's unit, and the set-up of a
// scan), the fixed cost of a record, real list pictures and photos, data-bound and
// memory-bound decoding.
struct Kind {
    const char* name;
    QByteArray (*make)();
};

const Kind Kinds[] = {
    {"empty scans 1024x1024 x2001", [] { return ManyEmptyScans(2001, 1024, 1024); }},
    {"empty scans 8x8 x2001", [] { return ManyEmptyScans(2001, 8, 8); }},
    {"baseline 8x8", [] { return EncodeJpeg(Shaded(8, 8)); }},
    {"baseline 200x150 list picture", [] { return EncodeJpeg(Shaded(200, 150)); }},
    {"progressive 1024x768 photo",
     [] { return EncodeJpeg(Shaded(1024, 768), JpegEncodeOptions{.progressive = true}); }},
    {"noise 1024x768 quality 100",
     [] { return EncodeJpeg(Noise(1024, 768), JpegEncodeOptions{.quality = 100}); }},
    {"solid 4096x4096", [] { return EncodeJpeg(Solid(4096, 4096)); }},
};

// One record decoded on one thread: the time per unit of its scan work.
void BM_DecodePerScanWork(benchmark::State& state) {
    const Kind& kind = Kinds[state.range(0)];
    const QByteArray jpeg = kind.make();
    const auto size = static_cast<std::size_t>(jpeg.size());
    const std::uint64_t work = JpegScanWork(jpeg.constData(), size);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(jpeg.constData(), size));
    state.SetLabel(kind.name);
    state.counters["bytes"] = static_cast<double>(jpeg.size());
    state.counters["work"] = static_cast<double>(work);
    // Seconds per unit of work.
    state.counters["time_per_work"] = benchmark::Counter(
        static_cast<double>(work),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodePerScanWork)->DenseRange(0, std::size(Kinds) - 1)->Unit(benchmark::kMicrosecond);

// Entropy-coded data that costs the time: noise at quality 100 with full colour resolution
// (4:4:4), the densest data a JPEG holds, in each way of coding it, and a photo for comparison.
// Decoded whole on one thread, the time per byte of the file; the figures beside
// HuffmanByteWork and ArithmeticByteWork come from here and from the empty scans above (the
// time of one unit of work).
struct Coding {
    const char* name;
    JpegEncodeOptions options;
};

const Coding Codings[] = {
    {"noise 2048x1536 4:4:4 Huffman", {.quality = 100, .fullChroma = true}},
    {"noise 2048x1536 4:4:4 Huffman progressive",
     {.quality = 100, .progressive = true, .fullChroma = true}},
    {"noise 2048x1536 4:4:4 arithmetic", {.quality = 100, .arithmetic = true, .fullChroma = true}},
    {"noise 2048x1536 4:4:4 arithmetic progressive",
     {.quality = 100, .progressive = true, .arithmetic = true, .fullChroma = true}},
    {"photo 2048x1536 quality 85 Huffman", {}},
};

void BM_DecodePerByte(benchmark::State& state) {
    const Coding& coding = Codings[state.range(0)];
    const bool photo = state.range(0) == static_cast<int>(std::size(Codings)) - 1;
    const QByteArray jpeg =
        EncodeJpeg(photo ? MakePhoto(2048, 1536) : Noise(2048, 1536), coding.options);
    const auto size = static_cast<std::size_t>(jpeg.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(jpeg.constData(), size));
    state.SetLabel(coding.name);
    state.counters["bytes"] = static_cast<double>(jpeg.size());
    state.counters["work"] = static_cast<double>(JpegDecodeWork(jpeg.constData(), size));
    // Seconds per byte of the file.
    state.counters["time_per_byte"] = benchmark::Counter(
        static_cast<double>(jpeg.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodePerByte)->DenseRange(0, std::size(Codings) - 1)->Unit(benchmark::kMillisecond);

// A list file of count copies of the record.
QString ListOf(const QTemporaryDir& folder, const QString& name, int count,
               const QByteArray& jpeg) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(count, bytes.data());
    QByteArray size(4, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(jpeg.size()), size.data());
    for (int i = 0; i < count; ++i)
        bytes += size + jpeg;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

class NullStatus : public StartupStatus {
public:
    void SetStatus(const QString&) override {}
    int Position() const override { return 0; }
    void SetPosition(int) override {}
};

// Counts the messages: a damaged list gives one.
class CountingDialogs : public Dialogs {
public:
    MsgButton Message(MsgKind, const QString&, MsgButtons) override {
        ++messages;
        return mbOK;
    }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    QStringList OpenPictures(const FileRequest&) override { return {}; }
    int messages = 0;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The card-back list read as the start-up reads it, decoding on every core.
void StartupReads(benchmark::State& state, const QString& path) {
    int pictures = 0;
    int messages = 0;
    for (auto _ : state) {
        PictureList deck;
        NullStatus status;
        CountingDialogs dialogs;
        LoadDeckList(path, deck, status, dialogs);
        pictures = deck.Count();
        messages = dialogs.messages;
    }
    state.counters["pictures"] = pictures;
    state.counters["messages"] = messages;
    state.counters["peak_MB"] = PeakMegabytes();
}

// The hostile list: 256 records of 2001 empty scans at 1024 x 1024.
void BM_StartupReadsHostileList(benchmark::State& state) {
    QTemporaryDir folder;
    StartupReads(state, ListOf(folder, QStringLiteral("feindlich.lst"), 256,
                               ManyEmptyScans(2001, 1024, 1024)));
}
BENCHMARK(BM_StartupReadsHostileList)->Unit(benchmark::kMillisecond)->Iterations(1);

// Four pictures of 4096 x 4096 fill the list's memory budget: what the pictures' memory costs.
void BM_StartupReadsListAtTheMemoryBudget(benchmark::State& state) {
    QTemporaryDir folder;
    StartupReads(state,
                 ListOf(folder, QStringLiteral("gross.lst"), 4, EncodeJpeg(Solid(4096, 4096))));
}
BENCHMARK(BM_StartupReadsListAtTheMemoryBudget)->Unit(benchmark::kMillisecond)->Iterations(1);

// The most card backs of 200 x 200 a list holds: 1600 of them fill the memory budget.
void BM_StartupReadsTheLargestListOfBacks(benchmark::State& state) {
    QTemporaryDir folder;
    StartupReads(
        state, ListOf(folder, QStringLiteral("backs.lst"), 1600, EncodeJpeg(MakePhoto(200, 200))));
}
BENCHMARK(BM_StartupReadsTheLargestListOfBacks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
