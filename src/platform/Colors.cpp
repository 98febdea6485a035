/*
 * Turns a TColor into a QColor, through a fixed table when the top bit is set and by splitting its
 * bytes otherwise.
 */
#include "platform/Colors.h"

QColor ToQColor(TColor c) {
    if (c & clSystemColor) {
        switch (c) {
        case clBtnFace:
            return QColor(192, 192, 192);
        case clBtnShadow:
            return QColor(128, 128, 128);
        case clBtnHighlight:
            return QColor(255, 255, 255);
        case cl3DDkShadow:
            return QColor(0, 0, 0);
        case cl3DLight:
            return QColor(223, 223, 223);
        case clWindow:
            return QColor(255, 255, 255);
        case clWindowText:
            return QColor(0, 0, 0);
        case clBtnText:
            return QColor(0, 0, 0);
        case clGrayText:
            return QColor(128, 128, 128);
        case clHighlight:
            return QColor(0, 0, 128);
        // A system colour missing from the table comes out black.
        default:
            return QColor(0, 0, 0);
        }
    }
    // Red is the lowest byte, so 0x800000 gives (0, 0, 128).
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
