// Finds a WMF's picture frame and builds a probe that tells where libwmf puts it.
#pragma once

#include <QByteArray>
#include <QSizeF>

// libwmf maps a picture by the bounds of what it draws, so a drawing with white margins would be
// stretched to the edges and lose its proportions. The frame is what a player shows: the window
// (origin and extent) the file sets before it draws, else the placeable header's bounding box.
struct WmfFrame {
    // A WMF with only the records that set up the mapping up to the first drawing, then the
    // frame's two corners: libwmf's scan of it gives the frame in its device coordinates.
    // Empty when the file names no frame or its records cannot be walked up to the end record.
    QByteArray probe;
    // The frame's size in the file's logical units.
    QSizeF logicalSize;
};

WmfFrame FindWmfFrame(const QByteArray& data);
