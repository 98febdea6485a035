// The rules of the card-face list, each stated once; the half-size decoding of ".jpg" paths is
// PictureRules::Faces (ListPicture.h).
#pragma once

#include <QString>

// The most pictures the card-face list holds: adding stops there, its readers read no more.
inline constexpr int MaxFacePictures = 100;

// What the user is told when adding would take the card-face list past MaxFacePictures.
inline const QString FaceLimitMessage =
    QStringLiteral("Es sind maximal 100 Bilder in der Liste erlaubt");
