#include "editors/Spiel_U.h"

#include "editors/BevelPanel.h"
#include "piclist/ListRules.h"
#include "piclist/PictureList.h"
#include "platform/CursorGuard.h"
#include "platform/Dialogs.h"
#include "session/GameSession.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString SaveQuestion =
    QStringLiteral("Sie haben die Spielbilder geändert,\nWollen Sie speichern?");

} // namespace

TSpielkarten::TSpielkarten(GameSession& session, Dialogs& dialogs, QWidget* parent)
    : TEditorWindow(QStringLiteral("Spielkarten bearbeiten"), session.FacePictures(),
                    StretchMode::ColorOnColor, dialogs, parent),
      session_(session) {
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
    // The Delete key in the grid is "Löschen".
    connect(Grid, &PictureGrid::DeleteRequested, Button4, &QPushButton::click);
    connect(Button5, &QPushButton::clicked, this, &TSpielkarten::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TSpielkarten::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TSpielkarten::Button7Click);
    // Added after the drop has finished, so the dragging program is not kept waiting.
    connect(Grid, &PictureGrid::FilesDropped, this, &TSpielkarten::AddFiles, Qt::QueuedConnection);
    session_.AddObserver(*this);
}

TSpielkarten::~TSpielkarten() {
    session_.RemoveObserver(*this);
}

void TSpielkarten::ShowCount() {
    LAnz->setText(QString::number(session_.FacePictures().Count()));
}

void TSpielkarten::FormShow() {
    TEditorWindow::FormShow();
    ShowCount();
}

void TSpielkarten::Button2Click() {
    session_.ShuffleFaces();
}

void TSpielkarten::FacesReordered() {
    Grid->Repaint();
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
    PictureList& faces = session_.FacePictures();
    std::optional<QString> failure;
    {
        CursorGuard hourglass;
        ShowProgress(static_cast<int>(files.size()));
        int count = static_cast<int>(files.size());
        if (count + faces.Count() > MaxFacePictures) {
            dialogs_.Message(MsgKind::Information, FaceLimitMessage, mbOK);
            count = MaxFacePictures - faces.Count();
        }
        failure = AppendPictures(files, count, PictureRules::Faces, faces);
        ShowCommands();
    }
    session_.RedrawFaceUp();
    Grid->Repaint();
    Changed = true;
    ShowCount();
    if (failure)
        ReportFailure(*failure);
}

void TSpielkarten::Button4Click() {
    DeleteSelected(session_.FacePictures());
    session_.RedrawFaceUp();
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
    session_.ClearFacePictures();
    // The selection named pictures of the list just emptied.
    Grid->ResetSelection();
    Changed = false;
    Grid->UpdateGridHeight();
    Grid->Repaint();
    ShowCount();
    // The open and found cards showed pictures of the list just emptied.
    session_.RedrawFaceUp();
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
