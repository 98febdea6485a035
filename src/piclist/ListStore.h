// Storing a list: the one store of both editors and gemino-lst.
#pragma once

#include "piclist/ListLock.h"
#include "piclist/PicListFile.h"
#include "piclist/ReplaceableList.h"

#include <QString>
#include <chrono>

// A store of one list. It holds the list's lock from its making (waiting for another writer up to
// lockWait, then EFCreateError) to its end, so that what a writer reads meanwhile (add's old
// pictures) is what it replaces, and no other writer's pictures are lost. Which existing file a
// store may replace is the caller's rule, on TargetAt.
class ListStore {
public:
    explicit ListStore(const QString& path,
                       std::chrono::milliseconds lockWait = ListLock::DefaultWait);

    // Writes the pictures as WritePictureList does: the file a link leads to, safely, only
    // what readers take back whole, kept JPEG bytes unchanged.
    void Write(const PictureList& pictures, const WriteProgress& progress = {},
               const WriteStarted& started = {}) const;

private:
    QString path_;
    ListLock lock_;
};
