// A folder's picture files in the order a file manager shows them, as gemino-lst and the editors
// add a folder.
#pragma once

#include <QString>
#include <QStringList>

// Before a and b in a folder: the order a file manager shows, digits as numbers ("Bild 2"
// before "Bild 10"), letter case ignored, ties by the exact name so the order is always the same.
bool ComesBefore(const QString& a, const QString& b);

struct FolderPictures {
    QStringList files; // absolute paths in name order (ComesBefore)
    QStringList notes; // one German line for each picture file left out, naming it
};

// The regular files of the folder whose extension is a list picture's (HasListPictureExtension),
// links followed. Sub-folders, hidden files and other files (notes, thumbnail caches) are left
// out silently; a picture file that cannot be taken is left out with a note: one that is no
// regular file (a FIFO, a device, a link to one or to nothing: reading it could block or never
// end), that may not be read, or whose name's bytes Qt cannot keep (not UTF-8). Throws
// EFOpenError naming the folder when it cannot be listed.
FolderPictures PicturesInFolder(const QString& folder);

// The picture files that paths name, in their order: a file as it is (named on its own, it is
// meant whatever its extension), a folder as PicturesInFolder gives it, with a note when it
// holds no picture. Paths come back absolute, as the editors' picture dialog gives them, so the
// half-size ".jpg" rule sees the same path. A path that does not exist throws EFOpenError
// naming it.
FolderPictures PicturesOf(const QStringList& paths);
