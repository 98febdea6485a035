// A PDF of cards to cut out, drawn with cairo: faces row by row, sheet by sheet; with a back
// picture, each sheet of faces is followed by the sheet of their backs, placed for long-edge
// duplex printing. A picture's JPEG data goes into the PDF as it is, stored once however many
// cards show it.
#pragma once

#include "CardSheet.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <cairo.h>
#include <memory>
#include <vector>

// A picture as it goes onto cards: its pixels and, when it has them, the JPEG data those pixels
// were decoded from (or encoded into), which the PDF then holds unchanged as its image. Without
// JPEG data the pixels are stored without loss.
struct CardPicture {
    QImage pixels;
    QByteArray jpeg;
};

// What the sheets show.
struct CardLayout {
    QPageSize paper = QPageSize(QPageSize::A4);
    double card = 50;     // the side in millimetres
    bool fill = false;    // each picture covers its card, cropped, instead of fitting inside it
    bool numbers = false; // each back shows the number of the face in front of it
    QString name;         // what the footer names: the list or the pictures
    int cards = 0;        // the cards of the whole document, for the sheets' count
};

class CardPdf {
public:
    // Writes into device, which must be open for writing; a back without pixels gives sheets of
    // faces only.
    CardPdf(QIODevice& device, const CardLayout& layout, const CardPicture& back);
    ~CardPdf();
    CardPdf(const CardPdf&) = delete;
    CardPdf& operator=(const CardPdf&) = delete;

    // Draws the next `copies` cards with the picture, whose place in the list is number.
    void Add(const CardPicture& face, int number, int copies);
    // Draws the backs of the last sheet and ends the document; false when cairo failed on the way
    // (memory, a picture it could not take) or the device did not take every byte it was given.
    bool Finish();

    int Cards() const { return cards_; }
    int Pages() const { return pages_; }
    // The bytes the device took, which a file must hold once flushed.
    qint64 Bytes() const { return written_; }

private:
    using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

    // cairo's output: every byte goes on to the device, and a short write fails the document.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    static Surface PictureSurface(const CardPicture& picture);

    void BeginPage(bool backs);
    void EndPage();
    void DrawBacks();
    void DrawCard(const QRectF& card, cairo_surface_t* picture);
    void DrawNumber(const QRectF& card, int number);
    void DrawText(const QString& text, double size, double centreX, double baseline);

    QIODevice& device_;
    CardLayout layout_;
    CardSheet sheet_;
    Surface back_;
    qint64 written_ = 0;
    bool writeFailed_ = false;
    bool closed_ = false; // after Finish: cairo may write no more
    cairo_surface_t* pdf_ = nullptr;
    cairo_t* cr_ = nullptr;
    int cards_ = 0;
    std::vector<int> onSheet_; // the numbers of the faces on the current sheet
    int sheets_ = 0;           // sheets of faces begun, the current one's number
    int pages_ = 0;            // pages begun
    bool onBacks_ = false;     // the current page holds backs
};
