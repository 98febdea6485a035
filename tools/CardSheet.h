// Where the cards stand on a printed sheet: as many as fit inside the margins, centred on the
// page; the same places seen from the back; the crop marks and the footer line in the margin; the
// picture's box inside a card. All in millimetres.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <vector>

inline constexpr double SheetMargin = 10;     // mm on every side that printers may not reach
inline constexpr double PictureMargin = 0.04; // of the card's side, around its picture
inline constexpr double CropMarkLength = 5;   // mm, where the margin has room for it
inline constexpr double FooterBaseline = 5;   // mm above the paper's bottom edge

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

    // The crop marks of a sheet with cards in its first slots (or the places behind them): every
    // line of the grid those cards take drawn on from its edge into the margin, at both ends, to
    // set a guillotine's blade by once the sheet's edges are cut off. They stop at least 5 mm
    // short of the paper's edge and, at the bottom, 3 mm short of the footer's baseline.
    std::vector<QLineF> CropMarks(int cards, bool behind) const;
    // Where the footer's line is centred on its baseline.
    QPointF FooterPoint() const;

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

// The picture's box when it fills the card: the whole card covered, the aspect ratio kept, centred,
// so that the picture's middle shows and the rest is cut off at the card's edges.
QRectF CoverBox(const QRectF& card, QSize picture);
