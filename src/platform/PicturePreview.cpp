// The preview pane of the picture open dialog: the chosen file scaled to fit, its size below.
#include "platform/PicturePreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QThreadPool>
#include <QVBoxLayout>
#include <mutex>
#include <optional>
#include <utility>

// A decode's result, fitted to the pane off the GUI thread.
struct PreviewOutcome {
    QImage picture; // null: the file does not load
    QSize natural;
};

// What the pane and its decoding thread share. It outlives the pane while a decode runs, so
// closing the dialog never waits for one.
struct PreviewDecodes {
    struct Request {
        quint64 number;
        QString path;
    };

    explicit PreviewDecodes(PictureLoader loader) : loader(std::move(loader)) {}

    const PictureLoader loader;
    std::mutex mutex;
    PicturePreview* pane = nullptr; // null once the pane is gone
    std::optional<Request> waiting;
    bool running = false;
};

namespace {

PreviewOutcome Load(const PictureLoader& loader, const QString& path) {
    constexpr int side = PicturePreview::Side;
    try {
        const PreviewPicture loaded = loader(path);
        const QImage& picture = loaded.picture;
        if (picture.width() > side || picture.height() > side)
            return {picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                    loaded.natural};
        return {picture, loaded.natural};
    } catch (...) {
        // Nothing may leave the pool's thread. Adding the file reports why it cannot be read;
        // the preview just says there is none.
        return {};
    }
}

} // namespace

PicturePreview::PicturePreview(PictureLoader loader, QWidget* parent)
    : QWidget(parent), decodes_(std::make_shared<PreviewDecodes>(std::move(loader))) {
    decodes_->pane = this;
    Picture = new QLabel(this);
    Picture->setFixedSize(Side, Side);
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setFrameShape(QFrame::StyledPanel);
    Size = new QLabel(this);
    Size->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Vorschau:"), this));
    layout->addWidget(Picture);
    layout->addWidget(Size);
    layout->addStretch();
}

PicturePreview::~PicturePreview() {
    const std::lock_guard lock(decodes_->mutex);
    decodes_->pane = nullptr;
    decodes_->waiting.reset();
}

void PicturePreview::Show(const QString& path) {
    ++newest_;
    Picture->clear();
    Size->clear();
    const std::lock_guard lock(decodes_->mutex);
    decodes_->waiting.reset();
    // A FIFO or a device is no file: it is never opened.
    if (!decodes_->loader || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    decodes_->waiting = PreviewDecodes::Request{newest_, path};
    if (!decodes_->running) {
        decodes_->running = true;
        QThreadPool::globalInstance()->start([decodes = decodes_] { Decode(decodes); });
    }
}

void PicturePreview::Decode(const std::shared_ptr<PreviewDecodes>& decodes) {
    std::unique_lock lock(decodes->mutex);
    while (decodes->waiting) {
        const PreviewDecodes::Request request = *std::exchange(decodes->waiting, std::nullopt);
        lock.unlock();
        PreviewOutcome outcome = Load(decodes->loader, request.path);
        lock.lock();
        // Posted under the lock, so the pane cannot go in between; Qt drops the call should the
        // pane be deleted before it runs.
        if (PicturePreview* pane = decodes->pane)
            QMetaObject::invokeMethod(
                pane,
                [pane, number = request.number, outcome = std::move(outcome)] {
                    pane->Arrive(number, outcome);
                },
                Qt::QueuedConnection);
    }
    decodes->running = false;
}

void PicturePreview::Arrive(quint64 request, const PreviewOutcome& outcome) {
    if (request != newest_)
        return; // another file has been chosen since
    if (outcome.picture.isNull()) {
        Picture->setText(QStringLiteral("Keine Vorschau"));
        return;
    }
    Picture->setPixmap(QPixmap::fromImage(outcome.picture));
    Size->setText(
        QStringLiteral("%1 × %2 Pixel").arg(outcome.natural.width()).arg(outcome.natural.height()));
}
