// gemino-lst print on a 100-picture list at 50 mm, twice, with backs (28 A4 pages), run as the
// program a user starts; against gemino-lst extract followed by img2pdf on the same list (when
// img2pdf is installed), and against Qt's PDF writer alone drawing the same 200 cards without
// loss and with its default JPEG coding (the writer print once used); and print straight from 20
// photo files of 3000 x 2000. Wall time: the work happens in child processes.
// "--write-lists FOLDER" only writes the two lists, for timing the command by hand
// (bench/compare-img2pdf.sh does).
#include "BenchPhoto.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>

namespace {

constexpr int ListCount = 100;

// The list as the card-face editor stores 100 photos (200 x 150 pictures, JPEG at quality 85)
// and a deck list of one back, written into folder.
void WriteLists(const QString& folder) {
    PictureList pictures;
    for (int i = 0; i < ListCount; ++i)
        pictures.Append(MakePhoto(200, 150, static_cast<std::uint32_t>(i)));
    WritePictureList(QDir(folder).filePath(QStringLiteral("Fotos.lst")), pictures);
    PictureList deck;
    deck.Append(MakePhoto(200, 200, 1000));
    WritePictureList(QDir(folder).filePath(QStringLiteral("Deck.lst")), deck);
}

// The lists, written once into a folder that lasts as long as the program.
const QTemporaryDir& Lists() {
    struct Written {
        QTemporaryDir folder;
        Written() { WriteLists(folder.path()); }
    };
    static const Written lists;
    return lists.folder;
}

QString FaceList() {
    return Lists().filePath(QStringLiteral("Fotos.lst"));
}

QString DeckList() {
    return Lists().filePath(QStringLiteral("Deck.lst"));
}

void Report(benchmark::State& state, const QString& pdf, int cards = 2 * ListCount) {
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * cards);
}

// Runs the program to its end; false when it could not start or failed.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_PrintCommand(benchmark::State& state) {
    const QString pdf = Lists().filePath(QStringLiteral("Karten.pdf"));
    const QStringList arguments = {QStringLiteral("print"), QStringLiteral("--backs"), DeckList(),
                                   FaceList(), pdf};
    for (auto _ : state) {
        if (!Run(QStringLiteral(GEMINO_LST_PROGRAM), arguments)) {
            state.SkipWithError("gemino-lst print failed");
            break;
        }
    }
    Report(state, pdf);
}
BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the list's records written out as they are, then one page each by img2pdf.
void BM_ExtractThenImg2pdf(benchmark::State& state) {
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty()) {
        state.SkipWithError("img2pdf is missing: scripts/install-deps.sh installs it");
        return;
    }
    const QString pdf = Lists().filePath(QStringLiteral("img2pdf.pdf"));
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString records = folder.filePath(QStringLiteral("bilder"));
        if (!Run(QStringLiteral(GEMINO_LST_PROGRAM),
                 {QStringLiteral("extract"), FaceList(), records})) {
            state.SkipWithError("gemino-lst extract failed");
            break;
        }
        QStringList arguments;
        for (const QString& name :
             QDir(records).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            arguments.append(QDir(records).filePath(name));
        if (!Run(img2pdf, arguments + QStringList{QStringLiteral("-o"), pdf})) {
            state.SkipWithError("img2pdf failed");
            break;
        }
    }
    Report(state, pdf, ListCount);
}
BENCHMARK(BM_ExtractThenImg2pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Printing from the photos themselves: each decoded at 300 dpi for its card and encoded once.
void BM_PrintPhotoFiles(benchmark::State& state) {
    constexpr int Photos = 20;
    static const QString folder = [] {
        const QString path = Lists().filePath(QStringLiteral("Fotos"));
        QDir().mkpath(path);
        for (int i = 0; i < Photos; ++i)
            MakePhoto(3000, 2000, static_cast<std::uint32_t>(i))
                .save(QDir(path).filePath(QStringLiteral("Foto %1.jpg").arg(i + 1)), "jpg", 90);
        return path;
    }();
    const QString pdf = Lists().filePath(QStringLiteral("Fotos.pdf"));
    for (auto _ : state) {
        if (!Run(QStringLiteral(GEMINO_LST_PROGRAM), {QStringLiteral("print"), folder, pdf})) {
            state.SkipWithError("gemino-lst print failed");
            break;
        }
    }
    Report(state, pdf, 2 * Photos);
}
BENCHMARK(BM_PrintPhotoFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's PDF writer, which print once used: the decoded pictures drawn twice each, a back sheet
// after every 15 cards, in one thread, with (1) and without (0) lossless pictures.
void BM_QtPdfWriterAlone(benchmark::State& state) {
    PictureList pictures;
    ReadPictureList(FaceList(), pictures, NoRecordLimit);
    PictureList deck;
    ReadPictureList(DeckList(), deck, NoRecordLimit);
    const bool lossless = state.range(0) == 1;
    const QString pdf = Lists().filePath(QStringLiteral("Qt.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
        const double scale = writer.resolution() / 25.4;
        painter.scale(scale, scale);
        constexpr int Sheet = 15; // 3 x 5 cards of 50 mm on A4
        for (int first = 0; first < 2 * ListCount; first += Sheet) {
            const int cards = std::min(Sheet, 2 * ListCount - first);
            if (first > 0)
                writer.newPage();
            for (int slot = 0; slot < cards; ++slot)
                painter.drawImage(QRectF(32 + slot % 3 * 50, 32.5 + slot / 3 * 50, 46, 34.5),
                                  pictures[(first + slot) / 2]);
            writer.newPage();
            for (int slot = 0; slot < cards; ++slot)
                painter.drawImage(QRectF(142 - slot % 3 * 50, 25.5 + slot / 3 * 50, 46, 46),
                                  deck[0]);
        }
    }
    state.SetLabel(lossless ? "lossless (Flate)" : "Qt's default (JPEG again)");
    Report(state, pdf);
}
BENCHMARK(BM_QtPdfWriterAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Only the lists, for timing the command by hand.
    if (argc == 3 && std::strcmp(argv[1], "--write-lists") == 0) {
        WriteLists(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
