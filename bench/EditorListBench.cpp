// Storing and loading a 100-picture list through the card-face editor's commands against the bare
// list writer and reader: the editor's own share (progress row, grid, board redraw).
#include "editors/Spiel_U.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "platform/Dialogs.h"
#include "session/GameSession.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers every file dialog with one path and every question with Yes.
class FixedDialogs : public Dialogs {
public:
    explicit FixedDialogs(QString path) : path_(std::move(path)) {}
    MsgButton Message(MsgKind kind, const QString& text, MsgButtons) override {
        // An error would spoil the measurement, so it aborts the program. Every other kind of
        // message gets Yes, and the run never waits for a person.
        if (kind == MsgKind::Error)
            qFatal("%s", qPrintable(text));
        return mbYes;
    }
    std::optional<QString> OpenFile(const FileRequest&) override { return path_; }
    std::optional<QString> SaveFile(const FileRequest&) override { return path_; }
    QStringList OpenPictures(const FileRequest&) override { return {}; }

private:
    QString path_;
};

// The index shifts red and green, so neighbouring pictures differ; the remainder keeps each
// channel within 0 to 255.
PictureList Photos(int count) {
    PictureList pictures;
    for (int i = 0; i < count; ++i) {
        QImage picture(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                picture.setPixel(x, y, qRgb((x + i) % 256, (y * 2 + i) % 256, (x * y) % 256));
        pictures.Append(picture);
    }
    return pictures;
}

// The order of the members matters: each is built from those above it, the path from the folder,
// the session from the dialogs, the window from both. They go in reverse, so the window is gone
// before its session and the folder is deleted last.
struct Editor {
    QTemporaryDir dir;
    QString path = dir.filePath("Liste.lst");
    FixedDialogs dialogs{path};
    GameSession session{dir.path() + '/', dir.path() + '/', dialogs, [] { return 1u; }};
    // The session's own list, not a copy: what the editor loads shows up here.
    PictureList& faces = session.FacePictures();
    TSpielkarten window{session, dialogs};
    Editor() {
        faces = Photos(100);
        session.SetSpielFile(path);
        window.show();
        // Gives the load benchmarks a file to read without a store having run first.
        WritePictureList(path, faces);
    }
};

void BM_StoreThroughEditor(benchmark::State& state) {
    Editor editor;
    for (auto _ : state)
        editor.window.Button5Click();
}
BENCHMARK(BM_StoreThroughEditor)->Unit(benchmark::kMillisecond);

// Has the same window open as the run through the editor, so the difference between the two is the
// editor's share.
void BM_StoreBare(benchmark::State& state) {
    Editor editor;
    for (auto _ : state)
        WritePictureList(editor.path, editor.faces);
}
BENCHMARK(BM_StoreBare)->Unit(benchmark::kMillisecond);

void BM_LoadThroughEditor(benchmark::State& state) {
    Editor editor;
    for (auto _ : state)
        editor.window.Button6Click();
    // Checked after the loop, outside the measured time.
    if (editor.faces.Count() != 100)
        state.SkipWithError("the editor did not load the whole list");
}
BENCHMARK(BM_LoadThroughEditor)->Unit(benchmark::kMillisecond);

void BM_LoadBare(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        // A fresh list each time, so the pictures don't pile up; the limit of 100 just admits the
        // whole file.
        PictureList pictures;
        ReadPictureList(editor.path, pictures, 100);
        benchmark::DoNotOptimize(pictures);
    }
}
BENCHMARK(BM_LoadBare)->Unit(benchmark::kMillisecond);

} // namespace
