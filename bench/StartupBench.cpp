// Time of the start-up sequence with the default picture lists: settings, both lists, tiles and
// the first deal. Measured, never asserted.
#include "app/Program.h"
#include "artwork/DefaultLists.h"
#include "platform/Dialogs.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers nothing: with the default lists present no message is expected.
class SilentDialogs : public Dialogs {
public:
    MsgButton Message(MsgKind, const QString&, MsgButtons) override { return mbOK; }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    QStringList OpenPictures(const FileRequest&) override { return {}; }
};

void BM_Startup(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(ListFolder);
    const QString lists = dir.path() + '/' + ListFolder + '/';
    WriteDefaultLists(lists + DefaultSpielFile, lists + DefaultDeckFile);

    SilentDialogs dialogs;
    for (auto _ : state) {
        GeminoProgram program(dir.path() + '/', dialogs, [] { return 36000000u; });
        program.Start();
        benchmark::DoNotOptimize(&program);
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

} // namespace
