#include "platform/Fonts.h"

#include <QFont>

void InstallFontSubstitutes() {
    // Liberation Sans has Arial's metrics, which are close to the old sans serif screen font;
    // without this the wider default sans serif clips the footer's captions.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Rounded MT Bold"),
                              QStringLiteral("DejaVu Sans"));
}
