// File names (and other text the user typed) as messages show them: control characters escaped,
// so a name cannot steer the terminal, turn the message around or break its lines.
#pragma once

#include <QByteArray>
#include <QString>

// The path in the system's separators; control characters (ESC, line breaks, DEL, C1) become
// "\xHH", the bidirectional marks, embeddings and isolates (U+200E, U+202E, U+2066, ...) and the
// line and paragraph separators "\uHHHH", and a backslash "\\", so that what is shown stands for
// one name only.
QString ShownPath(const QString& path);

// A name as the file system holds its bytes (QFile::encodeName): valid UTF-8 is shown as text,
// each byte that is not as "\xHH", control characters as above.
QString ShownPath(const QByteArray& bytes);
