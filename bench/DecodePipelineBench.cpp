// The decoding pipeline: 40 camera-sized photos with one thread and with every core, and a
// 100-picture list read by the start-up loader (decoding on the pipeline) against the one-thread
// reader. The CPU column is the whole process's, so it shows what the threads cost in all.
// "--write-photos FOLDER" only writes the photos, for comparing tools on the same files.
#include "BenchPhoto.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"
#include "platform/Dialogs.h"
#include "platform/JpegCodec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Label also multiplies by this count, so the items per second of the photo benchmarks are photos
// per second.
constexpr int PhotoCount = 40;
constexpr int ListCount = 100;

// Ends the program when the file can't be opened or takes fewer bytes than given, so no benchmark
// runs on a missing or cut-off photo.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// 40 photos of 4000 x 3000 named Foto01.jpg ... (so the card-face rules decode them at half size).
QStringList WritePhotos(const QString& folder) {
    // Makes missing parent folders too and is content with a folder that already exists. Its
    // result isn't looked at: without the folder the first WriteFile ends the program.
    QDir().mkpath(folder);
    QStringList paths;
    // The number serves as file name and as seed, so each photo gets noise of its own. The name is
    // padded to two digits: 3 gives Foto03.jpg.
    for (int i = 1; i <= PhotoCount; ++i) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("Foto%1.jpg").arg(i, 2, 10, QChar('0')));
        WriteFile(path, EncodeJpeg(MakePhoto(4000, 3000, static_cast<std::uint32_t>(i))));
        paths.append(path);
    }
    return paths;
}

// One folder for the photos and the list, made at the first call and removed when the program ends
// normally.
QTemporaryDir& Scratch() {
    static QTemporaryDir folder;
    return folder;
}

// Written at the first call only. The benchmarks call this before their timed loop, so the
// encoding isn't measured, and a run filtered to the list benchmarks writes no photos.
const QStringList& Photos() {
    static const QStringList paths = WritePhotos(Scratch().filePath(QStringLiteral("Fotos")));
    return paths;
}

// A list of 100 list pictures (200 x 150, with the photos' noise), as the editors store them.
const QString& HundredList() {
    static const QString path = [] {
        PictureList pictures;
        // Seeds 100 to 199, apart from the photos' 1 to 40.
        for (int i = 0; i < ListCount; ++i)
            pictures.Append(MakePhoto(200, 150, static_cast<std::uint32_t>(100 + i)));
        const QString file = Scratch().filePath(QStringLiteral("Hundert.lst"));
        WritePictureList(file, pictures);
        return file;
    }();
    return path;
}

// Reads the second benchmark argument: 0 means faces, any other value backs. A benchmark that uses
// this or Label must therefore be registered with two arguments.
PictureRules RulesOf(const benchmark::State& state) {
    return state.range(1) == 0 ? PictureRules::Faces : PictureRules::Backs;
}

// Call it after the timed loop, when the iteration count is final: 3 iterations count as 120
// photos.
void Label(benchmark::State& state, const char* how) {
    state.SetLabel(std::string(how) +
                   (RulesOf(state) == PictureRules::Faces ? ", faces" : ", backs"));
    state.SetItemsProcessed(state.iterations() * PhotoCount);
}

// What the editors did before the pipeline: one file after another on the calling thread.
void BM_PhotosOneThreadLoop(benchmark::State& state) {
    const QStringList& photos = Photos();
    const PictureRules rules = RulesOf(state);
    for (auto _ : state) {
        PictureList list;
        for (const QString& photo : photos)
            list.Append(MakeListPicture(photo, rules));
        benchmark::DoNotOptimize(list.Count());
    }
    Label(state, "one thread, no pipeline");
}

// The first argument is the number of jobs. prepare turns an index into the job that makes that
// picture, and deliver moves the finished picture into the list; both hold locals by reference, so
// these must outlive the pipeline run.
void BM_PhotosPipeline(benchmark::State& state) {
    const QStringList& photos = Photos();
    const PictureRules rules = RulesOf(state);
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PictureList list;
        DecodeSteps steps;
        steps.prepare = [&](int i) { return ListPictureJob(photos[i], rules); };
        steps.deliver = [&](int, QImage picture) { list.Append(std::move(picture)); };
        RunDecodePipeline(PhotoCount, steps, jobs);
        benchmark::DoNotOptimize(list.Count());
    }
    // Only 1 and DefaultDecodeJobs() are registered, so any other number means the default. Where
    // the default is itself 1, both runs carry the one-thread label.
    Label(state, jobs == 1 ? "pipeline, 1 thread" : "pipeline, every core");
}

