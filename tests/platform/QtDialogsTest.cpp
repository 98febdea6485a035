#include "QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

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

TEST(QtDialogsTest, PictureDialogShowsTheTypesAsGivenPreviewsAndReturnsTheChoice) {
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString a = dir.filePath("a.BMP");
    const QString b = dir.filePath("b.jpg");
    ASSERT_TRUE(picture.save(a, "BMP"));
    ASSERT_TRUE(picture.save(b, "JPG"));

    QtDialogs dialogs;
    dialogs.SetPreviewLoader([](const QString& path) { return QImage(path); });
    FileRequest request;
    request.filters = {{"Alle Dateien (*.bmp;*.jpg)", "*.bmp;*.jpg"}, {"JPEG (*.jpg)", "*.jpg"}};
    request.folder = dir.path();

    QStringList shownTypes;
    QString previewSize;
    WhenDialogShows([&](QFileDialog& dialog) {
        shownTypes = ComboTexts(dialog);
        dialog.selectFile(a);
        emit dialog.currentChanged(a);
        if (auto* preview = dialog.findChild<PicturePreview*>())
            previewSize = preview->Size->text();
        dialog.selectFile(QStringLiteral("\"a.BMP\" \"b.jpg\""));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    const QStringList chosen = dialogs.OpenPictures(request);

    EXPECT_EQ(shownTypes, (QStringList{"Alle Dateien (*.bmp;*.jpg)", "JPEG (*.jpg)"}));
    EXPECT_EQ(previewSize, "40 × 30 Pixel");
    EXPECT_EQ(chosen, (QStringList{a, b}));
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
