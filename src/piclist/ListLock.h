// The lock every writer of a picture list holds for its whole read-modify-write, so that two
// programs adding to one list at once never lose a picture.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// Locks a list file for writing: flock(2) on the hidden file ".NAME.lock" beside it (beside the
// file a link leads to, for a list named through a link), made for the time the lock is held and
// removed while still held, so the folder keeps no trace (a writer that waited on a removed file
// notices and locks the new one). Readers need no lock, as lists are replaced by a rename.
//
//     ListLock lock(path); // waits for another writer, throws EFCreateError after a while
//     ... read the list, change it, WritePictureList(path, ...) ...
//     // the lock goes with the object
//
// The lock belongs to the open file, not the thread: a second ListLock on the same list waits
// for the first even in the same process. The system drops it when the program ends, however.
class ListLock {
public:
    // Long enough for another writer to finish an ordinary change (gemino-lst adding a hundred
    // camera photos takes a few seconds), short enough that a hung one is reported.
    static constexpr std::chrono::milliseconds DefaultWait{20000};

    // Takes the lock of the list at listPath (the list need not exist), waiting up to wait for
    // another writer. Throws EFCreateError, with a German text naming the list, when the lock
    // file cannot be made (naming it and why) or another writer still holds the lock after that
    // time (saying so when the lock file belongs to another user).
    explicit ListLock(const QString& listPath, std::chrono::milliseconds wait = DefaultWait);
    // Releases the lock.
    ~ListLock();
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

    // The lock file of the list at listPath: beside the file the list's writers replace, links
    // followed (SaveTarget).
    static QString LockPath(const QString& listPath);

private:
    QByteArray lockPath_;
    int descriptor_ = -1;
};
