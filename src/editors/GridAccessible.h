// The picture grid as assistive technology sees it: a list with one item per thumbnail, named
// "Bild 3 von 62" and ", ausgewählt" when selected, the keyboard's thumbnail as the focus.
#pragma once

#include <QString>

class TGridPaintBox;

// "Bild 3 von 62, ausgewählt" for index 2 of 62, selected.
QString ThumbnailName(int index, int count, bool selected);

// Makes Qt give every grid's paint area its accessible interface (once per process).
void InstallGridAccessibility();

// A thumbnail's selection changed.
void NotifyThumbnailSelection(TGridPaintBox* box, int index, bool selected);
// The keyboard's focus reached a thumbnail.
void NotifyThumbnailFocus(TGridPaintBox* box, int index);
// The number of pictures may have changed.
void NotifyThumbnailsChanged(TGridPaintBox* box);
