/*
 * Builds the common dialog for editing a picture list: a grid above a bar in which the command
 * buttons and a progress bar take turns. Derived editors add their buttons and call the helpers
 * that pick files, append decoded pictures, delete the selection and write the list.
 * AppendPictures and WriteList turn exceptions into a text for the caller, who reports it once the
 * work is over. Showing the dialog opens the grid, and done asks about unsaved changes before
 * closing it again.
 */
#include "editors/EditorWindow.h"

#include "editors/BevelPanel.h"
#include "editors/InputBlock.h"
#include "editors/ListDialogs.h"
#include "piclist/ListStore.h"
#include "piclist/PictureList.h"
#include "pictures/DecodePipeline.h"
#include "pictures/PictureFolder.h"
#include "platform/Colors.h"
#include "platform/CursorGuard.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/ReturnKeyboard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <exception>
#include <utility>

TEditorWindow::TEditorWindow(const QString& title, const PictureList& pictures, StretchMode mode,
                             Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    // A fixed dialog with only a close box, centred on the screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setFixedSize(ClientWidth, ClientHeight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.center() - rect().center());
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    Panel2 = new BevelPanel(this, 5, true);
    Panel2->setGeometry(0, 0, ClientWidth, ClientHeight - BarHeight);
    Grid = new PictureGrid(pictures, mode, Panel2);
    // ContentRect reads the panel's current size, so Panel2 must have its geometry first. Border 5
    // plus the bevel insets the grid by 6 pixels on each side.
    Grid->setGeometry(Panel2->ContentRect());

    Panel1 = new BevelPanel(this, 0, false);
    Panel1->setGeometry(0, ClientHeight - BarHeight, ClientWidth, BarHeight);
    Pan1 = new BevelPanel(Panel1, 5, false);
    Pan1->setGeometry(Panel1->rect());
    Pan2 = new BevelPanel(Panel1, 10, false);
    // Pan2 covers the same area as Pan1. ShowProgress and ShowCommands swap the two, so one of
    // them has to start hidden.
    Pan2->setGeometry(Panel1->rect());
    Pan2->hide();
    ProgBar = new QProgressBar(Pan2);
    ProgBar->setGeometry(Pan2->ContentRect());
    ProgBar->setMinimum(0);
    ProgBar->setTextVisible(false);

    // The picture dialog first opens in the user's picture folder, or home where there is none.
    pictureFolder_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(pictureFolder_).isDir())
        pictureFolder_ = QDir::homePath();
}

QPushButton* TEditorWindow::AddButton(const QString& caption, int left, int width,
                                      const QString& hint) {
    auto* button = new QPushButton(caption, Pan1);
    button->setGeometry(left, 5, width, 25);
    button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default otherwise, and Return would then press one of
    // them.
    button->setAutoDefault(false);
    return button;
}

void TEditorWindow::ShowProgress(int maximum) {
    Pan1->hide();
    Pan2->show();
    ProgBar->setMaximum(maximum);
    ProgBar->setValue(0);
    // Paints at once, because the work that follows may keep the event loop from handling a queued
    // update. SetProgress does the same for each step.
    Pan2->repaint();
}

void TEditorWindow::ShowCommands() {
    Pan2->hide();
    Pan1->show();
}

void TEditorWindow::SetProgress(int position) {
    ProgBar->setValue(position);
    ProgBar->repaint();
}

QStringList TEditorWindow::ChoosePictures() {
    FileRequest request;
    request.filters = {{QStringLiteral("Alle Dateien (*.bmp;*.emf;*.wmf;*.jpg)"),
                        QStringLiteral("*.bmp;*.emf;*.wmf;*.jpg")},
                       {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("*.bmp")},
                       {QStringLiteral("Erweiterte Metadateien (*.emf)"), QStringLiteral("*.emf")},
                       {QStringLiteral("Metadateien (*.wmf)"), QStringLiteral("*.wmf")},
                       {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("*.jpg")},
                       {QStringLiteral("Weitere Bilder (*.png;*.gif;*.webp;*.tif;*.tiff;*.svg)"),
                        QStringLiteral("*.png;*.gif;*.webp;*.tif;*.tiff;*.svg")}};
    // The dialog opens where the user last took pictures from.
    request.folder = pictureFolder_;
    const QStringList files = dialogs_.OpenPictures(request);
    // A cancelled dialog gives no files and leaves the remembered folder alone. Otherwise the
    // first file decides the folder.
    if (!files.isEmpty())
        pictureFolder_ = QFileInfo(files.first()).absolutePath();
    return files;
}

QStringList TEditorWindow::PictureFilesOf(const QStringList& paths) {
    FolderPictures found;
    try {
        found = PicturesOf(paths);
    } catch (const std::exception& error) {
        // The failure is shown here, and the empty result tells the caller that there is nothing
        // to add.
        ReportFailure(QString::fromUtf8(error.what()));
        return {};
    }
    // Notes do not stop the work: the files that were found are still returned after the message.
    if (!found.notes.isEmpty())
        dialogs_.Message(MsgKind::Information, found.notes.join(u'\n'), mbOK);
    return found.files;
}

