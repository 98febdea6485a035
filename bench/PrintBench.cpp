// gemino-lst print on a 100-picture list at 50 mm, twice, with backs (28 A4 pages), run as the
// program a user starts, against Qt's PDF writer alone drawing the same 200 cards without loss
// and with its default JPEG coding. Wall time: the work happens in a child process.
// "--write-lists FOLDER" only writes the two lists, for timing the command by hand.
#include "BenchPhoto.h"
#include "PicListFile.h"
#include "PictureList.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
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

void Report(benchmark::State& state, const QString& pdf) {
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * 2 * ListCount);
}

void BM_PrintCommand(benchmark::State& state) {
    const QString pdf = Lists().filePath(QStringLiteral("Karten.pdf"));
    const QStringList arguments = {QStringLiteral("print"), QStringLiteral("--backs"), DeckList(),
                                   FaceList(), pdf};
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(GEMINO_LST_PROGRAM), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("gemino-lst print failed");
            break;
        }
    }
    Report(state, pdf);
}
BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer's own share: the decoded pictures drawn twice each, a back sheet after every 15
// cards, in one thread, with (1) and without (0) lossless pictures.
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
