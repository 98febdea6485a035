// The load errors of picture files, each a German text that names the file.
#include "pictures/PictureErrors.h"

#include "pictures/DecodeBudget.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <cstdint>

// Turns each way a picture can fail to load into one exception whose German text is built around
// ShownPath(path) and converted to the UTF-8 std::string the exception carries. The type tells
// callers the stage: EFOpenError for opening, EReadError for reading, EInvalidGraphic for size,
// format, content or memory. No state is shared, and CheckPictureSize alone can return, so code
// after a call to one of the others is never reached.
void ThrowCannotOpen(const QString& path) {
    throw EFOpenError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.")
                          .arg(ShownPath(path))
                          .toStdString());
}

// ThrowProblem's switch has no break after this call, so a return would run on into its next case.
void ThrowNotAFile(const QString& path) {
    throw EFOpenError(
        QStringLiteral("Die Datei %1 kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei.")
            .arg(ShownPath(path))
            .toStdString());
}

// Integer division gives whole MiB, rounded down: 268435456 bytes are shown as 256.
void ThrowFileTooLarge(const QString& path, std::int64_t limit) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Sie ist größer als %2 MiB.")
            .arg(ShownPath(path))
            .arg(limit / (1024 * 1024))
            .toStdString());
}

void ThrowCannotRead(const QString& path) {
    throw EReadError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.")
                         .arg(ShownPath(path))
                         .toStdString());
}

void ThrowUnknownFormat(const QString& path) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Das Bildformat ist unbekannt.")
            .arg(ShownPath(path))
            .toStdString());
}

// Both texts go in through one arg call, so a "%2" inside a file name is not taken for the
// format's place.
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

void ThrowEndsEarly(const QString& path, const QString& format) {
    throw EInvalidGraphic(
        QStringLiteral("Die Datei %1 kann nicht geladen werden: Die %2-Daten enden zu früh.")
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
    // A picture of exactly MaxDecodedBytes still passes.
    if (PixelBytes(size) > MaxDecodedBytes)
        throw EInvalidGraphic(QStringLiteral("Das Bild %1 ist mit %2 × %3 Pixeln zu groß.")
                                  .arg(ShownPath(path))
                                  .arg(size.width())
                                  .arg(size.height())
                                  .toStdString());
}
