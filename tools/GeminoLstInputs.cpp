// gemino-lst's picture files: folders listed in a file manager's name order.
#include "GeminoLstInputs.h"

#include "ListPicture.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// German rules, whatever the user's locale: the same folder gives the same list everywhere.
const QCollator& NameCollator() {
    static const QCollator collator = [] {
        QCollator made{QLocale(QLocale::German, QLocale::Germany)};
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

QStringList PicturesIn(const QString& folder) {
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    for (const QFileInfo& entry : entries) {
        if (HasListPictureExtension(entry.fileName()))
            files.append(entry.absoluteFilePath());
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return ComesBefore(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
    return files;
}

} // namespace

bool ComesBefore(const QString& a, const QString& b) {
    const int order = NameCollator().compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

QStringList ExpandInputs(const QStringList& arguments, QStringList& notes) {
    QStringList files;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            const QStringList found = PicturesIn(info.absoluteFilePath());
            if (found.isEmpty())
                notes.append(
                    QStringLiteral("Im Ordner %1 sind keine Bilder.").arg(Shown(argument)));
            files += found;
        } else if (info.exists()) {
            files.append(info.absoluteFilePath());
        } else {
            throw LstFailure(QStringLiteral("Die Datei oder der Ordner %1 konnte nicht gefunden "
                                            "werden!")
                                 .arg(Shown(argument)));
        }
    }
    return files;
}
