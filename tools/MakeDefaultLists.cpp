// Build step: draws the default card faces and card backs and writes them as picture lists.
#include "Artwork.h"
#include "Errors.h"
#include "PicListFile.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeDefaultLists <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    PictureList faces;
    for (int i = 0; i < Artwork::LetterPictureCount(); ++i)
        faces.Append(Artwork::LetterPicture(i));
    PictureList backs;
    for (int i = 0; i < Artwork::CardBackCount(); ++i)
        backs.Append(Artwork::CardBack(i));
    try {
        WritePictureList(folder + "/Buchstaben.lst", faces);
        WritePictureList(folder + "/DeckImg.lst", backs);
    } catch (const EGeminoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
