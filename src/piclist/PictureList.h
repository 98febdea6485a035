// An ordered list of pictures that owns them: the card backs or the card faces. A picture read
// from a list file keeps the JPEG bytes it came from, so that storing the list again writes them
// unchanged instead of a second, lossier encoding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

class PictureList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    const QImage& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    // The JPEG bytes picture index was decoded from; empty for a picture made otherwise.
    const QByteArray& Jpeg(int index) const { return jpegs_.at(static_cast<size_t>(index)); }

    // jpeg: the bytes the picture was decoded from, when it came from a list file.
    void Append(QImage picture, QByteArray jpeg = {});
    // A new picture in place of the one at index (its bytes go with the old picture).
    void Replace(int index, QImage picture);
    void RemoveAt(int index);
    // Puts the pictures in a new order: entry j of order is the old position of the picture
    // that moves to position j. Each keeps its bytes.
    void Reorder(const std::vector<int>& order);
    // Frees every picture and releases the storage.
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<QImage> items_;
    std::vector<QByteArray> jpegs_; // beside items_, one per picture
};
