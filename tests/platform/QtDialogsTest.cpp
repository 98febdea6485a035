#include "platform/QtDialogs.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Runs check on the file dialog once it shows, then answers it.
void WhenDialogShows(std::function<void(QFileDialog&)> check) {
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        check(*dialog);
    });
}

QStringList ComboTexts(QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QStringList texts;
    if (types)
        for (int i = 0; i < types->count(); ++i)
            texts << types->itemText(i);
    return texts;
}

// An empty file at the path: the preview decodes files only; the test's loaders never read them.
QString Touched(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    return path;
}

// The picture a test loader gives.
PreviewPicture Solid(QRgb colour, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return {picture, size};
}

// A preview loader the test holds back: each call waits until the test lets one more decode go
// (at most 10 s, so that a loader run on the GUI thread fails the test instead of hanging it),
// then gives what `load` gives. Every path asked for is recorded.
class HeldLoader {
public:
    explicit HeldLoader(std::function<PreviewPicture(const QString&)> load)
        : state_(std::make_shared<State>()) {
        state_->load = std::move(load);
    }

    // The loader shares the state, so a decode may outlive the test's own frame.
    PictureLoader Loader() const {
        return [state = state_](const QString& path) {
            std::unique_lock lock(state->mutex);
            state->asked << path;
            state->changed.notify_all();
            if (state->changed.wait_for(lock, std::chrono::seconds(10),
                                        [&] { return state->allowed > 0; }))
                --state->allowed;
            lock.unlock();
            const PreviewPicture picture = state->load(path);
            lock.lock();
            ++state->finished;
            state->changed.notify_all();
            return picture;
        };
    }

    void LetGo(int decodes) {
        const std::lock_guard lock(state_->mutex);
        state_->allowed += decodes;
        state_->changed.notify_all();
    }

    // Waits (at most 5 s) until `count` decodes have been asked for; gives the paths asked.
    QStringList AskedAfter(qsizetype count) {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return state_->asked.size() >= count; });
        return state_->asked;
    }

    QStringList Asked() {
        const std::lock_guard lock(state_->mutex);
        return state_->asked;
    }

    int Finished() {
        const std::lock_guard lock(state_->mutex);
        return state_->finished;
    }

private:
    struct State {
        std::function<PreviewPicture(const QString&)> load;
        std::mutex mutex;
        std::condition_variable changed;
        int allowed = 0;
        QStringList asked;
        int finished = 0;
    };
    std::shared_ptr<State> state_;
};

// The colour in the middle of the preview's picture, or 0 while it shows none.
QRgb ShownColour(const PicturePreview& preview) {
    const QPixmap shown = preview.Picture->pixmap();
    if (shown.isNull())
        return 0;
    return shown.toImage().pixel(shown.width() / 2, shown.height() / 2);
}

