#include "Deck_U.h"

#include "BevelPanel.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "ListDialogs.h"
#include "PictureList.h"
#include "ReplaceableList.h"
#include "ShownPath.h"

#include <QCheckBox>
#include <QPushButton>

TDeckkarten::TDeckkarten(const GameLinks& game, Dialogs& dialogs, QWidget* parent)
    : TEditorWindow(QStringLiteral("neues Deckblatt auswählen"), game.deckPictures,
                    StretchMode::HalfTone, dialogs, parent),
      game_(game) {
    Button3 =
        AddButton(QStringLiteral("Löschen"), 5, 75, QStringLiteral("Ausgewählte Bilder löschen"));
    Button4 =
        AddButton(QStringLiteral("&Hinzufügen"), 85, 75, QStringLiteral("neue Bilder hinzufügen"));
    Button2 = AddButton(QStringLiteral("&Auswählen"), 165, 75);
    CB_Auto = new QCheckBox(QStringLiteral("A&utospeichern"), Pan1);
    CB_Auto->setGeometry(260, 10, 97, 17);
    CB_Auto->setChecked(true);
    Button1 = AddButton(QStringLiteral("&Beenden"), 572, 75);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TDeckkarten::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TDeckkarten::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TDeckkarten::Button4Click);
    // Added after the drop has finished, so the dragging program is not kept waiting.
    connect(Grid, &PictureGrid::FilesDropped, this, &TDeckkarten::AddFiles, Qt::QueuedConnection);
}

void TDeckkarten::Button2Click() {
    if (Grid->Selection.empty())
        return;
    game_.deckIndex = Grid->Selection.back();
    game_.makeBackTile();
    game_.repaintBoard();
}

void TDeckkarten::Button3Click() {
    DeleteSelected(game_.deckPictures);
    Grid->Repaint();
    if (game_.deckIndex > game_.deckPictures.Count() - 1) {
        game_.deckIndex = 0;
        game_.makeBackTile();
        game_.repaintBoard();
    }
    Changed = true;
}

void TDeckkarten::Button4Click() {
    const QStringList files = ChoosePictures();
    if (!files.isEmpty())
        AddFiles(files);
}

void TDeckkarten::AddFiles(const QStringList& paths) {
    const QStringList files = PictureFilesOf(paths);
    if (files.isEmpty())
        return;
    ShowProgress(static_cast<int>(files.size()));
    const std::optional<QString> failure = AppendPictures(files, static_cast<int>(files.size()),
                                                          PictureRules::Backs, game_.deckPictures);
    ShowCommands();
    Changed = true;
    Grid->UpdateGridHeight();
    Grid->Repaint();
    if (failure)
        ReportFailure(*failure);
}

std::optional<QString> TDeckkarten::ChooseDeckFile() {
    const QString& deckFile = game_.deckFile;
    // Written over without a question only when it is a whole list: a damaged list would lose the
    // pictures after its damage, any other file everything; then the dialog lets the user choose.
    if (CB_Auto->isChecked() && MayReplaceUnasked(deckFile))
        return deckFile;
    // After "Nein" the dialog shows again with the name just chosen.
    QString shown = deckFile;
    for (;;) {
        const std::optional<QString> path =
            dialogs_.SaveFile(ListFileRequest(shown, QFileInfo(shown).fileName()));
        if (!path)
            return std::nullopt;
        const QString target = FileMeant(*path);
        // Only the current list itself is overwritten without a question, and only while it is a
        // whole list; on Linux another spelling of its name is another file.
        const bool unasked = IsSameFile(target, deckFile) && MayReplaceUnasked(target);
        if (QFileInfo::exists(target) && !unasked &&
            dialogs_.Message(MsgKind::Warning,
                             "Die Datei >\n\n" + ShownPath(target) +
                                 "\n\nexistiert bereits, soll sie überschrieben werden?",
                             mbYes | mbNo) != mbYes) {
            shown = target;
            continue;
        }
        return target;
    }
}

void TDeckkarten::SaveDeckList() {
    const std::optional<QString> path = ChooseDeckFile();
    if (!path)
        return;
    const WriteOutcome outcome = WriteList(*path, game_.deckPictures);
    // Only a stored list moves the list's path and counts as saved: after a failure the old file
    // is still the list, and the changes are still asked about.
    if (!outcome.failure) {
        game_.deckFile = *path;
        Changed = false;
    } else {
        ReportFailure(*outcome.failure);
    }
}

bool TDeckkarten::AskToStore() {
    return dialogs_.Message(MsgKind::Confirmation,
                            QStringLiteral("Sie haben die Liste verändert, um sie dauerhaft zu "
                                           "ändern muß sie gespeichert werden!\nSoll sie jetzt "
                                           "gespeichert werden?"),
                            mbYes | mbNo) == mbYes;
}

bool TDeckkarten::StoreChangesAtExit() {
    if (!Changed || !AskToStore())
        return true;
    SaveDeckList();
    // A failed or cancelled store leaves the list changed: then the program stays open.
    return !Changed;
}

void TDeckkarten::FormCloseQuery() {
    if (Changed && !CB_Auto->isChecked() && AskToStore())
        SaveDeckList();
    if (Changed && CB_Auto->isChecked())
        SaveDeckList();
}
