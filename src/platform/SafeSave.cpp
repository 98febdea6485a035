// Saving a file safely: the real file behind a name, and a commit that believes no write unchecked.
#include "platform/SafeSave.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int MaxLinks = 40;

} // namespace

QString SaveTarget(const QString& path) {
    QFileInfo file(QFileInfo(path).absoluteFilePath());
    // Followed also when the link leads nowhere yet: the file is then made where it leads, as
    // another writer naming that file directly would make it.
    for (int links = 0; links < MaxLinks && file.isSymLink(); ++links)
        file.setFile(file.symLinkTarget());
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    // A folder that is not there: the save fails on its own with the name as given.
    if (folder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath());
    return folder.endsWith(u'/') ? folder + file.fileName() : folder + u'/' + file.fileName();
}

bool CommitSave(QSaveFile& file, qint64 expectedBytes) {
    // A short write (the disk full in the middle of a block) sets no error on the device; only the
    // size on disk shows it.
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() != expectedBytes)
        return false;
    // commit() syncs too, but goes on when the sync fails (Qt 6.4), and a sync is where a network
    // file system or a failing disk reports a write that never arrived.
    int synced = 0;
    do
        synced = ::fsync(file.handle());
    while (synced != 0 && errno == EINTR);
    return synced == 0 && file.commit();
}