TEST(QtDialogsTest, PictureDialogShowsTheTypesAsGivenPreviewsAndReturnsTheChoice) {
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString a = dir.filePath("a.BMP");
    const QString b = dir.filePath("b.jpg");
    ASSERT_TRUE(picture.save(a, "BMP"));
    ASSERT_TRUE(picture.save(b, "JPG"));

    QtDialogs dialogs;
    dialogs.SetPreviewLoader([](const QString& path) {
        const QImage picture(path);
        return PreviewPicture{picture, picture.size()};
    });
    FileRequest request;
    request.filters = {{"Alle Dateien (*.bmp;*.jpg)", "*.bmp;*.jpg"}, {"JPEG (*.jpg)", "*.jpg"}};
    request.folder = dir.path();

    QStringList shownTypes;
    QString previewSize;
    WhenDialogShows([&](QFileDialog& dialog) {
        shownTypes = ComboTexts(dialog);
        dialog.selectFile(a);
        emit dialog.currentChanged(a);
        dialog.selectFile(QStringLiteral("\"a.BMP\" \"b.jpg\""));
        if (auto* preview = dialog.findChild<PicturePreview*>()) {
            EXPECT_TRUE(QTest::qWaitFor([preview] { return !preview->Size->text().isEmpty(); }));
            previewSize = preview->Size->text();
        }
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    const QStringList chosen = dialogs.OpenPictures(request);

    EXPECT_EQ(shownTypes, (QStringList{"Alle Dateien (*.bmp;*.jpg)", "JPEG (*.jpg)"}));
    EXPECT_EQ(previewSize, "40 × 30 Pixel");
    EXPECT_EQ(chosen, (QStringList{a, b}));
}

// Opens the picture dialog on the folder with the loader and runs `check` on its preview.
void WithPreview(const QString& folder, const PictureLoader& loader,
                 const std::function<void(QFileDialog&, PicturePreview&)>& check) {
    QtDialogs dialogs;
    dialogs.SetPreviewLoader(loader);
    FileRequest request;
    request.filters = {{"Bilder (*.png)", "*.png"}};
    request.folder = folder;
    WhenDialogShows([&](QFileDialog& dialog) {
        auto* preview = dialog.findChild<PicturePreview*>();
        EXPECT_NE(preview, nullptr);
        if (preview)
            check(dialog, *preview);
        dialog.reject();
    });
    dialogs.OpenPictures(request);
}

TEST(QtDialogsTest, PreviewShowsThePictureWhenItsDecodeArrives) {
    QTemporaryDir dir;
    const QString path = Touched(dir.filePath("breit.png"));
    HeldLoader held([](const QString&) { return Solid(qRgb(0, 160, 0), {600, 300}); });
    WithPreview(dir.path(), held.Loader(), [&](QFileDialog& dialog, PicturePreview& preview) {
        emit dialog.currentChanged(path);
        EXPECT_EQ(held.AskedAfter(1), QStringList{path});
        // The dialog goes on while the decode is held back; the pane waits empty.
        QTest::qWait(50);
        EXPECT_TRUE(preview.Picture->pixmap().isNull());
        EXPECT_EQ(preview.Size->text(), "");

        held.LetGo(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.Picture->pixmap().isNull(); }));
        EXPECT_EQ(preview.Picture->pixmap().size(), QSize(200, 100));
        EXPECT_EQ(ShownColour(preview), qRgb(0, 160, 0));
        EXPECT_EQ(preview.Size->text(), "600 × 300 Pixel");
    });
}

TEST(QtDialogsTest, PreviewShowsTheNewestOfQuickHighlights) {
    QTemporaryDir dir;
    const QString a = Touched(dir.filePath("a.png"));
    const QString b = Touched(dir.filePath("b.png"));
    const QString c = Touched(dir.filePath("c.png"));
    HeldLoader held([&](const QString& path) {
        return path == a   ? Solid(qRgb(200, 0, 0), {30, 20})
               : path == b ? Solid(qRgb(0, 200, 0), {40, 20})
                           : Solid(qRgb(0, 0, 200), {50, 20});
    });
    WithPreview(dir.path(), held.Loader(), [&](QFileDialog& dialog, PicturePreview& preview) {
        emit dialog.currentChanged(a);
        ASSERT_EQ(held.AskedAfter(1), QStringList{a});
        // While a's decode runs, b and then c are highlighted: a's result is dropped, b is never
        // decoded, c shows.
        emit dialog.currentChanged(b);
        emit dialog.currentChanged(c);
        held.LetGo(1);
        EXPECT_EQ(held.AskedAfter(2), (QStringList{a, c}));
        EXPECT_EQ(held.Finished(), 1);
        QTest::qWait(50);
        EXPECT_TRUE(preview.Picture->pixmap().isNull());
        EXPECT_EQ(preview.Size->text(), "");

        held.LetGo(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.Size->text().isEmpty(); }));
        EXPECT_EQ(ShownColour(preview), qRgb(0, 0, 200));
        EXPECT_EQ(preview.Size->text(), "50 × 20 Pixel");
        EXPECT_EQ(held.Asked(), (QStringList{a, c}));
    });
}

