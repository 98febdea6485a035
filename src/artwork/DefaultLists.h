// The default picture lists: every card face and every card back of the artwork.
#pragma once

#include <QString>

// Writes the card faces to facesPath and the card backs to backsPath as picture lists.
// Throws EFCreateError when a file cannot be written.
void WriteDefaultLists(const QString& facesPath, const QString& backsPath);
