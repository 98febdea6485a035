// gemino-lst's picture files: files as named, folders as their picture files.
#include "GeminoLstInputs.h"

#include "PictureFolder.h"
#include "ShownPath.h"

#include <QFileInfo>

// Walks the arguments once and appends absolute paths in their order, a folder's pictures in its
// place; a file named twice is listed twice. A folder without pictures only adds a note, while the
// first missing path ends the walk by throwing.
QStringList ExpandInputs(const QStringList& arguments, QStringList& notes) {
    QStringList files;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            const FolderPictures found = PicturesInFolder(info.absoluteFilePath());
            notes += found.notes;
            if (found.files.isEmpty())
                notes.append(
                    QStringLiteral("Im Ordner %1 sind keine Bilder.").arg(ShownPath(argument)));
            files += found.files;
        } else if (info.exists()) {
            files.append(info.absoluteFilePath());
        } else {
            // Notes gathered before the throw stay in the caller's list.
            throw LstFailure(QStringLiteral("Die Datei oder der Ordner %1 konnte nicht gefunden "
                                            "werden!")
                                 .arg(ShownPath(argument)));
        }
    }
    return files;
}
