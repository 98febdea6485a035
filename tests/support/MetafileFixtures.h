// Small EMF and WMF files written record by record for the metafile tests.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>

// An EMF whose frame is `size` pixels at 96 dpi (logical unit = one pixel) with `filled` painted
// in `colour` without outline on an otherwise empty picture.
QByteArray MakeEmf(QSize size, QRect filled, QColor colour);

// An EMF whose frame is `size` pixels at 96 dpi with a bitmap of one colour stretched over
// `placed` (EMR_STRETCHDIBITS, 24 bits per pixel) on an otherwise empty picture.
QByteArray MakeEmfWithBitmap(QSize size, QRect placed, QColor colour);

// A WMF in twips (15 per pixel at 96 dpi) whose window is `size` pixels, with `filled` painted
// in `colour` without outline. With `placeable` it starts with the placeable header naming the
// same box at 1440 units per inch.
QByteArray MakeWmf(QSize size, QRect filled, QColor colour, bool placeable);

// Deterministic bytes that form no metafile.
QByteArray Garbage(int length);
