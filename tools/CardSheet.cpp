// The grid of cards on a sheet and the picture's place in a card.
#include "CardSheet.h"

#include <algorithm>
#include <cmath>

namespace {

// Cards that fit into length; a hair of tolerance, so 190 mm take four cards of 47.5 mm even
// when the division comes out a rounding error below 4.
int Fitting(double length, double card) {
    return std::max(0, static_cast<int>(std::floor(length / card + 1e-9)));
}

} // namespace

CardSheet::CardSheet(QSizeF page, double card)
    : page_(page), card_(card), columns_(Fitting(page.width() - 2 * SheetMargin, card)),
      rows_(Fitting(page.height() - 2 * SheetMargin, card)),
      origin_((page.width() - columns_ * card) / 2, (page.height() - rows_ * card) / 2) {}

QRectF CardSheet::Card(int slot) const {
    const int column = columns_ > 0 ? slot % columns_ : 0;
    const int row = columns_ > 0 ? slot / columns_ : 0;
    return QRectF(origin_.x() + column * card_, origin_.y() + row * card_, card_, card_);
}

QRectF CardSheet::BehindCard(int slot) const {
    const QRectF face = Card(slot);
    return QRectF(page_.width() - face.right(), face.top(), card_, card_);
}

std::vector<QLineF> CardSheet::CropMarks(int cards, bool behind) const {
    if (cards <= 0 || columns_ <= 0)
        return {};
    // The rows and columns the cards take; seen from the back, the columns counted from the right.
    const int columns = std::min(cards, columns_);
    const int rows = std::min((cards + columns_ - 1) / columns_, rows_);
    const double top = origin_.y();
    const double left = behind ? page_.width() - origin_.x() - columns * card_ : origin_.x();
    const double right = left + columns * card_;
    const double bottom = top + rows * card_;
    constexpr double EdgeClearance = 5;   // printers leave the outermost millimetres blank
    constexpr double FooterClearance = 3; // the footer's text stands up to 2 mm over its baseline
    const auto length = [](double room) { return std::clamp(room, 0.0, CropMarkLength); };
    const double above = length(top - EdgeClearance);
    const double below = length(page_.height() - bottom - FooterBaseline - FooterClearance);
    const double beside = length(left - EdgeClearance);
    std::vector<QLineF> marks;
    for (int column = 0; column <= columns; ++column) {
        const double x = left + column * card_;
        marks.emplace_back(x, top - above, x, top);
        marks.emplace_back(x, bottom, x, bottom + below);
    }
    for (int row = 0; row <= rows; ++row) {
        const double y = top + row * card_;
        marks.emplace_back(left - beside, y, left, y);
        marks.emplace_back(right, y, right + beside, y);
    }
    return marks;
}

QPointF CardSheet::FooterPoint() const {
    return {page_.width() / 2, page_.height() - FooterBaseline};
}

QRectF CoverBox(const QRectF& card, QSize picture) {
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0)
        return card;
    const double scale = std::max(card.width() / w, card.height() / h);
    QRectF box(0, 0, w * scale, h * scale);
    box.moveCenter(card.center());
    return box;
}

QRectF PictureBox(const QRectF& card, QSize picture) {
    const double margin = card.width() * PictureMargin;
    QRectF box = card.adjusted(margin, margin, -margin, -margin);
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0)
        return box;
    if (w >= h) {
        const double height = box.width() / w * h;
        box.setTop(box.top() + (box.height() - height) / 2);
        box.setHeight(height);
    } else {
        const double width = box.height() / h * w;
        box.setLeft(box.left() + (box.width() - width) / 2);
        box.setWidth(width);
    }
    return box;
}
