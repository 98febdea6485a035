/*
 * Loads the card lists at start-up, turning missing and damaged files into message boxes while
 * other failures reach the caller as exceptions. LoadDeckList and LoadFaceList describe their
 * differences in a ListLoad; LoadList then checks the path, opens a PicListReader and has ReadList
 * deliver the pictures into the target while the bar moves. What goes wrong during reading is held
 * back until the cursor guard has ended and the closing step has run.
 */
#include "piclist/StartupLoaders.h"

#include "piclist/ListReading.h"
#include "platform/CursorGuard.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/ShownPath.h"

#include <QFileInfo>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

namespace {

// Moves the bar 45 steps over the records, from wherever it stands.
constexpr double ProgressSteps = 45.0;

struct ListLoad {
    QString status;
    QString notFoundEnd;
    int recordLimit;
    bool replace;
    std::function<void()> afterReading; // runs before the damaged message
};

void LoadList(const ListLoad& how, const QString& path, PictureList& target, StartupStatus& status,
              Dialogs& dialogs) {
    status.SetStatus(how.status);
    // Only a regular file is read: a pipe would never deliver. A pipe or a device of that name is
    // there, though, and is not called missing; a folder (an empty name in the settings gives the
    // list folder itself) holds no list of that name.
    if (!IsRegularFile(path)) {
        const QString reason = UnreadableReason(path);
        dialogs.Message(MsgKind::Error,
                        QFileInfo::exists(path) && !QFileInfo(path).isDir() && !reason.isEmpty()
                            ? "Die Datei " + ShownPath(path) +
                                  " kann nicht gelesen werden: " + reason + '.'
                            : "Die Datei " + ShownPath(path) + " konnte nicht gefunden werden" +
                                  how.notFoundEnd,
                        mbOK);
        return;
    }
    // A missing file has returned above and leaves the old pictures alone; one that fails to open
    // below leaves the target empty.
    if (how.replace)
        target.Clear();
    // Stands outside the try block, so a failure to open passes straight to the caller, without
    // the closing step.
    PicListReader reader(path);

    bool damaged = false;
    std::exception_ptr failure;
    {
        CursorGuard cursor;
        try {
            // Taken once, because each step is computed from the start and not from the last
            // position, which keeps rounding errors from adding up. With base 10 and 4 records,
            // index 0 gives 11.25 and position 21, index 3 gives 45 and position 55.
            const int base = status.Position();
            ListReading reading;
            reading.recordLimit = how.recordLimit;
            reading.before = [&status, base](int index, int count) {
                status.SetPosition(
                    base + static_cast<int>(std::nearbyint(ProgressSteps / count * (index + 1))));
            };
            reading.deliver = [&target](int, QImage picture, QByteArray jpeg) {
                target.Append(std::move(picture), std::move(jpeg));
            };
            ReadList(reader, reading);
        } catch (const EStreamError&) {
            // Pictures delivered before the error stay in the target.
            damaged = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Runs after a failed reading too, so the face list's warning counts the pictures that did
    // arrive.
    if (how.afterReading)
        how.afterReading();
    if (damaged)
        ReportDamagedList(dialogs, path);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void WarnTooFewPictures(Dialogs& dialogs, int pictureCount) {
    dialogs.Message(MsgKind::Warning,
                    "Sie haben zu wenig Bilder für Ihre Spielekarten, es werden einige\n"
                    "Spielkarten ohne Bilder dargestellt!\n"
                    "Empfehlung: Wählen Sie eine Spielkartenanzahl kleiner " +
                        QString::number(pictureCount) + ".",
                    mbOK);
}

void ReportDamagedList(Dialogs& dialogs, const QString& path) {
    dialogs.Message(MsgKind::Error,
                    "Die Datei " + ShownPath(path) +
                        " ist beschädigt oder sie ist keine gültige Bilderliste!",
                    mbOK);
}

void LoadDeckList(const QString& deckFile, PictureList& deck, StartupStatus& status,
                  Dialogs& dialogs) {
    LoadList({QStringLiteral("Lese Bilder für Deckblatt ..."), QString(), NoRecordLimit, true, {}},
             deckFile, deck, status, dialogs);
}

void LoadFaceList(const QString& spielFile, PictureList& faces, int cardCount,
                  StartupStatus& status, Dialogs& dialogs) {
    // Counts all of faces, including pictures there before the load. The division rounds down: 41
    // cards need 20 pictures. Capturing by reference works because LoadList calls this before it
    // returns.
    auto tooFew = [&] {
        if (faces.Count() < cardCount / 2)
            WarnTooFewPictures(dialogs, faces.Count());
    };
    LoadList({QStringLiteral("Lese Bilder für Spiel ..."), QStringLiteral("!"), MaxFacePictures,
              false, tooFew},
             spielFile, faces, status, dialogs);
}
