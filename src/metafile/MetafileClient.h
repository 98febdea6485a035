// Renders EMF and WMF files in the separate helper program "gemino-metafile", so a damaged file
// that crashes or hangs the fragile metafile libraries costs one load error, never the session.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct MetafileLimits {
    int wallMilliseconds = 5000;
    qint64 addressSpaceBytes = qint64{512} * 1024 * 1024;
};

// The helper program: "gemino-metafile" beside the running program unless set here (tests point
// at the built helper and may add its test switches).
void SetMetafileHelper(const QString& program, const QStringList& extraArguments = {});

// Renders the EMF or WMF file at its natural size. Throws EInvalidGraphic with a German text
// naming the file when the helper fails, crashes, passes a limit or returns no picture.
QImage RenderMetafile(const QString& path, const MetafileLimits& limits = {});
