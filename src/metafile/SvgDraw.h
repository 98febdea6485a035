// Drawing SVG data over white, for SVG files and for the SVG that libemf2svg makes of an EMF.
#pragma once

#include "metafile/MetafileSize.h"

#include <QByteArray>
#include <QSize>

// Draws the SVG's own bytes (SvgOwnBytes) at DrawnSize(natural, size), stretched over the whole
// picture. The natural size is the SVG's own unless one is given. Throws MetafileRenderError with
// the reason `damaged` when Qt's renderer cannot read the SVG.
DrawnPicture DrawSvg(const QByteArray& svg, DrawSize size, const char* damaged, QSize natural = {});
