// The load errors of picture files, each a German text that names the file.
#include "PictureErrors.h"

#include "Errors.h"
#include "JpegCodec.h"

#include <QFile>
#include <cstdint>

void ThrowCannotOpen(const QString& path) {
    throw EFOpenError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.")
                          .arg(ShownPath(path))
                          .toStdString());
}

void ThrowUnknownFormat(const QString& path) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Das Bildformat ist unbekannt.")
            .arg(ShownPath(path))
            .toStdString());
}

void ThrowDamaged(const QString& path, const QString& format) {
    throw EInvalidGraphic(QStringLiteral("Die Datei %1 ist beschädigt oder kein %2-Bild.")
                              .arg(ShownPath(path), format)
                              .toStdString());
}

void ThrowNoReader(const QString& path, const QString& format) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Für %2-Bilder fehlt der Leser.")
            .arg(ShownPath(path), format)
            .toStdString());
}

void ThrowNoMemory(const QString& path) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Der Speicher reicht nicht.")
            .arg(ShownPath(path))
            .toStdString());
}

void CheckPictureSize(const QString& path, QSize size) {
    const std::uint64_t bytes =
        std::uint64_t(qMax(size.width(), 0)) * std::uint64_t(qMax(size.height(), 0)) * 4;
    if (bytes > MaxDecodedBytes)
        throw EInvalidGraphic(QStringLiteral("Das Bild %1 ist mit %2 × %3 Pixeln zu groß.")
                                  .arg(ShownPath(path))
                                  .arg(size.width())
                                  .arg(size.height())
                                  .toStdString());
}

QByteArray ReadPictureBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowCannotOpen(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.")
                             .arg(ShownPath(path))
                             .toStdString());
    return bytes;
}
