#include "PictureList.h"

void PictureList::Insert(int index, QImage picture) {
    items_.insert(items_.begin() + index, std::move(picture));
}

QImage PictureList::Take(int index) {
    QImage picture = std::move(items_.at(static_cast<size_t>(index)));
    items_.erase(items_.begin() + index);
    return picture;
}

void PictureList::Clear() {
    std::vector<QImage>().swap(items_);
}
