// What both picture editors share: the frame, the grid above the bottom bar, the command and
// progress rows, adding pictures from files and deleting the selected ones.
#pragma once

#include "editors/PictureGrid.h"
#include "pictures/ListPicture.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class BevelPanel;
class Dialogs;
class PictureList;
class QProgressBar;
class QPushButton;

class TEditorWindow : public QDialog {
    Q_OBJECT

public:
    // The client area of both editors.
    static constexpr int ClientWidth = 652;
    static constexpr int ClientHeight = 473;
    static constexpr int BarHeight = 35;

    BevelPanel* Panel2;
    BevelPanel* Panel1;
    BevelPanel* Pan1;
    BevelPanel* Pan2;
    QProgressBar* ProgBar;
    PictureGrid* Grid;

    // The list was changed since it was last stored (or loaded or emptied, in the face editor).
    bool Changed = false;

protected:
    TEditorWindow(const QString& title, const PictureList& pictures, StretchMode mode,
                  Dialogs& dialogs, QWidget* parent);

    // A button of the command row.
    QPushButton* AddButton(const QString& caption, int left, int width, const QString& hint = {});

    // The progress row replaces the command row, and back.
    void ShowProgress(int maximum);
    void ShowCommands();
    // Sets the bar at once: a command handles no events but those an add lets through.
    void SetProgress(int position);

    // Shows the picture open dialog; the chosen files in its order, empty when cancelled.
    QStringList ChoosePictures();

    // The picture files of paths chosen or dropped: files as they are, folders as their picture
    // files in name order. What a folder leaves out is said in an information box, a path that is
    // gone in an error box (then nothing is added).
    QStringList PictureFilesOf(const QStringList& paths);

    // Appends the list pictures of the first count files to list, one by one with the progress
    // and the grid height. The windows keep painting meanwhile, the user's input is dropped
    // (InputBlock). The first file that does not load ends it with its error text; the pictures
    // before it stay.
    std::optional<QString> AppendPictures(const QStringList& files, int count, PictureRules rules,
                                          PictureList& list);

    // Deletes the selected pictures, highest index first, and empties the selection. Indices
    // past the end (none can be there, the selection is emptied when a list is replaced) are
    // skipped.
    void DeleteSelected(PictureList& list);

    // How long a store waits for another program that writes the same list.
    static constexpr std::chrono::milliseconds EditorLockWait{3000};

    // Writes the list to path, holding its ListLock, with the hourglass and the progress row.
    // created is false when the file could not be created: then nothing was shown. A failure's text
    // is returned after the command row is back.
    struct WriteOutcome {
        bool created = false;
        std::optional<QString> failure;
    };
    WriteOutcome WriteList(const QString& path, const PictureList& list);

    // How the save dialog of a list asks before a file is replaced.
    struct ListTarget {
        QString folderOf; // the dialog starts in this file's folder
        QString name;     // and shows this name; both follow each choice (see follow)
        bool follow;      // after "Nein" the dialog starts in the chosen file's folder
        // The warning that asks whether the existing file at path may be replaced.
        std::function<QString(const QString& path)> question;
        // True when the existing file at path is replaced without the question.
        std::function<bool(const QString& path)> unasked;
    };
    // Shows the save dialog until the user chooses a file that may be written (a name typed
    // without extension means an existing list whose ".lst" differs only in case); nothing when
    // the dialog is cancelled. target.name is the name chosen last, also after a cancel.
    std::optional<QString> ChooseListTarget(ListTarget& target);

    // Shows a failure the way the general error report does.
    void ReportFailure(const QString& text);

    virtual void FormShow();
    // Runs before every closing ("&Beenden", the close box, Escape); closing cannot be stopped.
    virtual void FormCloseQuery();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Dialogs& dialogs_;

private:
    // A dialog has no minimise: where the window manager offers it anyway (openbox draws the
    // button on every dialog) and minimises the editor, and with it the game, both come back.
    void RefuseMinimised();

    QString pictureFolder_;
    // The window that had the keyboard before the editor opened gets it back when it closes.
    QPointer<QWidget> keyboardBefore_;
};
