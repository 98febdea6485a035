/*
 * Finds the existing file a typed name means by comparing folder entries, and tells by canonical
 * path whether two names lead to one file.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

QString FileMeant(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (info.exists() || suffix.isEmpty())
        return path;
    // The shipped lists end in ".lst" while a name typed without extension gets ".LST".
    const QString stem = info.fileName().chopped(suffix.size());
    QString found;
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.size() != info.fileName().size() || !name.startsWith(stem) ||
            name.mid(stem.size()).compare(suffix, Qt::CaseInsensitive) != 0)
            continue;
        // The first match in name order stands until one with a lower-case extension replaces it.
        if (found.isEmpty() || name.mid(stem.size()) == suffix.toLower())
            found = name;
    }
    return found.isEmpty() ? path : info.dir().filePath(found);
}

bool IsSameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path, so two missing files never count as the same.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
