// Renders EMF, WMF and SVG pictures inside the calling process with libemf2svg, libwmf and Qt SVG.
#pragma once

#include "metafile/MetafileSize.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>
#include <string>

// Only the helper program "gemino-metafile", tests and fuzz targets call these functions: a
// damaged file can crash or hang the C libraries behind them, and a hostile SVG can keep Qt's SVG
// renderer busy for long and take much memory, which must never happen in the game's process.

// A picture that cannot be rendered. what() is a short German reason without the file's name
// (the client puts the name in front), e.g. "die EMF-Datei ist beschädigt".
class MetafileRenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MetafileKind { Unknown, Emf, Wmf, Svg };

// The kind by the file name's extension ("emf", "wmf", "svg" in any letter case); for any other
// name by the data's magic bytes (EMF and WMF only).
MetafileKind MetafileKindOf(const QString& fileName, const QByteArray& data);

// Natural size in pixels at 96 dpi from the EMF header's picture frame (units of 0.01 mm).
QSize EmfNaturalSize(const QByteArray& data);

// Natural size of a WMF with a placeable header (bounding box × 96 / units per inch); an invalid
// size for a WMF without one (its size is only known after libwmf has scanned the records).
QSize WmfPlaceableSize(const QByteArray& data);

// Each draws the picture on white at DrawnSize(natural, size) as Format_RGB32, or throws
// MetafileRenderError. RenderEmf and RenderSvg need a QGuiApplication: text goes through Qt's
// fonts. RenderWmf shows the file's frame (WmfFrame.h) over the whole picture; a WMF without
// placeable header gets its size from the frame's extent, counted in points when it is below
// 1024 × 1024 units and in twips otherwise (libwmf's own guess), at 96 dpi. RenderSvg takes the
// SVG's own size, and draws only what SvgOwnBytes keeps.
DrawnPicture RenderEmf(const QByteArray& data, DrawSize size = {});
DrawnPicture RenderWmf(const QByteArray& data, DrawSize size = {});
DrawnPicture RenderSvg(const QByteArray& data, DrawSize size = {});

// Chooses the renderer by MetafileKindOf.
DrawnPicture RenderMetafileData(const QString& fileName, const QByteArray& data,
                                DrawSize size = {});

// The SVG with nothing that makes Qt's SVG renderer read another file: an <image> (with any
// prefix) is left out, with everything inside it, unless it has a reference (href with any
// prefix) and each of its references is a base64 data: URI holding a PNG, JPEG, GIF, BMP or
// WebP picture (by its bytes, whatever the URI's media type says; never an SVG, which would name
// files of its own); such a reference is written anew as "data:image/FORMAT;base64,...".
// Processing instructions (an "xml-stylesheet" one names a style sheet file), the document type
// and comments are left out. Entities declared in the document type are expanded into the text.
// Empty when the data is no well-formed XML (also after the root element) or grows past 8 times
// its size and 1 MiB as its entities are expanded.
QByteArray SvgOwnBytes(const QByteArray& svg);

// The reason for a picture drawn at that size that memory cannot hold (an empty size: drawing
// ran out of memory before its size was known).
std::string TooLargeForMemory(QSize size);

// Rounds a natural size in pixels (halves to even) and throws MetafileRenderError when it is
// empty or larger than kMaxMetafileSide on a side.
QSize CheckedNaturalSize(double width, double height);
