// Drawing the cards with cairo's PDF surface, in millimetres; JPEG data passed through as it is.
#include "CardPdf.h"

#include <QLocale>
#include <algorithm>
#include <cairo-pdf.h>
#include <cmath>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// cairo 1.16 loses the fontconfig pattern of the first toy font face it makes, once per process
// (364 bytes however many pages). The sanitizer's fast unwinding stops inside fontconfig, which
// only cairo and Qt use: its allocations are not reported, every other leak still is.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Said on stderr, the list of suppressions used would read as the tool's own message.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double PointsPerMillimetre = 72 / MillimetresPerInch;

// Thin enough to vanish under the blade, dark enough to see on white.
constexpr double CutLineWidth = 0.2; // mm
constexpr double CutLineGrey = 150 / 255.0;

constexpr double TextGrey = 80 / 255.0;
constexpr double FooterSize = 7 / PointsPerMillimetre; // 7 pt
constexpr double NumberSize = 7 / PointsPerMillimetre;
constexpr double NumberPadding = 0.6; // mm of white around a back's number
constexpr double NumberLift = 1.5;    // mm from the card's bottom edge to its plate
// A face of the fonts the project installs; fontconfig finds a neighbour when it is missing.
constexpr const char* TextFont = "DejaVu Sans";

void Rectangle(cairo_t* cr, const QRectF& box) {
    cairo_rectangle(cr, box.x(), box.y(), box.width(), box.height());
}

QString Millimetres(double card) {
    return QStringLiteral("%1 mm").arg(QLocale(QLocale::German).toString(card));
}

} // namespace

CardPdf::CardPdf(QIODevice& device, const CardLayout& layout, const CardPicture& back)
    : device_(device), layout_(layout),
      sheet_(layout.paper.size(QPageSize::Millimeter), layout.card), back_(PictureSurface(back)) {
    const QSizeF page = layout.paper.size(QPageSize::Point);
    pdf_ = cairo_pdf_surface_create_for_stream(&CardPdf::Write, this, page.width(), page.height());
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE,
                                   layout.name.toUtf8().constData());
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "Gemino");
    cr_ = cairo_create(pdf_);
    cairo_select_font_face(cr_, TextFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    ++sheets_;
    BeginPage(false);
}

CardPdf::~CardPdf() {
    // Whatever cairo still has to say goes nowhere: a document not finished is dropped anyway.
    closed_ = true;
    cairo_destroy(cr_);
    cairo_surface_destroy(pdf_);
}

cairo_status_t CardPdf::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CardPdf*>(closure);
    const qint64 size = length;
    if (self->closed_ || self->writeFailed_ ||
        self->device_.write(reinterpret_cast<const char*>(data), size) != size) {
        self->writeFailed_ = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    self->written_ += size;
    return CAIRO_STATUS_SUCCESS;
}

CardPdf::Surface CardPdf::PictureSurface(const CardPicture& picture) {
    if (picture.pixels.isNull())
        return Surface(nullptr, cairo_surface_destroy);
    // cairo's RGB24 is QImage's RGB32: a native-endian 0xffRRGGBB word per pixel.
    const QImage pixels = picture.pixels.convertToFormat(QImage::Format_RGB32);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width(), pixels.height()),
                    cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return surface; // drawing it puts the document into the error Finish reports
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(rows + qsizetype(y) * stride, pixels.constScanLine(y),
                    std::size_t(pixels.width()) * 4);
    cairo_surface_mark_dirty(surface.get());
    if (!picture.jpeg.isEmpty()) {
        // The PDF then holds these bytes as its image (a DCTDecode stream) instead of the pixels.
        auto* jpeg = new QByteArray(picture.jpeg);
        const cairo_status_t status = cairo_surface_set_mime_data(
            surface.get(), CAIRO_MIME_TYPE_JPEG,
            reinterpret_cast<const unsigned char*>(jpeg->constData()),
            static_cast<unsigned long>(jpeg->size()),
            [](void* held) { delete static_cast<QByteArray*>(held); }, jpeg);
        if (status != CAIRO_STATUS_SUCCESS)
            delete jpeg; // then the pixels go in without loss
    }
    return surface;
}

void CardPdf::Add(const CardPicture& face, int number, int copies) {
    // One surface for all its cards, so the PDF stores the picture once.
    const Surface picture = PictureSurface(face);
    for (int copy = 0; copy < copies; ++copy) {
        if (int(onSheet_.size()) == sheet_.Capacity()) {
            DrawBacks();
            ++sheets_;
            BeginPage(false);
            onSheet_.clear();
        }
        DrawCard(sheet_.Card(int(onSheet_.size())), picture.get());
        onSheet_.push_back(number);
        ++cards_;
    }
}

