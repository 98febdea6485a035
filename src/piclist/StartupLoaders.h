// Reading the card-back and card-face lists while the start-up window shows its progress.
#pragma once

#include "piclist/ListRules.h"
#include "piclist/PictureList.h"

#include <QString>

class Dialogs;

// The start-up window's status line and progress bar.
class StartupStatus {
public:
    virtual ~StartupStatus() = default;
    // Shows the text and repaints at once: no events are handled during start-up.
    virtual void SetStatus(const QString& text) = 0;
    virtual int Position() const = 0;
    // Positions above the maximum show a full bar.
    virtual void SetPosition(int position) = 0;
    virtual void SetMaximum(int maximum) { (void)maximum; }
};

// The warning that the list has fewer pictures than the board has pairs.
void WarnTooFewPictures(Dialogs& dialogs, int pictureCount);
// The error box for a list file that ends early or holds something else.
void ReportDamagedList(Dialogs& dialogs, const QString& path);

// Replaces deck with the pictures of deckFile. A missing file or a stream error is reported in
// an error box; an existing file that cannot be opened and every other failure pass on.
void LoadDeckList(const QString& deckFile, PictureList& deck, StartupStatus& status,
                  Dialogs& dialogs);

// Appends at most 100 pictures of spielFile to faces, as above, and warns when fewer pictures
// than cardCount / 2 are there afterwards.
void LoadFaceList(const QString& spielFile, PictureList& faces, int cardCount,
                  StartupStatus& status, Dialogs& dialogs);
