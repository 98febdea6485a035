#include "PicturePreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>

PicturePreview::PicturePreview(PictureLoader loader, QWidget* parent)
    : QWidget(parent), loader_(std::move(loader)) {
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

void PicturePreview::Show(const QString& path) {
    Picture->clear();
    Size->clear();
    if (!loader_ || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImage picture;
    try {
        picture = loader_(path);
    } catch (const std::exception&) {
        // Adding the file reports why it cannot be read; the preview just stays empty.
        Picture->setText(QStringLiteral("Keine Vorschau"));
        return;
    }
    if (picture.isNull())
        return;
    const QImage fitted =
        picture.width() > Side || picture.height() > Side
            ? picture.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    Picture->setPixmap(QPixmap::fromImage(fitted));
    Size->setText(QStringLiteral("%1 × %2 Pixel").arg(picture.width()).arg(picture.height()));
}
