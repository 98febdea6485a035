// Flat scroll bars: arrows, thumb and track drawn without 3D bevels, in the classic colours.
#pragma once

class QAbstractScrollArea;

// Gives the area's two scroll bars the flat look; the style lives as long as the area.
void MakeScrollBarsFlat(QAbstractScrollArea& area);
