// Which existing file a store may replace without asking: a whole list, never anything else.
#pragma once

#include <QString>

// True for a file as the list writer makes it: a count, then exactly that many records, each a
// length and bytes that begin as a JPEG, and nothing after them. Reads only the lengths and the
// first bytes of each record, so a long list is checked at once.
bool IsWholeList(const QString& path);

// Notes that this run read the list at path whole or wrote it: while the file stays as it is
// then, it may be replaced without reading it again.
void NoteWholeList(const QString& path);

// True when a store may write over the file at path without the overwrite question: it is a
// regular file that this run read whole or wrote and that has not changed since, or that reads
// as a whole list. A damaged list, a text file, a pipe or a link to any of them is not: storing
// over it would lose what it holds.
bool MayReplaceUnasked(const QString& path);

// What lies where a list is to be stored: what the stores' overwrite rules look at.
enum class StoreTarget {
    Nothing,   // no file of that name
    Empty,     // an empty regular file: nothing to lose
    WholeList, // a file MayReplaceUnasked
    Other,     // anything else: a damaged list, another file, a pipe, a folder, a dangling link
};
StoreTarget TargetAt(const QString& path);
