/*
 * Takes the list's lock before any write can happen and leaves the writing itself to
 * WritePictureList.
 */
#include "piclist/ListStore.h"

ListStore::ListStore(const QString& path, std::chrono::milliseconds lockWait)
    : path_(path), lock_(path, lockWait) {}

void ListStore::Write(const PictureList& pictures, const WriteProgress& progress,
                      const WriteStarted& started) const {
    WritePictureList(path_, pictures, progress, started);
}
