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

// Each argument in the order given: a file as it is (whatever its extension: a file named
// explicitly is meant), a folder as its picture files in name order (PicturesInFolder). Paths
// come back absolute, as the editors' picture dialog gives them, so the half-size ".jpg" rule
// sees the same path. A path that does not exist throws LstFailure naming it; a folder without
// pictures and each picture file a folder leaves out add a line to notes.
QStringList ExpandInputs(const QStringList& arguments, QStringList& notes);
