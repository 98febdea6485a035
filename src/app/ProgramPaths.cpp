// Chooses between the portable and the installed places of the program's files.
#include "app/ProgramPaths.h"

#include "app/Help.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The install layout, relative to the program's folder; CMake sets both from GNUInstallDirs.
#ifndef GEMINO_DATADIR_FROM_BINDIR
#define GEMINO_DATADIR_FROM_BINDIR "../share/gemino"
#endif
#ifndef GEMINO_LIBEXECDIR_FROM_BINDIR
#define GEMINO_LIBEXECDIR_FROM_BINDIR "../libexec/gemino"
#endif

namespace {

const QString ProgramFolderName = QStringLiteral("Gemino");
const QString MetafileHelperName = QStringLiteral("gemino-metafile");

QString WithSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

// The XDG base folder in variable, or home + fallback. QStandardPaths is not used since it takes
// a relative value, which the XDG rules say to ignore (it would follow the working folder).
QString XdgHome(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + fallback;
}

QString BesideProgram(const QString& appDir, const char* relative) {
    return WithSlash(QDir::cleanPath(appDir + QString::fromUtf8(relative)));
}

} // namespace

ProgramPaths PortablePaths(const QString& appDir) {
    ProgramPaths paths;
    paths.appDir = appDir;
    paths.settingsDir = appDir;
    paths.listDir = appDir + ListFolder + '/';
    paths.helpFile = appDir + HelpFileName;
    paths.metafileHelper = appDir + MetafileHelperName;
    paths.portable = true;
    return paths;
}

ProgramPaths InstalledPaths(const QString& appDir, const QString& dataDir,
                            const QString& libexecDir) {
    ProgramPaths paths;
    paths.appDir = appDir;
    paths.settingsDir =
        XdgHome("XDG_CONFIG_HOME", QStringLiteral("/.config")) + '/' + ProgramFolderName + '/';
    paths.listDir = XdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share")) + '/' +
                    ProgramFolderName + '/' + ListFolder + '/';
    paths.helpFile = WithSlash(dataDir) + HelpFileName;
    paths.metafileHelper = WithSlash(libexecDir) + MetafileHelperName;
    paths.portable = false;
    return paths;
}

bool IsPortableFolder(const QString& appDir) {
    const QFileInfo folder(appDir);
    return QFileInfo(appDir + ListFolder).isDir() && folder.isDir() && folder.isWritable();
}

QString DefaultListFolder(const QString& appDir) {
    return BesideProgram(appDir, GEMINO_DATADIR_FROM_BINDIR) + ListFolder + '/';
}

ProgramPaths ChooseProgramPaths(const QString& appDir) {
    if (IsPortableFolder(appDir))
        return PortablePaths(appDir);
    return InstalledPaths(appDir, BesideProgram(appDir, GEMINO_DATADIR_FROM_BINDIR),
                          BesideProgram(appDir, GEMINO_LIBEXECDIR_FROM_BINDIR));
}

QStringList CopyDefaultLists(const QString& from, const QString& to) {
    QStringList copied;
    const QDir source(from);
    const QStringList names =
        source.entryList({QStringLiteral("*.lst")}, QDir::Files | QDir::Readable, QDir::Name);
    if (names.isEmpty() || !QDir().mkpath(to))
        return copied;
    for (const QString& name : names) {
        const QString target = WithSlash(to) + name;
        // A list of that name is the user's (or an earlier copy the user may have changed).
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(source.filePath(name), target))
            continue;
        // The installed files are read-only for users; the user's copy is theirs to change.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        copied << name;
    }
    return copied;
}

ProgramPaths PrepareProgramPaths(const QString& appDir) {
    ProgramPaths paths = ChooseProgramPaths(appDir);
    if (!paths.portable) {
        // A folder that cannot be made shows up later as the loaders' and SaveSettings' messages.
        QDir().mkpath(paths.settingsDir);
        QDir().mkpath(paths.listDir);
        CopyDefaultLists(DefaultListFolder(appDir), paths.listDir);
    }
    return paths;
}
