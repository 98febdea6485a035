// The seam for every message box and file dialog: the Qt implementation shows real dialogs,
// tests answer from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class MsgKind { Warning, Error, Information, Confirmation };

enum MsgButton : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
using MsgButtons = int;

// One entry of a file dialog's type list: the text shown and the patterns, separated by ";"
// ("*.bmp;*.jpg"), matched without regard to letter case.
struct FileFilter {
    QString description;
    QString pattern;
};

// What a file dialog starts with.
struct FileRequest {
    QString title;                   // empty: the toolkit's own ("Öffnen", "Speichern unter")
    std::vector<FileFilter> filters; // the first is the initial one
    QString folder;                  // initial folder
    QString name;                    // preset file name
    QString defaultExt;              // without the dot
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a modal message box of the kind with the buttons and returns the button pressed.
    virtual MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) = 0;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> OpenFile(const FileRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const FileRequest& request) = 0;
    // Picture files with preview and multiple selection; empty when cancelled.
    virtual QStringList OpenPictures(const FileRequest& request) = 0;
};

// The title a message box of the kind carries.
QString MessageTitle(MsgKind kind);
