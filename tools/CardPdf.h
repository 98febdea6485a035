// A PDF of cards to cut out: faces row by row, sheet by sheet; with a back picture, each sheet
// of faces is followed by the sheet of their backs, placed for long-edge duplex printing.
#pragma once

#include "CardSheet.h"

#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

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
    // failed on the way or the device did not take every byte it was given.
    bool Finish();

    int Cards() const { return cards_; }
    int Pages() const { return pages_; }
    // The bytes the device took, which a file must hold once flushed.
    qint64 Bytes() const { return output_.Written(); }

private:
    // Passes the PDF writer's bytes on to the device and remembers what the writer does not:
    // whether every byte was taken. QPdfWriter goes on after a short write, and a file whose
    // disk ran full in the middle of a block reports no error for it.
    class CheckedOutput : public QIODevice {
    public:
        explicit CheckedOutput(QIODevice& target);
        bool Failed() const { return failed_; }
        qint64 Written() const { return written_; }

    protected:
        qint64 readData(char* data, qint64 size) override;
        qint64 writeData(const char* data, qint64 size) override;

    private:
        QIODevice& target_;
        bool failed_ = false;
        qint64 written_ = 0;
    };

    void NextPage();
    void DrawBacks();
    void DrawCard(const QRectF& card, const QImage& picture);

    CheckedOutput output_; // before the writer, which writes into it
    QPdfWriter writer_;
    QPainter painter_;
    CardSheet sheet_;
    QImage back_;
    bool failed_ = false;
    int cards_ = 0;
    int onSheet_ = 0; // faces on the current sheet
    int pages_ = 0;   // pages begun
};
