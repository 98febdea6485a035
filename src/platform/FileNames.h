// File names as users type them in the list dialogs: which existing file a chosen name means.
#pragma once

#include <QString>

// The file that path names: path itself when something exists there; otherwise an existing file
// in the same folder whose name differs only in the letter case of the extension
// ("Buchstaben.LST" finds "Buchstaben.lst"), the one with a lower-case extension first; otherwise
// path unchanged.
QString FileMeant(const QString& path);

// True when both paths name one existing file, whatever the spelling (the same canonical path).
bool IsSameFile(const QString& a, const QString& b);
