/*
 * Gathers the artwork's letter pictures and card backs, in index order, into two lists. Both are
 * complete before the first write, and the faces are written first, so a throw there leaves the
 * backs unwritten.
 */
#include "artwork/DefaultLists.h"

#include "artwork/Artwork.h"
#include "piclist/PicListFile.h"

void WriteDefaultLists(const QString& facesPath, const QString& backsPath) {
    PictureList faces;
    for (int i = 0; i < Artwork::LetterPictureCount(); ++i)
        faces.Append(Artwork::LetterPicture(i));
    PictureList backs;
    for (int i = 0; i < Artwork::CardBackCount(); ++i)
        backs.Append(Artwork::CardBack(i));
    WritePictureList(facesPath, faces);
    WritePictureList(backsPath, backs);
}
