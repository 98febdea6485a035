// Renders EMF and WMF files in the separate helper program "gemino-metafile", so a damaged file
// that crashes or hangs the fragile metafile libraries costs one load error, never the session.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct MetafileLimits {
    int wallMilliseconds = 5000;                          // then the helper is killed
    qint64 addressSpaceBytes = qint64{512} * 1024 * 1024; // the helper's RLIMIT_AS; <= 0: none
};

// The helper program: "gemino-metafile" beside the running program unless set here (tests point
// at the built helper and may add its test switches, which go before the file's name). An empty
// program restores the default. Safe to call while other threads render.
void SetMetafileHelper(const QString& program, const QStringList& extraArguments = {});

// Renders the EMF or WMF file at its natural size (Format_RGB32) in one run of the helper, which
// gets at most limits.wallMilliseconds of wall time and limits.addressSpaceBytes of address space
// (not in an AddressSanitizer build). Throws EInvalidGraphic with a German text naming the file
// ("Die Metadatei … kann nicht gelesen werden: …") when the helper is missing, fails, crashes,
// passes a limit or returns no PNG of a sane size. May be called from any thread.
QImage RenderMetafile(const QString& path, const MetafileLimits& limits = {});