TEST(QtDialogsTest, PreviewOfAFileThatDoesNotLoadSaysSo) {
    QTemporaryDir dir;
    const QString good = Touched(dir.filePath("gut.png"));
    const QString bad = Touched(dir.filePath("kaputt.png"));
    const QString folder = dir.filePath("Ordner");
    ASSERT_TRUE(QDir().mkpath(folder));
    HeldLoader held([&](const QString& path) {
        if (path == bad)
            throw EInvalidGraphic("Die Datei ist beschädigt.");
        return Solid(qRgb(0, 0, 200), {20, 10});
    });
    held.LetGo(2);
    WithPreview(dir.path(), held.Loader(), [&](QFileDialog& dialog, PicturePreview& preview) {
        emit dialog.currentChanged(good);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.Size->text().isEmpty(); }));
        emit dialog.currentChanged(bad);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.Picture->text() == "Keine Vorschau"; }));
        EXPECT_TRUE(preview.Picture->pixmap().isNull());
        EXPECT_EQ(preview.Size->text(), "");
        // A folder is no picture: the pane stays empty and nothing is decoded.
        emit dialog.currentChanged(folder);
        QTest::qWait(50);
        EXPECT_EQ(preview.Picture->text(), "");
        EXPECT_EQ(held.Asked(), (QStringList{good, bad}));
    });
}

TEST(QtDialogsTest, ClosingThePictureDialogDoesNotWaitForItsPreview) {
    QTemporaryDir dir;
    const QString path = Touched(dir.filePath("gross.png"));
    HeldLoader held([](const QString&) { return Solid(qRgb(0, 0, 200), {20, 10}); });
    WithPreview(dir.path(), held.Loader(), [&](QFileDialog& dialog, PicturePreview&) {
        emit dialog.currentChanged(path);
        EXPECT_EQ(held.AskedAfter(1), QStringList{path});
    });
    // The dialog and its pane are gone, the decode is still held back.
    EXPECT_EQ(held.Finished(), 0);
    held.LetGo(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.Finished() == 1; }));
    // Its result is dropped, not delivered to the pane that is gone.
    QTest::qWait(50);
}

TEST(QtDialogsTest, SaveDialogAddsTheDefaultSuffixAndDoesNotAskAboutOverwriting) {
    QTemporaryDir dir;
    QFile existing(dir.filePath("alt.LST"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QtDialogs dialogs;
    FileRequest request;
    request.filters = {{"Spielbilderliste", "*.LST"}};
    request.folder = dir.path();
    request.defaultExt = "LST";

    QStringList shownTypes;
    WhenDialogShows([&](QFileDialog& dialog) {
        shownTypes = ComboTexts(dialog);
        dialog.selectFile(QStringLiteral("neu"));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    EXPECT_EQ(dialogs.SaveFile(request), dir.filePath("neu.LST"));
    EXPECT_EQ(shownTypes, QStringList{"Spielbilderliste"});

    // An existing file comes back without a question of the dialog's own.
    WhenDialogShows([&](QFileDialog& dialog) {
        dialog.selectFile(QStringLiteral("alt.LST"));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    EXPECT_EQ(dialogs.SaveFile(request), dir.filePath("alt.LST"));
}

TEST(QtDialogsTest, OpenDialogTakesAListWhoseExtensionDiffersInCase) {
    QTemporaryDir dir;
    for (const char* name : {"Tiere.lst", "Alt.LST"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtDialogs dialogs;
    FileRequest request;
    request.filters = {{"Spielbilderliste", "*.LST"}};
    request.folder = dir.path();
    request.defaultExt = "LST";
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"Tiere", "Tiere.lst"}, {"Tiere.LST", "Tiere.lst"}, {"Alt", "Alt.LST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WhenDialogShows([&](QFileDialog& dialog) {
            dialog.selectFile(QString::fromUtf8(c.typed));
            // Qt's own "not found" box would stop the test: it is noted and closed, and so is
            // the dialog it leaves open.
            QTimer::singleShot(0, [&dialog] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << box->text().toStdString();
                    box->reject();
                    dialog.reject();
                }
            });
            QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        });
        EXPECT_EQ(dialogs.OpenFile(request), dir.filePath(c.chosen));
    }
}

} // namespace
