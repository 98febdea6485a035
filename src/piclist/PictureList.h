// An ordered list of pictures that owns them: the card backs or the card faces.
#pragma once

#include <QImage>
#include <vector>

class PictureList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    const QImage& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    QImage& operator[](int index) { return items_.at(static_cast<size_t>(index)); }

    void Append(QImage picture) { items_.push_back(std::move(picture)); }
    void Insert(int index, QImage picture);
    // Removes the picture at index and hands it over; later pictures move up.
    QImage Take(int index);
    void RemoveAt(int index) { Take(index); }
    // Frees every picture and releases the storage.
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<QImage> items_;
};
