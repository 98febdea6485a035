#include "editors/Deck_U.h"

#include "editors/BevelPanel.h"
#include "piclist/PictureList.h"
#include "piclist/ReplaceableList.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/ShownPath.h"
#include "session/GameSession.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

TDeckkarten::TDeckkarten(GameSession& session, Dialogs& dialogs, QWidget* parent)
    : TEditorWindow(QStringLiteral("neues Deckblatt auswählen"), session.DeckPictures(),
                    StretchMode::HalfTone, dialogs, parent),
      session_(session) {
    Button3 =
        AddButton(QStringLiteral("Löschen"), 5, 75, QStringLiteral("Ausgewählte Bilder löschen"));
    Button4 =
        AddButton(QStringLiteral("&Hinzufügen"), 85, 75, QStringLiteral("neue Bilder hinzufügen"));
    Button2 = AddButton(QStringLiteral("&Auswählen"), 165, 75);
    CB_Auto = new QCheckBox(QStringLiteral("A&utospeichern"), Pan1);
    CB_Auto->setGeometry(260, 10, 97, 17);
    CB_Auto->setChecked(session_.DeckAutoSave());
    connect(CB_Auto, &QCheckBox::toggled, this, [this](bool on) { session_.SetDeckAutoSave(on); });
    Button1 = AddButton(QStringLiteral("&Beenden"), 572, 75);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TDeckkarten::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TDeckkarten::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TDeckkarten::Button4Click);
    // The Delete key in the grid is "Löschen".
    connect(Grid, &PictureGrid::DeleteRequested, Button3, &QPushButton::click);
    // Added after the drop has finished, so the dragging program is not kept waiting.
    connect(Grid, &PictureGrid::FilesDropped, this, &TDeckkarten::AddFiles, Qt::QueuedConnection);
    session_.AddObserver(*this);
}

TDeckkarten::~TDeckkarten() {
    session_.RemoveObserver(*this);
}

void TDeckkarten::SettingsChanged() {
    CB_Auto->setChecked(session_.DeckAutoSave());
}

void TDeckkarten::Button2Click() {
    if (Grid->Selection.empty())
        return;
    session_.SetDeckIndex(Grid->Selection.back());
    session_.MakeBackTile();
    session_.RepaintBoard();
}

void TDeckkarten::Button3Click() {
    DeleteSelected(session_.DeckPictures());
    Grid->Repaint();
    if (session_.DeckIndex() > session_.DeckPictures().Count() - 1) {
        session_.SetDeckIndex(0);
        session_.MakeBackTile();
        session_.RepaintBoard();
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
    const std::optional<QString> failure = AppendPictures(
        files, static_cast<int>(files.size()), PictureRules::Backs, session_.DeckPictures());
    ShowCommands();
    Changed = true;
    Grid->UpdateGridHeight();
    Grid->Repaint();
    if (failure)
        ReportFailure(*failure);
}

std::optional<QString> TDeckkarten::ChooseDeckFile() {
    const QString& deckFile = session_.DeckFile();
    // Written over without a question only when it is a whole list: a damaged list would lose the
    // pictures after its damage, any other file everything; then the dialog lets the user choose.
    if (CB_Auto->isChecked() && MayReplaceUnasked(deckFile))
        return deckFile;
    // After "Nein" the dialog shows again with the name just chosen. Only the current list
    // itself is overwritten without a question, and only while it is a whole list; on Linux
    // another spelling of its name is another file.
    ListTarget target{deckFile, QFileInfo(deckFile).fileName(), true,
                      [](const QString& path) {
                          return "Die Datei >\n\n" + ShownPath(path) +
                                 "\n\nexistiert bereits, soll sie überschrieben werden?";
                      },
                      [&deckFile](const QString& path) {
                          return IsSameFile(path, deckFile) && MayReplaceUnasked(path);
                      }};
    return ChooseListTarget(target);
}

void TDeckkarten::SaveDeckList() {
    const std::optional<QString> path = ChooseDeckFile();
    if (!path)
        return;
    const WriteOutcome outcome = WriteList(*path, session_.DeckPictures());
    // Only a stored list moves the list's path and counts as saved: after a failure the old file
    // is still the list, and the changes are still asked about.
    if (!outcome.failure) {
        session_.SetDeckFile(*path);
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
