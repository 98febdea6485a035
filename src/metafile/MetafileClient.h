// Draws EMF, WMF and SVG files in the separate helper program "gemino-metafile", so a damaged file
// that crashes or hangs the fragile metafile libraries, or an SVG that would take unbounded time
// and memory, costs one load error, never the session.
#pragma once

#include "metafile/MetafileSize.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct MetafileLimits {
    int wallMilliseconds = 5000;                          // then the helper is killed
    qint64 addressSpaceBytes = qint64{512} * 1024 * 1024; // the helper's RLIMIT_AS; <= 0: none
};

// The helper program: "gemino-metafile" beside the running program unless set here (tests point
// at the built helper and may add its test switches, which go before the file's name). An empty
// program restores the default. Safe to call while other threads render.
void SetMetafileHelper(const QString& program, const QStringList& extraArguments = {});

// Called once the helper has drawn the picture, with the bytes its PNG and the PNG's pixels will
// take, before either is read: the caller reserves them (it may wait for room meanwhile; the
// helper waits with it, and its time limit starts again afterwards).
using HelperPictureReserve = std::function<void(std::uint64_t bytes)>;

// Draws the EMF, WMF or SVG file at DrawnSize(natural, size) (Format_RGB32) in one run of the
// helper, which gets at most limits.wallMilliseconds of wall time to draw it and as much again to
// hand it over, and limits.addressSpaceBytes of address space (not in an AddressSanitizer build),
// and returns it with its natural size. Throws EInvalidGraphic with a German text naming the file
// ("Die Metadatei … kann nicht gelesen werden: …", for an SVG "Die Datei …") when the helper is
// missing, fails, crashes, passes a limit or returns no PNG of the size asked for. May be called
// from any thread.
DrawnPicture RenderInHelper(const QString& path, DrawSize size, const MetafileLimits& limits = {},
                            const HelperPictureReserve& reserve = {});

// The picture at its natural size, as RenderInHelper.
QImage RenderMetafile(const QString& path, const MetafileLimits& limits = {});