std::optional<QString> TEditorWindow::AppendPictures(const QStringList& files, int count,
                                                     PictureRules rules, PictureList& list) {
    // The files are decoded on the pipeline's threads; the progress, the list and the grid are
    // touched here only, in the files' order. While this thread waits for the next picture, the
    // windows repaint; what the user does meanwhile is dropped.
    DecodeSteps steps;
    steps.prepare = [&files, rules](int i) { return ListPictureJob(files[i], rules); };
    // Indexes start at 0 and the bar counts from 1, so with 10 files the last one, index 9, fills
    // it.
    steps.before = [this](int i) { SetProgress(i + 1); };
    steps.deliver = [this, &list](int, QImage picture) {
        // The picture must be in the list before the grid works out its height from it.
        list.Append(std::move(picture));
        Grid->UpdateGridHeight();
    };
    steps.wait = InputBlock::LetPaintThrough;
    // Lives until the function returns, so input is released after a failure as well.
    const InputBlock blocked;
    try {
        RunDecodePipeline(count, steps);
    } catch (const std::exception& error) {
        // Pictures delivered before the failure stay in the list, so the caller must treat the
        // list as changed even when it gets a text back.
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void TEditorWindow::DeleteSelected(PictureList& list) {
    std::vector<int>& selection = Grid->Selection;
    // Removes the highest index first so that the remaining ones stay valid. A selection of 2, 5,
    // 3 goes as 5, 3, 2; taking 2 first would move the picture at 3 to 2 and the later removals
    // would hit the wrong ones.
    while (!selection.empty()) {
        auto highest = selection.begin();
        for (auto it = selection.begin(); it != selection.end(); ++it) {
            if (*it > *highest)
                highest = it;
        }
        // An index past the end removes nothing but is still erased from the selection, so the
        // loop comes to an end.
        if (*highest < list.Count())
            list.RemoveAt(*highest);
        selection.erase(highest);
        Grid->UpdateGridHeight();
    }
    Grid->ResetSelection();
}

TEditorWindow::WriteOutcome TEditorWindow::WriteList(const QString& path, const PictureList& list) {
    WriteOutcome outcome;
    {
        // Sits in the inner block so that the hourglass is gone before the caller can show a
        // failure message.
        std::optional<CursorGuard> hourglass;
        try {
            // gemino-lst may be changing the same list; it is waited for only briefly, since
            // the window cannot answer meanwhile.
            const ListStore store(path, EditorLockWait);
            store.Write(
                list, [this](int number) { SetProgress(number); },
                [&] {
                    // Until this callback runs, neither the hourglass nor the progress bar is
                    // shown. A write that fails earlier leaves created false and the command
                    // buttons in place.
                    outcome.created = true;
                    hourglass.emplace();
                    ShowProgress(list.Count());
                });
        } catch (const std::exception& error) {
            outcome.failure = QString::fromUtf8(error.what());
        }
        if (outcome.created)
            ShowCommands();
    }
    return outcome;
}

std::optional<QString> TEditorWindow::ChooseListTarget(ListTarget& target) {
    for (;;) {
        // Each round reads target again. The name, and with follow the folder too, were updated
        // from the last choice, so a refused overwrite reopens the dialog there.
        const std::optional<QString> chosen =
            dialogs_.SaveFile(ListFileRequest(target.folderOf, target.name));
        if (!chosen)
            return std::nullopt;
        const QString path = FileMeant(*chosen);
        target.name = QFileInfo(path).fileName();
        if (target.follow)
            target.folderOf = path;
        // The tests run from left to right: a new file is accepted at once, an existing one that
        // unasked allows needs no question, and any other needs a Yes.
        if (QFileInfo::exists(path) && !target.unasked(path) &&
            dialogs_.Message(MsgKind::Warning, target.question(path), mbYes | mbNo) != mbYes)
            continue;
        return path;
    }
}

void TEditorWindow::ReportFailure(const QString& text) {
    dialogs_.Message(MsgKind::Error, text, mbOK);
}

void TEditorWindow::FormShow() {
    Grid->Open();
}

void TEditorWindow::FormCloseQuery() {}

void TEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimising, and must
    // not open the grid again.
    if (!event->spontaneous()) {
        // Read while the previous window can still be the active one, so that done can hand the
        // keyboard back to it.
        keyboardBefore_ = QApplication::activeWindow();
        if (QWidget* game = parentWidget())
            game->installEventFilter(this);
        FormShow();
    }
}

void TEditorWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && isMinimized())
        RefuseMinimised();
}

bool TEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The game behind the modal editor went with it (a window manager minimises a dialog's
    // whole family).
    if (event->type() == QEvent::WindowStateChange && watched == parentWidget() && isVisible() &&
        parentWidget()->isMinimized())
        RefuseMinimised();
    // The game's events are only watched; they go on to the base class.
    return QDialog::eventFilter(watched, event);
}

void TEditorWindow::RefuseMinimised() {
    // After the state change has run its course: restoring from inside it is undone again.
    QTimer::singleShot(0, this, [this] {
        // The editor may have been closed between the state change and this call.
        if (!isVisible())
            return;
        if (QWidget* game = parentWidget(); game && game->isMinimized()) {
            // Clears only the minimised bit, so a maximised game comes back maximised. The game is
            // restored before the editor, which is then raised above it.
            game->setWindowState(game->windowState() & ~Qt::WindowMinimized);
            game->show();
        }
        if (isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        }
        raise();
        activateWindow();
    });
}

void TEditorWindow::done(int result) {
    // Accepting, rejecting and the close box all end here. The query runs first, while the editor
    // is still visible and the grid open; it returns nothing, so it cannot keep the dialog from
    // closing.
    FormCloseQuery();
    Grid->Close();
    QDialog::done(result);
    if (QWidget* game = parentWidget())
        game->removeEventFilter(this);
    // Comes last, once QDialog::done has hidden the editor.
    ReturnKeyboardTo(keyboardBefore_);
}
