// gemino-lst's picture files: the FILE and FOLDER arguments turned into files in order.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A failure of the tool itself (not of a reader or decoder), with its German text.
class LstFailure : public std::runtime_error {
public:
    explicit LstFailure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Before a and b in a folder: the order a file manager shows, digits as numbers ("Bild 2"
// before "Bild 10"), letter case ignored, ties by the exact name so the order is always the same.
bool ComesBefore(const QString& a, const QString& b);

// Each argument in the order given: a file as it is (whatever its extension: a file named
// explicitly is meant), a folder as its picture files in name order (not its sub-folders, not
// hidden files, not other files such as notes or thumbnails caches). Paths come back absolute,
// as the editors' picture dialog gives them, so the half-size ".jpg" rule sees the same path.
// A path that does not exist throws LstFailure naming it; a folder without pictures adds a line
// to notes.
QStringList ExpandInputs(const QStringList& arguments, QStringList& notes);
