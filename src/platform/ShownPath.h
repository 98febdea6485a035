// File names as messages show them: control characters escaped, so a name cannot steer the
// terminal or break the message's lines.
#pragma once

#include <QByteArray>
#include <QString>

// The path in the system's separators; control characters (ESC, line breaks, DEL, C1) become
// "\xHH" and a backslash "\\", so that what is shown stands for one name only.
QString ShownPath(const QString& path);

// A name as the file system holds its bytes (QFile::encodeName): valid UTF-8 is shown as text,
// each byte that is not as "\xHH", control characters as above.
QString ShownPath(const QByteArray& bytes);
