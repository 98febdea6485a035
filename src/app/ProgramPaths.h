// Where the program keeps its settings file, its picture lists and its help file: beside the
// program (portable, as in the build tree) or in the user's XDG folders (installed).
#pragma once

#include <QString>
#include <QStringList>

struct ProgramPaths {
    QString appDir;         // the program's own folder; ends in a slash
    QString settingsDir;    // holds "Gemino.ini"; ends in a slash
    QString listDir;        // the "Listen" folder every list is looked up in; ends in a slash
    QString helpFile;       // "GEMINO.HLP"
    QString metafileHelper; // the program that renders EMF and WMF files
    bool portable = true;
};

// Everything beside the program in appDir (which ends in a slash).
ProgramPaths PortablePaths(const QString& appDir);

// The program at appDir as installed: the settings in $XDG_CONFIG_HOME/Gemino/, the lists in
// $XDG_DATA_HOME/Gemino/Listen/ (each variable, when unset, empty or relative, gives the XDG
// default below $HOME), the help file in dataDir and the metafile helper in libexecDir.
ProgramPaths InstalledPaths(const QString& appDir, const QString& dataDir,
                            const QString& libexecDir);

// A program folder is portable when it holds a "Listen" folder and the program may write there.
bool IsPortableFolder(const QString& appDir);

// The paths of the program at appDir: portable, or installed with the data and helper folders
// found from appDir by the install layout (<prefix>/bin, <prefix>/share/gemino,
// <prefix>/libexec/gemino).
ProgramPaths ChooseProgramPaths(const QString& appDir);

// The folder of the default lists that an installed program copies from.
QString DefaultListFolder(const QString& appDir);

// Copies every list file ("*.lst") of the folder from that the folder to lacks, creating to;
// a file already in to is never replaced. Returns the names copied.
QStringList CopyDefaultLists(const QString& from, const QString& to);

// ChooseProgramPaths, and for an installed program the folders it writes to are made and the
// default lists it lacks copied in, so the first start finds them.
ProgramPaths PrepareProgramPaths(const QString& appDir);