// Lets the loader run without a start-up window. The position stays 12 whatever is set.
class NoStatus : public StartupStatus {
public:
    void SetStatus(const QString&) override {}
    int Position() const override { return 12; }
    void SetPosition(int) override {}
};

// No message is expected while a sound list loads, so one ends the program rather than being timed
// as part of a load. File requests are answered as if nothing had been chosen.
class NoDialogs : public Dialogs {
public:
    MsgButton Message(MsgKind, const QString& text, MsgButtons) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::exit(1);
    }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    QStringList OpenPictures(const FileRequest&) override { return {}; }
};

// The yardstick for the two list benchmarks below: the same file, read and decoded by a single
// call.
void BM_ListOneThreadReader(benchmark::State& state) {
    const QString& list = HundredList();
    for (auto _ : state) {
        PictureList pictures;
        ReadPictureList(list, pictures, NoRecordLimit);
        benchmark::DoNotOptimize(pictures.Count());
    }
    state.SetItemsProcessed(state.iterations() * ListCount);
}

// The records read on this thread and decoded on the pipeline's workers, as the loaders do it.
void BM_ListPipeline(benchmark::State& state) {
    const QString& list = HundredList();
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PictureList pictures;
        // A new reader for each iteration, so opening the file is timed as well. It is declared
        // before the steps because the jobs refer to it.
        PicListReader reader(list);
        DecodeSteps steps;
        steps.prepare = [&reader](int index) {
            // The capture runs ReadRecordBytes as soon as prepare makes the job, so the records
            // leave the file one after another; only the body, the decoding, is left to a worker.
            // Moving the read into the body would let workers compete for the reader's file
            // position. Record numbers start at 1, so index 0 is record 1.
            return [&reader, jpeg = reader.ReadRecordBytes(), number = index + 1] {
                return reader.DecodeRecord(jpeg, number);
            };
        };
        steps.deliver = [&pictures](int, QImage picture) { pictures.Append(std::move(picture)); };
        // The count is an argument and so is read before the pipeline starts. That order is
        // needed, as the count stands in front of the first record in the file.
        RunDecodePipeline(reader.ReadCount(NoRecordLimit), steps, jobs);
        benchmark::DoNotOptimize(pictures.Count());
    }
    state.SetLabel(jobs == 1 ? "pipeline, 1 thread" : "pipeline, every core");
    state.SetItemsProcessed(state.iterations() * ListCount);
}

// The start-up loader itself, decoding on the pipeline with every core.
void BM_ListStartupLoader(benchmark::State& state) {
    const QString& list = HundredList();
    NoStatus status;
    NoDialogs dialogs;
    for (auto _ : state) {
        PictureList pictures;
        LoadDeckList(list, pictures, status, dialogs);
        // A list that broke off early would pass for a fast one, so it is reported as an error
        // instead.
        if (pictures.Count() != ListCount)
            state.SkipWithError("the list did not load whole");
        benchmark::DoNotOptimize(pictures.Count());
    }
    state.SetItemsProcessed(state.iterations() * ListCount);
}

} // namespace

// The leading 1 isn't used by the loop; it keeps the rules in second place, where RulesOf looks.
// Wall time sets the rates, because the processor time sums all threads: 8 threads busy for 1 s
// count as 8 s.
BENCHMARK(BM_PhotosOneThreadLoop)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// These arguments are worked out during static initialisation, so DefaultDecodeJobs() runs before
// main and has to manage without an application object.
BENCHMARK(BM_PhotosPipeline)
    ->Args({1, 0})
    ->Args({DefaultDecodeJobs(), 0})
    ->Args({1, 1})
    ->Args({DefaultDecodeJobs(), 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ListOneThreadReader)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ListPipeline)
    ->Arg(1)
    ->Arg(DefaultDecodeJobs())
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ListStartupLoader)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    // With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Handled before the benchmark library sees the command line; the program ends here without
    // measuring anything.
    if (argc == 3 && std::strcmp(argv[1], "--write-photos") == 0) {
        QApplication app(argc, argv);
        WritePhotos(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("cores: %u, default workers: %d\n", std::thread::hardware_concurrency(),
                DefaultDecodeJobs());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
