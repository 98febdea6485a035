// The preview pane of the picture open dialog: the chosen file scaled to fit, its size below.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;

// Loads a picture at its natural size; throws when the file is no picture it can read.
using PictureLoader = std::function<QImage(const QString& path)>;

class PicturePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int Side = 200;

    PicturePreview(PictureLoader loader, QWidget* parent = nullptr);

    // Shows the file, or an empty pane for a folder, nothing or a file that does not load.
    void Show(const QString& path);

    QLabel* Picture;
    QLabel* Size;

private:
    PictureLoader loader_;
};