bool CardPdf::Finish() {
    if (!onSheet_.empty())
        DrawBacks();
    EndPage();
    cairo_surface_finish(pdf_);
    const bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
                       cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
    closed_ = true;
    return drawn && !writeFailed_;
}

void CardPdf::BeginPage(bool backs) {
    if (pages_ > 0)
        EndPage();
    ++pages_;
    onBacks_ = backs;
    cairo_identity_matrix(cr_);
    cairo_scale(cr_, PointsPerMillimetre, PointsPerMillimetre);
    const int capacity = std::max(1, sheet_.Capacity());
    const int sheets = std::max(1, (layout_.cards + capacity - 1) / capacity);
    const QString where =
        backs ? QStringLiteral("Blatt %1 von %2, Rückseite") : QStringLiteral("Blatt %1 von %2");
    const QString footer =
        QStringLiteral("%1 · %2 · %3")
            .arg(layout_.name, where.arg(sheets_).arg(sheets), Millimetres(layout_.card));
    const QPointF at = sheet_.FooterPoint();
    DrawText(footer, FooterSize, at.x(), at.y());
}

void CardPdf::EndPage() {
    // The marks of the cards the page holds: a sheet only partly filled is cut where its cards are.
    cairo_set_source_rgb(cr_, CutLineGrey, CutLineGrey, CutLineGrey);
    cairo_set_line_width(cr_, CutLineWidth);
    for (const QLineF& mark : sheet_.CropMarks(int(onSheet_.size()), onBacks_)) {
        cairo_move_to(cr_, mark.x1(), mark.y1());
        cairo_line_to(cr_, mark.x2(), mark.y2());
    }
    cairo_stroke(cr_);
    cairo_show_page(cr_);
}

void CardPdf::DrawBacks() {
    if (!back_)
        return;
    BeginPage(true);
    for (int slot = 0; slot < int(onSheet_.size()); ++slot) {
        const QRectF card = sheet_.BehindCard(slot);
        DrawCard(card, back_.get());
        if (layout_.numbers)
            DrawNumber(card, onSheet_[std::size_t(slot)]);
    }
}

void CardPdf::DrawCard(const QRectF& card, cairo_surface_t* picture) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    Rectangle(cr_, card);
    cairo_fill(cr_);
    if (picture) {
        const QSize size(cairo_image_surface_get_width(picture),
                         cairo_image_surface_get_height(picture));
        cairo_save(cr_);
        if (layout_.fill) {
            Rectangle(cr_, card);
            cairo_clip(cr_);
        }
        const QRectF box = layout_.fill ? CoverBox(card, size) : PictureBox(card, size);
        cairo_translate(cr_, box.x(), box.y());
        cairo_scale(cr_, box.width() / size.width(), box.height() / size.height());
        cairo_set_source_surface(cr_, picture, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    // Drawn last, so no picture covers it; neighbours share theirs, one cut serves both.
    cairo_set_source_rgb(cr_, CutLineGrey, CutLineGrey, CutLineGrey);
    cairo_set_line_width(cr_, CutLineWidth);
    Rectangle(cr_, card);
    cairo_stroke(cr_);
}

void CardPdf::DrawNumber(const QRectF& card, int number) {
    const QByteArray text = QByteArray::number(number);
    cairo_set_font_size(cr_, NumberSize);
    cairo_font_extents_t font{};
    cairo_font_extents(cr_, &font);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr_, text.constData(), &extents);
    // On a white plate, so it reads on any back picture.
    const double baseline = card.bottom() - NumberLift - NumberPadding - font.descent;
    const QRectF plate(card.center().x() - extents.x_advance / 2 - NumberPadding,
                       baseline - font.ascent - NumberPadding,
                       extents.x_advance + 2 * NumberPadding,
                       font.ascent + font.descent + 2 * NumberPadding);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    Rectangle(cr_, plate);
    cairo_fill(cr_);
    DrawText(QString::fromLatin1(text), NumberSize, card.center().x(), baseline);
}

void CardPdf::DrawText(const QString& text, double size, double centreX, double baseline) {
    const QByteArray utf8 = text.toUtf8();
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr_, utf8.constData(), &extents);
    cairo_set_source_rgb(cr_, TextGrey, TextGrey, TextGrey);
    cairo_move_to(cr_, centreX - extents.x_advance / 2, baseline);
    cairo_show_text(cr_, utf8.constData());
    cairo_new_path(cr_);
}
