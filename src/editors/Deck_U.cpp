#include "Deck_U.h"

#include "BevelPanel.h"
#include "Dialogs.h"
#include "ListDialogs.h"
#include "PictureList.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Equal when they differ at most in the letter case of A-Z.
bool SameIgnoringLatinCase(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

} // namespace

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

void TDeckkarten::AddFiles(const QStringList& files) {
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
    QString& deckFile = game_.deckFile;
    if (CB_Auto->isChecked() && QFileInfo(deckFile).isFile())
        return deckFile;
    for (;;) {
        const std::optional<QString> path =
            dialogs_.SaveFile(ListFileRequest(deckFile, QFileInfo(deckFile).fileName()));
        if (!path)
            return std::nullopt;
        if (QFileInfo(*path).isFile() && !SameIgnoringLatinCase(*path, deckFile) &&
            dialogs_.Message(MsgKind::Warning,
                             "Die Datei >\n\n" + Shown(*path) +
                                 "\n\nexistiert bereits, soll sie überschrieben werden?",
                             mbYes | mbNo) != mbYes)
            continue;
        deckFile = *path;
        return deckFile;
    }
}

void TDeckkarten::SaveDeckList() {
    const std::optional<QString> path = ChooseDeckFile();
    if (!path)
        return;
    const WriteOutcome outcome = WriteList(*path, game_.deckPictures);
    if (outcome.created)
        Changed = false;
    if (outcome.failure)
        ReportFailure(*outcome.failure);
}

void TDeckkarten::FormCloseQuery() {
    if (Changed && !CB_Auto->isChecked() &&
        dialogs_.Message(MsgKind::Confirmation,
                         QStringLiteral("Sie haben die Liste verändert, um sie dauerhaft zu ändern "
                                        "muß sie gespeichert werden!\nSoll sie jetzt gespeichert "
                                        "werden?"),
                         mbYes | mbNo) == mbYes)
        SaveDeckList();
    if (Changed && CB_Auto->isChecked())
        SaveDeckList();
}
