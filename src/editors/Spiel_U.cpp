#include "Spiel_U.h"

#include "BevelPanel.h"
#include "CursorGuard.h"
#include "Dialogs.h"
#include "FaceShuffle.h"
#include "PictureList.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString SaveQuestion =
    QStringLiteral("Sie haben die Spielbilder geändert,\nWollen Sie speichern?");

} // namespace

TSpielkarten::TSpielkarten(const GameLinks& game, Dialogs& dialogs, Random& random, Clock clock,
                           QWidget* parent)
    : TEditorWindow(QStringLiteral("Spielkarten bearbeiten"), game.facePictures,
                    StretchMode::ColorOnColor, dialogs, parent),
      game_(game), random_(random), clock_(std::move(clock)) {
    Button4 =
        AddButton(QStringLiteral("Löschen"), 5, 65, QStringLiteral("Ausgewählte Bilder löschen"));
    Button3 =
        AddButton(QStringLiteral("&Hinzufügen"), 72, 65, QStringLiteral("neue Bilder hinzufügen"));
    Button5 = AddButton(QStringLiteral("&Speichern"), 139, 65,
                        QStringLiteral("Aktuelle Spielkarten speichern"));
    Button6 = AddButton(QStringLiteral("&Laden"), 206, 65,
                        QStringLiteral("gespeicherte Spielkarten laden"));
    Button7 = AddButton(QStringLiteral("&Neu"), 273, 65);
    Button2 = AddButton(QStringLiteral("&Mischen"), 340, 65);
    Label1 = new QLabel(QStringLiteral("Anzahl Bilder:"), Pan1);
    Label1->setGeometry(413, 10, 64, 13);
    // Sized to its caption, as a label that sizes itself: the stand-in font is a little wider.
    Label1->adjustSize();
    LAnz = new QLabel(Pan1);
    LAnz->setGeometry(490, 10, 24, 13);
    LAnz->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Button1 = AddButton(QStringLiteral("&Beenden"), 570, 65);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TSpielkarten::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSpielkarten::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TSpielkarten::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TSpielkarten::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TSpielkarten::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TSpielkarten::Button7Click);
    // Added after the drop has finished, so the dragging program is not kept waiting.
    connect(Grid, &PictureGrid::FilesDropped, this, &TSpielkarten::AddFiles, Qt::QueuedConnection);
}

void TSpielkarten::ShowCount() {
    LAnz->setText(QString::number(game_.facePictures.Count()));
}

void TSpielkarten::FormShow() {
    TEditorWindow::FormShow();
    ShowCount();
}

void TSpielkarten::Button2Click() {
    ShufflePictures(game_.facePictures, random_, clock_());
    Grid->Repaint();
    game_.redrawFaceUp();
}

void TSpielkarten::Button3Click() {
    const QStringList files = ChoosePictures();
    if (!files.isEmpty())
        AddFiles(files);
}

void TSpielkarten::AddFiles(const QStringList& paths) {
    const QStringList files = PictureFilesOf(paths);
    if (files.isEmpty())
        return;
    PictureList& faces = game_.facePictures;
    std::optional<QString> failure;
    {
        CursorGuard hourglass;
        ShowProgress(static_cast<int>(files.size()));
        int count = static_cast<int>(files.size());
        if (count + faces.Count() > MaxPictures) {
            dialogs_.Message(MsgKind::Information,
                             QStringLiteral("Es sind maximal 100 Bilder in der Liste erlaubt"),
                             mbOK);
            count = MaxPictures - faces.Count();
        }
        failure = AppendPictures(files, count, PictureRules::Faces, faces);
        ShowCommands();
    }
    game_.redrawFaceUp();
    Grid->Repaint();
    Changed = true;
    ShowCount();
    if (failure)
        ReportFailure(*failure);
}

void TSpielkarten::Button4Click() {
    DeleteSelected(game_.facePictures);
    game_.redrawFaceUp();
    Changed = true;
    ShowCount();
}

bool TSpielkarten::SaveChangesFirst(MsgButtons buttons) {
    if (!Changed)
        return true;
    switch (dialogs_.Message(MsgKind::Confirmation, SaveQuestion, buttons)) {
    case mbCancel:
        return false;
    case mbYes:
        // A failed store ends the command: "&Neu" or "&Laden" would throw the list away.
        return Button5Click();
    default:
        return true;
    }
}

void TSpielkarten::Button7Click() {
    if (!SaveChangesFirst(mbYes | mbNo | mbCancel))
        return;
    game_.clearFacePictures();
    // The selection named pictures of the list just emptied.
    Grid->ResetSelection();
    Changed = false;
    Grid->UpdateGridHeight();
    Grid->Repaint();
    ShowCount();
    // The open and found cards showed pictures of the list just emptied.
    game_.redrawFaceUp();
}

bool TSpielkarten::StoreChangesAtExit() {
    if (!Changed || dialogs_.Message(MsgKind::Confirmation, SaveQuestion, mbYes | mbNo) != mbYes)
        return true;
    Button5Click();
    // A failed or cancelled store leaves the list changed: then the program stays open.
    return !Changed;
}

void TSpielkarten::FormCloseQuery() {
    // The window closes even after a failed store: the list stays with the running game.
    SaveChangesFirst(mbYes | mbNo);
}
