// The pictures that go onto printed cards: a list's records with their own JPEG bytes, picture
// files decoded at 300 dpi for the card and encoded once, and the back picture from a list or a
// picture file.
#pragma once

#include "CardPdf.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class ProgressBar;

inline constexpr int PrintDpi = 300;
// Pictures from files are stored at this JPEG quality: at 300 dpi no artefact shows on paper,
// while the file stays a fraction of lossless pixels' size.
inline constexpr int PrintJpegQuality = 92;

// The pixels a card of that side in millimetres takes at 300 dpi: 591 for 50 mm.
int PrintSide(double card);

// A list record as a card picture. Its bytes go into the PDF unchanged where PDF readers show
// them as the game does (Huffman-coded, grey or three components, as every list the editors
// write); an arithmetic-coded or CMYK record goes in as its pixels, without loss.
CardPicture ListCardPicture(QImage picture, QByteArray jpeg);

// The picture file at PrintSide(card) on its long side, or with fill on its short side and cut
// to the centred square that shows on the card; never larger than its own pixels. Encoded once
// as JPEG at PrintJpegQuality. Safe to run on a worker thread; throws as MakeListPicture.
CardPicture FileCardPicture(const QString& path, double card, bool fill);

// True when --backs names a picture file rather than a list: by the picture's extension, as
// create takes a folder's files.
bool IsBackPictureFile(const QString& backs);

// The back: picture number of the deck list (the records before it are read, not decoded), or
// the picture file made as FileCardPicture makes it. Throws LstFailure for a list that is not
// there or too short, the reader's and the loader's failures otherwise.
CardPicture BackCardPicture(const QString& backs, int number, double card, bool fill);

// Receives each card picture with its place in the input (1-based), in order.
using CardDelivery = std::function<void(int number, CardPicture picture)>;

// Makes the card pictures of the files on jobs threads (0: as many as CPUs), as create decodes
// its files, and hands them over in order; the bar moves on with each. The first failure ends it.
void MakeFileCardPictures(const QStringList& files, double card, bool fill, int jobs,
                          ProgressBar& bar, const CardDelivery& deliver);
