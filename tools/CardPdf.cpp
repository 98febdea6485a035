// Drawing the cards into Qt's PDF writer, in millimetres, pictures without loss.
#include "CardPdf.h"

#include <QColor>
#include <QPageLayout>
#include <QPen>

namespace {

// Thin enough to vanish under the blade, dark enough to see on white.
constexpr double CutLineWidth = 0.2; // mm
const QColor CutLineColor(150, 150, 150);

constexpr double MillimetresPerInch = 25.4;

} // namespace

CardPdf::CardPdf(QIODevice& device, const QPageSize& paper, double card, const QImage& back,
                 const QString& title)
    : output_(device), writer_(&output_), sheet_(paper.size(QPageSize::Millimeter), card),
      back_(back) {
    writer_.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    writer_.setTitle(title);
    writer_.setCreator(QStringLiteral("Gemino"));
    failed_ = !painter_.begin(&writer_);
    pages_ = 1;
    // Without this hint Qt's PDF engine stores every picture as a JPEG again (quality 94): a
    // second lossy generation of what the list holds. Lossless, it keeps the pixels as decoded;
    // a picture drawn twice is stored once either way.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    painter_.scale(writer_.resolution() / MillimetresPerInch,
                   writer_.resolution() / MillimetresPerInch);
}

void CardPdf::Add(const QImage& face) {
    if (failed_)
        return;
    if (onSheet_ == sheet_.Capacity()) {
        DrawBacks();
        NextPage();
        onSheet_ = 0;
    }
    DrawCard(sheet_.Card(onSheet_), face);
    ++onSheet_;
    ++cards_;
}

bool CardPdf::Finish() {
    if (!failed_ && onSheet_ > 0)
        DrawBacks();
    if (painter_.isActive() && !painter_.end())
        failed_ = true;
    return !failed_ && !output_.Failed();
}

CardPdf::CheckedOutput::CheckedOutput(QIODevice& target) : target_(target) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CardPdf::CheckedOutput::readData(char*, qint64) {
    return -1;
}

qint64 CardPdf::CheckedOutput::writeData(const char* data, qint64 size) {
    if (!failed_ && target_.write(data, size) == size) {
        written_ += size;
        return size;
    }
    failed_ = true;
    return -1;
}

void CardPdf::NextPage() {
    if (!writer_.newPage())
        failed_ = true;
    ++pages_;
}

void CardPdf::DrawBacks() {
    if (back_.isNull())
        return;
    NextPage();
    for (int slot = 0; slot < onSheet_; ++slot)
        DrawCard(sheet_.BehindCard(slot), back_);
}

void CardPdf::DrawCard(const QRectF& card, const QImage& picture) {
    painter_.fillRect(card, Qt::white);
    if (!picture.isNull())
        painter_.drawImage(PictureBox(card, picture.size()), picture);
    // Drawn last, so no picture covers it; neighbours share theirs, one cut serves both.
    painter_.setPen(QPen(CutLineColor, CutLineWidth));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(card);
}
