// Renders EMF and WMF pictures inside the calling process with libemf2svg and libwmf.
#pragma once

#include "MetafileSize.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

// Only the helper program "gemino-metafile" and fuzz targets call these functions: a damaged file
// can crash or hang the C libraries behind them, which must never happen in the game's process.

// A picture that cannot be rendered. what() is a short German reason without the file's name
// (the client puts the name in front), e.g. "die EMF-Datei ist beschädigt".
class MetafileRenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MetafileKind { Unknown, Emf, Wmf };

// The kind by the file name's extension ("emf", "wmf" in any letter case); for any other name by
// the data's magic bytes.
MetafileKind MetafileKindOf(const QString& fileName, const QByteArray& data);

// Natural size in pixels at 96 dpi from the EMF header's picture frame (units of 0.01 mm).
QSize EmfNaturalSize(const QByteArray& data);

// Natural size of a WMF with a placeable header (bounding box × 96 / units per inch); an invalid
// size for a WMF without one (its size is only known after libwmf has scanned the records).
QSize WmfPlaceableSize(const QByteArray& data);

// Each renders at the natural size on white and returns Format_RGB32, or throws
// MetafileRenderError. RenderEmf needs a QGuiApplication: text goes through Qt's fonts.
// RenderWmf shows the file's frame (WmfFrame.h) over the whole picture; a WMF without placeable
// header gets its size from the frame's extent, counted in points when it is below 1024 × 1024
// units and in twips otherwise (libwmf's own guess), at 96 dpi.
QImage RenderEmf(const QByteArray& data);
QImage RenderWmf(const QByteArray& data);

// Chooses the renderer by MetafileKindOf.
QImage RenderMetafileData(const QString& fileName, const QByteArray& data);

// Rounds a natural size in pixels (halves to even) and throws MetafileRenderError when it is
// empty or larger than kMaxMetafileSide on a side.
QSize CheckedNaturalSize(double width, double height);
