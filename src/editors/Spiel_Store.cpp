// The card-face editor's "&Speichern" and "&Laden": the list to and from a list file.
#include "editors/Spiel_U.h"

#include "editors/ListDialogs.h"
#include "piclist/ListReading.h"
#include "piclist/ListRules.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "platform/CursorGuard.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/ShownPath.h"
#include "session/GameSession.h"

#include <QLabel>
#include <QProgressBar>
#include <exception>
#include <utility>

bool TSpielkarten::Button5Click() {
    // Every existing file is asked about, the current list too.
    ListTarget target{session_.SpielFile(), lastSaveName_, false,
                      [](const QString& path) {
                          return "Soll die Datei '" + ShownPath(path) + "' überschrieben werden?";
                      },
                      [](const QString&) { return false; }};
    const std::optional<QString> path = ChooseListTarget(target);
    lastSaveName_ = target.name;
    if (!path)
        return true;
    return SaveFaceList(*path);
}

bool TSpielkarten::SaveFaceList(const QString& path) {
    const WriteOutcome outcome = WriteList(path, session_.FacePictures());
    if (outcome.created)
        session_.RedrawFaceUp();
    // Only a stored list moves the list's path and counts as saved: after a failure the old file
    // is still the list, and the changes still need storing.
    if (!outcome.failure) {
        session_.SetSpielFile(path);
        Changed = false;
    } else {
        ReportFailure(*outcome.failure);
    }
    return !outcome.failure;
}

void TSpielkarten::Button6Click() {
    if (!SaveChangesFirst(mbYes | mbNo | mbCancel))
        return;
    Changed = false;
    const std::optional<QString> chosen = dialogs_.OpenFile(ListFileRequest(session_.SpielFile()));
    if (!chosen)
        return;
    const QString path = FileMeant(*chosen);

    PictureList& faces = session_.FacePictures();
    session_.ClearFacePictures();
    // The selection named pictures of the list just replaced.
    Grid->ResetSelection();
    Grid->UpdateGridHeight();
    Grid->Repaint();
    session_.SetSpielFile(path);

    std::optional<PicListReader> reader;
    try {
        reader.emplace(session_.SpielFile());
    } catch (const EFOpenError& error) {
        // A file that is there but cannot be read (a pipe, no right to read it) is not called
        // missing: its own message says why.
        dialogs_.Message(MsgKind::Error,
                         QFileInfo::exists(session_.SpielFile())
                             ? QString::fromUtf8(error.what())
                             : "Die Datei " + ShownPath(session_.SpielFile()) +
                                   " konnte nicht gefunden werden!",
                         mbOK);
        ShowCount();
        // The open cards showed pictures of the list just emptied.
        session_.RedrawFaceUp();
        return;
    }

    bool damaged = false;
    std::optional<QString> failure;
    {
        CursorGuard hourglass;
        ShowProgress(0);
        try {
            ListReading reading;
            reading.recordLimit = MaxFacePictures;
            // A negative count cannot be a list the user chose: the file counts as damaged.
            reading.negativeCountIsDamage = true;
            reading.counted = [this](int count) {
                ProgBar->setMaximum(count);
                LAnz->setText(QString::number(count));
            };
            reading.before = [this](int index, int) { SetProgress(index + 1); };
            reading.deliver = [this, &faces](int, QImage picture, QByteArray jpeg) {
                faces.Append(std::move(picture), std::move(jpeg));
                Grid->UpdateGridHeight();
            };
            ReadList(*reader, reading);
        } catch (const EStreamError&) {
            damaged = true;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        reader.reset();
        Grid->UpdateGridHeight();
        Grid->Repaint();
    }
    ShowCommands();
    // The count of the list as it now is, also when its header was damaged.
    ShowCount();
    session_.RedrawFaceUp();
    if (faces.Count() < session_.Game().CardCount() / 2)
        WarnTooFewPictures(dialogs_, faces.Count());
    if (damaged)
        ReportDamagedList(dialogs_, session_.SpielFile());
    if (failure)
        ReportFailure(*failure);
}
