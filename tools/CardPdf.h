// A PDF of cards to cut out: faces row by row, sheet by sheet; with a back picture, each sheet
// of faces is followed by the sheet of their backs, placed for long-edge duplex printing.
#pragma once

#include "CardSheet.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

class QIODevice;

class CardPdf {
public:
    // Writes into device, which must be open for writing; card is the side in millimetres; a
    // null back gives sheets of faces only.
    CardPdf(QIODevice& device, const QPageSize& paper, double card, const QImage& back,
            const QString& title);
    CardPdf(const CardPdf&) = delete;
    CardPdf& operator=(const CardPdf&) = delete;

    // Draws the next card with this picture.
    void Add(const QImage& face);
    // Draws the backs of the last sheet and ends the document; false when the PDF writer
    // failed on the way.
    bool Finish();

    int Cards() const { return cards_; }
    int Pages() const { return pages_; }

private:
    void NextPage();
    void DrawBacks();
    void DrawCard(const QRectF& card, const QImage& picture);

    QPdfWriter writer_;
    QPainter painter_;
    CardSheet sheet_;
    QImage back_;
    bool failed_ = false;
    int cards_ = 0;
    int onSheet_ = 0; // faces on the current sheet
    int pages_ = 0;   // pages begun
};
