#include "MetafileClient.h"

#include "Errors.h"

// Placeholder until the helper program lands.
void SetMetafileHelper(const QString&, const QStringList&) {}

QImage RenderMetafile(const QString& path, const MetafileLimits&) {
    throw EInvalidGraphic(("Metadatei " + path + " kann noch nicht gelesen werden.").toStdString());
}
