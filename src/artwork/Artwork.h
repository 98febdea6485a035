// The program's own artwork, drawn in code: no binary pictures are kept in the repository.
#pragma once

#include <QImage>

namespace Artwork {

// Number of distinct card-face pictures of the default face list (at least 50).
int LetterPictureCount();
// Card-face picture number index (0 .. LetterPictureCount() - 1): 200 pixels on its longer side.
QImage LetterPicture(int index);

// Number of card backs of the default back list (at least 6).
int CardBackCount();
// Card back number index: 200 pixels on its longer side.
QImage CardBack(int index);

// The start-up window's picture, 250 x 168.
QImage SplashPicture();
// The program's icon: 32 x 32, three red diagonal stripes.
QImage ProgramIcon();
// The winner marker: 32 x 32, two shaking hands, transparent background.
QImage WinnerIcon();
// The about box's background: 256 x 77 beige stone texture that tiles seamlessly.
QImage StoneTexture();
// The about box's logo: 253 x 173, red diagonal stripes and the program's name on white.
QImage Logo();

} // namespace Artwork
