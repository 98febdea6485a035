// Saving a file safely: which file a save through a name replaces, and the last steps of a
// QSaveFile that make sure every byte reached the disk before the rename.
#pragma once

#include <QSaveFile>
#include <QString>

// The file a save to path replaces: symbolic links followed to the name they end at (a link stays
// a link, to the changed file), the folder in its canonical form. A file that does not exist yet
// is named in its canonical folder. Two writers naming one file through different links or
// folders so get the same name, and so the same lock and the same temporary file's folder.
QString SaveTarget(const QString& path);

// Flushes the file, checks that it holds exactly expectedBytes, syncs it to the disk and renames it
// over the target. False when any of that fails; the temporary file is then dropped with the
// QSaveFile and the target stays as it was.
bool CommitSave(QSaveFile& file, qint64 expectedBytes);
