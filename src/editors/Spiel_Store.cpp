// The card-face editor's "&Speichern" and "&Laden": the list to and from a list file.
#include "Spiel_U.h"

#include "CursorGuard.h"
#include "DecodePipeline.h"
#include "Errors.h"
#include "FileNames.h"
#include "GameSession.h"
#include "ListDialogs.h"
#include "PicListFile.h"
#include "PictureList.h"
#include "ShownPath.h"
#include "StartupLoaders.h"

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
            // A negative count cannot be a list: the file counts as damaged.
            const qint32 stored = reader->ReadStoredCount();
            if (stored < 0)
                throw EReadError("negative Anzahl");
            const int count = std::min<qint32>(stored, MaxPictures);
            ProgBar->setMaximum(count);
            LAnz->setText(QString::number(count));
            // Records are read here in file order and decoded on the pipeline's threads;
            // DecodeRecord is const and reads nothing of the reader but the file's name.
            DecodeSteps steps;
            steps.prepare = [&reader](int i) {
                return [&reader, jpeg = reader->ReadRecordBytes(), number = i + 1] {
                    return reader->DecodeRecord(jpeg, number);
                };
            };
            steps.before = [this](int i) { SetProgress(i + 1); };
            steps.deliver = [this, &faces](int, QImage picture) {
                faces.Append(std::move(picture));
                Grid->UpdateGridHeight();
            };
            RunDecodePipeline(count, steps);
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
