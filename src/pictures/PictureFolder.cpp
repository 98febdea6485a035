// A folder's picture files: listed as the file system names them, in a file manager's order.
#include "pictures/PictureFolder.h"

#include "pictures/ListPicture.h"
#include "platform/Errors.h"
#include "platform/ShownPath.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// German rules, whatever the user's locale: the same folder gives the same list everywhere.
const QCollator& NameCollator() {
    // Built on the first call and kept for the life of the process; C++ guarantees that one thread
    // initialises it while others wait.
    static const QCollator collator = [] {
        QCollator made{QLocale(QLocale::German, QLocale::Germany)};
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// Closes the listing on every way out, exceptions included; unique_ptr does not call it for a null
// pointer, so a failed opendir closes nothing.
struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// Takes the path as bytes, because a name that is not UTF-8 would already be altered in a QString.
QString LeftOut(const QByteArray& path, const QString& why) {
    return QStringLiteral("Die Datei %1 bleibt außen vor: %2").arg(ShownPath(path), why);
}

} // namespace

bool ComesBefore(const QString& a, const QString& b) {
    const int order = NameCollator().compare(a, b);
    // The collator finds "Bild.png" and "bild.png" equal; the exact comparison then puts
    // "Bild.png" first, as 'B' has the lower code. Identical strings give false both ways, which
    // std::sort requires.
    return order != 0 ? order < 0 : a < b;
}

FolderPictures PicturesInFolder(const QString& folder) {
    // The entries' own bytes, not Qt's listing: Qt turns a name that is not UTF-8 into another
    // name, under which the file cannot be found, and would drop it without a word.
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray encoded = QFile::encodeName(absolute);
    const std::unique_ptr<DIR, CloseFolder> listing(::opendir(encoded.constData()));
    if (!listing)
        throw EFOpenError(QStringLiteral("Der Ordner %1 kann nicht gelesen werden.")
                              .arg(ShownPath(folder))
                              .toStdString());
    // The descriptor belongs to listing and must not be closed separately. Checks made through it
    // stay with the opened folder even if its path is renamed meanwhile.
    const int descriptor = ::dirfd(listing.get());
    // The root folder already ends in a slash, so "/" stays "/" and does not become "//".
    const QByteArray prefix = encoded.endsWith('/') ? encoded : encoded + '/';

    struct Entry {
        QString name;
        QString path;
    };
    std::vector<Entry> pictures;
    FolderPictures result;
    while (const dirent* entry = ::readdir(listing.get())) {
        const QByteArray bytes(entry->d_name);
        if (bytes.startsWith('.'))
            continue; // hidden, and "." and ".."
        const QString name = QFile::decodeName(bytes);
        // Tested before any file status is asked for, so files of other kinds cost no further call
        // and leave no note.
        if (!HasListPictureExtension(name))
            continue;
        struct stat status {};
        // Flag 0 follows links: a link to a folder is skipped like a folder, while a dangling link
        // makes the call fail and ends in the "keine gewöhnliche Datei" note. The status is looked
        // at only when found is true.
        const bool found = ::fstatat(descriptor, entry->d_name, &status, 0) == 0;
        if (found && S_ISDIR(status.st_mode))
            continue;
        const QByteArray shownPath = prefix + bytes;
        // A name survives only if decoding and encoding give back the same bytes. A lone byte E9
        // is decoded to the replacement character, which encodes as EF BF BD, so the file is noted
        // instead of listed under a path that does not exist.
        if (QFile::encodeName(name) != bytes)
            result.notes.append(LeftOut(shownPath, QStringLiteral("Ihr Name ist kein gültiges "
                                                                  "UTF-8.")));
        else if (!found || !S_ISREG(status.st_mode))
            result.notes.append(
                LeftOut(shownPath, QStringLiteral("Sie ist keine gewöhnliche Datei.")));
        else if (::faccessat(descriptor, entry->d_name, R_OK, 0) != 0)
            result.notes.append(
                LeftOut(shownPath, QStringLiteral("Sie darf nicht gelesen werden.")));
        else
            pictures.push_back({name, QDir(absolute).filePath(name)});
    }
    // Sorted by bare name, since every path shares the same folder.
    std::sort(pictures.begin(), pictures.end(),
              [](const Entry& a, const Entry& b) { return ComesBefore(a.name, b.name); });
    for (const Entry& picture : pictures)
        result.files.append(picture.path);
    // readdir gives the file system's order: the notes keep one order too.
    std::sort(result.notes.begin(), result.notes.end(), ComesBefore);
    return result;
}

FolderPictures PicturesOf(const QStringList& paths) {
    FolderPictures result;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const FolderPictures found = PicturesInFolder(info.absoluteFilePath());
            result.notes += found.notes;
            // Also added when the folder had pictures but all were left out; it then follows their
            // notes.
            if (found.files.isEmpty())
                result.notes.append(
                    QStringLiteral("Im Ordner %1 sind keine Bilder.").arg(ShownPath(path)));
            result.files += found.files;
        } else if (info.exists()) {
            // Neither the extension nor readability is checked here, so such a file fails only
            // when it is loaded.
            result.files.append(info.absoluteFilePath());
        } else {
            // One missing path ends the whole call, and what earlier paths gave is dropped. A
            // dangling link counts as missing, because exists() follows links.
            throw EFOpenError(
                QStringLiteral("Die Datei oder der Ordner %1 konnte nicht gefunden werden!")
                    .arg(ShownPath(path))
                    .toStdString());
        }
    }
    return result;
}
