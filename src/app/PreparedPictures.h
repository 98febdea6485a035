// Pictures of the program's windows that never change, drawn by the artwork code at build time
// (tools/MakePreparedPictures.cpp): drawing them at start would hold up the start-up window and
// the board. Kept as plain pixels, as decoding even a PNG loads Qt's image plugins first.
#pragma once

#include <QImage>

QImage PreparedSplashPicture(); // Artwork::SplashPicture()
QImage PreparedStoneTexture();  // Artwork::StoneTexture()
QImage PreparedLogo();          // Artwork::Logo()
