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
