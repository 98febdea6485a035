/*
 * Keeps pictures and their JPEG bytes in two parallel vectors and changes both in each operation,
 * so one index serves both.
 */
#include "piclist/PictureList.h"

#include <utility>

void PictureList::Append(QImage picture, QByteArray jpeg) {
    items_.push_back(std::move(picture));
    jpegs_.push_back(std::move(jpeg));
}

void PictureList::Replace(int index, QImage picture) {
    items_.at(static_cast<size_t>(index)) = std::move(picture);
    // WritePictureList prefers kept bytes to encoding, so stale ones would store the old picture
    // again.
    jpegs_.at(static_cast<size_t>(index)) = QByteArray();
}

void PictureList::RemoveAt(int index) {
    items_.erase(items_.begin() + index);
    jpegs_.erase(jpegs_.begin() + index);
}

void PictureList::Reorder(const std::vector<int>& order) {
    std::vector<QImage> items;
    std::vector<QByteArray> jpegs;
    items.reserve(order.size());
    jpegs.reserve(order.size());
    // Entries are moved from, so order must name each old position once: {2, 0, 1} turns A B C
    // into C A B.
    for (const int old : order) {
        items.push_back(std::move(items_.at(static_cast<size_t>(old))));
        jpegs.push_back(std::move(jpegs_.at(static_cast<size_t>(old))));
    }
    items_ = std::move(items);
    jpegs_ = std::move(jpegs);
}

void PictureList::Clear() {
    std::vector<QImage>().swap(items_);
    std::vector<QByteArray>().swap(jpegs_);
}
