// The file gemino-lst print writes: only a PDF or nothing is replaced.
#pragma once

#include <QString>

// print replaces a PDF or nothing, so that a list, a device or any other file given in the
// output's place by mistake stays as it is. A link is followed only to a PDF, which is then
// replaced while the link stays. Gives the file to write; a folder, or a name in a folder that is
// not there, is left to the writing, which cannot create it. Throws LstFailure naming the file
// otherwise.
QString PdfTarget(const QString& pdf);
