// What the picture dialog's preview shows, and the loader that makes it off the GUI thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// A picture to preview, and the natural size the size line names.
struct PreviewPicture {
    QImage picture;
    QSize natural;
};

// Loads a picture for the preview, best no larger than the pane shows it (a larger one is scaled
// to fit); throws when the file is no picture it can read. Runs on a worker thread, one call at
// a time.
using PictureLoader = std::function<PreviewPicture(const QString& path)>;
