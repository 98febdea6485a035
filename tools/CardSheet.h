// Where the cards stand on a printed sheet: as many as fit inside the margins, centred on the
// page; the same places seen from the back; the picture's box inside a card. All in millimetres.
#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

inline constexpr double SheetMargin = 10;     // mm on every side that printers may not reach
inline constexpr double PictureMargin = 0.04; // of the card's side, around its picture

class CardSheet {
public:
    CardSheet(QSizeF page, double card);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Capacity() const { return columns_ * rows_; }

    // The card in slot (0 .. Capacity() - 1), row by row from the top left.
    QRectF Card(int slot) const;
    // The place on the back of the sheet behind slot's card when the sheet is turned over its
    // long (left or right) edge: the same row, the column counted from the right.
    QRectF BehindCard(int slot) const;

private:
    QSizeF page_;
    double card_;
    int columns_;
    int rows_;
    QPointF origin_; // top left of slot 0
};

// The picture's box in the card: the card less its margin, fitted to the picture's aspect ratio
// and centred, as the board fits its face pictures.
QRectF PictureBox(const QRectF& card, QSize picture);
