// gemino-lst print from picture files and folders, and the options that change the cards: the
// pictures at 300 dpi for their card, in create's order and with create's refusals, the back
// from a picture file, --fill and --nummern on the rendered page.
#include "PrintFixture.h"

#include "JpegFixtures.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"

#include <QPainter>
#include <cmath>

namespace {

using list_fixtures::ColourOf;
using list_fixtures::Solid;

const QColor Red(230, 20, 20);
const QColor Blue(20, 40, 220);
const QColor Green(30, 190, 60);

// Three bands across the long side: the first and last quarter red and blue, the middle green.
QImage Bands(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Green);
    QPainter painter(&picture);
    const bool wide = width >= height;
    const int quarter = (wide ? width : height) / 4;
    painter.fillRect(wide ? QRect(0, 0, quarter, height) : QRect(0, 0, width, quarter), Red);
    painter.fillRect(wide ? QRect(width - quarter, 0, quarter, height)
                          : QRect(0, height - quarter, width, quarter),
                     Blue);
    return picture;
}

// The average absolute difference per channel between two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The first quantisation value of the JPEG's first table: libjpeg's luminance DC step, 3 at
// quality 92 (16 x 16 / 100 rounded) where quality 85 gives 5.
int FirstQuantiser(const QByteArray& jpeg) {
    const std::optional<jpeg_fixtures::Segment> table = jpeg_fixtures::FindSegment(jpeg, 0xDB);
    if (!table)
        return -1;
    return jpeg_fixtures::Byte(jpeg, table->offset + 5);
}

using PrintPicturesTest = PrintFolder;

TEST_F(PrintPicturesTest, APictureFileIsPrintedAt300DpiForItsCardAndNeverEnlarged) {
    const QString large = Write("Gross.png", Encoded(Bands(2400, 1800), "png"));
    const QString small = Write("Klein.png", Encoded(Bands(300, 200), "png"));
    // Stored 2400 x 1800 and turned upright by its EXIF orientation.
    const QString turned =
        Write("Hochkant.jpg", WithOrientation(EncodeJpeg(Bands(2400, 1800)), 6, false));
    struct Case {
        QString file;
        QStringList options;
        QSize stored;
        PrintSize made; // how the pictures code makes it
    };
    const Case cases[] = {
        {large, {}, {591, 443}, {591, false}},                 // 50 mm at 300 dpi
        {large, {"--size", "90"}, {1063, 797}, {1063, false}}, // 1062.99
        {large, {"--size=25"}, {295, 221}, {295, false}},
        {small, {}, {300, 200}, {591, false}},
        {turned, {}, {443, 591}, {591, false}},
        {large, {"--fill"}, {591, 591}, {591, true}}, // the middle square only
        {small, {"--fill"}, {200, 200}, {591, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.file, c.options.join(' ')).toStdString());
        const QString pdf = Path("foto.pdf");
        const Result result =
            Lst(QStringList{"print", "--once"} + c.options + QStringList{c.file, pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, pdf + ": 1 Karte auf 1 Seite geschrieben.\n");
        const std::vector<StoredImage> images = StoredImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].coding, "jpeg");
        EXPECT_EQ(QSize(images[0].width, images[0].height), c.stored);

        // Encoded once, at quality 92, from the picture as the pictures code makes it.
        const std::vector<QString> files = ExtractImages(pdf);
        ASSERT_EQ(files.size(), 1u);
        const QByteArray jpeg = Bytes(files[0]);
        EXPECT_EQ(FirstQuantiser(jpeg), 3);
        QImage expected = MakePrintPicture(c.file, c.made);
        if (c.made.cover) {
            const int side = std::min(expected.width(), expected.height());
            expected = expected.copy((expected.width() - side) / 2, (expected.height() - side) / 2,
                                     side, side);
        }
        const QImage embedded = DecodeJpeg(jpeg.constData(), std::size_t(jpeg.size()));
        ASSERT_EQ(embedded.size(), expected.size());
        EXPECT_LT(MeanDifference(embedded, expected), 2.5);
    }
}

TEST_F(PrintPicturesTest, FoldersGiveTheirPicturesInNameOrderAndFilesComeWhereNamed) {
    Write("Fotos/Bild 10.png", Encoded(Solid(40, 40, ColourOf(10)), "png"));
    Write("Fotos/Bild 2.png", Encoded(Solid(40, 40, ColourOf(2)), "png"));
    Write("Fotos/bild 1.png", Encoded(Solid(40, 40, ColourOf(1)), "png"));
    Write("Fotos/Notiz.txt", "kein Bild");
    Write("Fotos/.versteckt.png", Encoded(Solid(40, 40, ColourOf(20)), "png"));
    Write("Fotos/Alt/Bild 0.png", Encoded(Solid(40, 40, ColourOf(21)), "png"));
    const QString extra = Write("Extra.png", Encoded(Solid(40, 40, ColourOf(5)), "png"));
    const QString pdf = Path("ordner.pdf");
    const Result result = Lst({"print", "--once", extra, Path("Fotos"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, pdf + ": 4 Karten auf 1 Seite geschrieben.\n");

    const std::vector<Page> pages = Render(pdf, 25);
    ASSERT_EQ(pages.size(), 1u);
    const Grid& g = A4Grid;
    const int shown[] = {5, 1, 2, 10};
    for (int slot = 0; slot < 4; ++slot) {
        const QRgb centre = pages[0].At(g.X(slot) + 25, g.Y(slot) + 25);
        EXPECT_TRUE(Near(centre, ColourOf(shown[slot]))) << "slot " << slot << ": " << Rgb(centre);
    }
    EXPECT_TRUE(IsWhite(pages[0].At(g.X(4) + 25, g.Y(4) + 25)));
    EXPECT_EQ(PageText(pdf, 1).trimmed(), "Extra.png und 1 weitere · Blatt 1 von 1 · 50 mm");
    const Result folder = Lst({"print", Path("Fotos"), pdf});
    ASSERT_EQ(folder.exitCode, 0) << folder.err.toStdString();
    EXPECT_EQ(PageText(pdf, 1).trimmed(), "Fotos · Blatt 1 von 1 · 50 mm");
}

TEST_F(PrintPicturesTest, TheBadInputsOfCreateAreRefusedTheSameWay) {
    const QByteArray png = Encoded(Solid(20, 20, Red), "png");
    Write("Gut/a.png", png);
    Write("Kaputt/a.png", png);
    Write("Kaputt/b.png", png.left(png.size() / 2));
    // A BMP header of 12000 x 12000 at 24 bits, without pixels: too large for any decode.
    QByteArray bmp("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18);
    for (const quint32 side : {12000u, 12000u})
        for (int i = 0; i < 4; ++i)
            bmp.append(static_cast<char>(side >> (8 * i)));
    const QString huge =
        Write("Riesig.bmp", bmp + QByteArray("\x01\x00\x18\x00", 4) + QByteArray(24, '\0'));
    const QString text = Write("Notiz.txt", "kein Bild");
    const QString truncated =
        Write("Halb.jpg", EncodeJpeg(jpeg_fixtures::Gradient(64, 64)).chopped(200));
    struct Case {
        const char* what;
        QStringList inputs;
        QString refused; // the file the refusal names
    };
    const Case cases[] = {
        {"a file that is not there", {Path("Gut"), Path("fehlt.png")}, Path("fehlt.png")},
        {"a damaged picture in a folder", {Path("Gut"), Path("Kaputt")}, Path("Kaputt/b.png")},
        {"a picture too large to decode", {huge}, huge},
        {"a file of no picture format", {Path("Gut"), text}, text},
        {"a JPEG that ends early", {truncated}, truncated},
    };
    const QString pdf = Path("karten.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result create = Lst(QStringList{"create", Path("karten.lst")} + c.inputs);
        const Result print = Lst(QStringList{"print"} + c.inputs + QStringList{pdf});
        EXPECT_EQ(create.exitCode, 1) << create.err.toStdString();
        EXPECT_EQ(print.exitCode, 1) << print.err.toStdString();
        // Everything said before the last line (what was not written) is said alike.
        QStringList created = create.err.split('\n', Qt::SkipEmptyParts);
        QStringList printed = print.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(created.size(), 2);
        ASSERT_GE(printed.size(), 2);
        EXPECT_EQ(created.takeLast(),
                  "gemino-lst: Die Liste " + Path("karten.lst") + " wurde nicht geschrieben.");
        EXPECT_EQ(printed.takeLast(), "gemino-lst: Die Datei " + pdf + " wurde nicht geschrieben.");
        EXPECT_EQ(printed, created);
        EXPECT_TRUE(created.join('\n').contains(c.refused)) << create.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_FALSE(QFileInfo::exists(Path("karten.lst")));
    }
}

TEST_F(PrintPicturesTest, TheBackIsAPictureFileAt300DpiOrAListsPicture) {
    WriteList(Path("vier.lst"), Solids(4));
    const QString back = Write("Rueckseite.png", Encoded(Solid(800, 800, Green), "png"));
    const QString pdf = Path("rueck.pdf");
    const Result result = Lst({"print", "--backs", back, Path("vier.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<StoredImage> images = StoredImages(pdf);
    ASSERT_EQ(images.size(), 16u);
    for (int i = 8; i < 16; ++i) {
        EXPECT_EQ(images[i].page, 2);
        EXPECT_EQ(images[i].coding, "jpeg");
        EXPECT_EQ(QSize(images[i].width, images[i].height), QSize(591, 591));
        EXPECT_EQ(images[i].object, images[8].object);
    }
    const std::vector<Page> pages = Render(pdf, 25);
    ASSERT_EQ(pages.size(), 2u);
    for (int slot = 0; slot < 9; ++slot) {
        const double behindX = 210 - A4Grid.X(slot) - A4Grid.card;
        const QRgb centre = pages[1].At(behindX + 25, A4Grid.Y(slot) + 25);
        EXPECT_EQ(Near(centre, Green), slot < 8) << "slot " << slot << ": " << Rgb(centre);
    }
}

TEST_F(PrintPicturesTest, FillCoversEachCardWithThePicturesMiddle) {
    // A wide and a tall picture whose middle half is green: filled, that middle covers the card.
    // Large enough that the list's JPEG coding blurs the bands' edges by less than a millimetre.
    const std::vector<QImage> pictures = {Bands(400, 200), Bands(200, 400)};
    WriteList(Path("baender.lst"), pictures);
    Write("Baender/1.png", Encoded(Bands(1200, 600), "png"));
    Write("Baender/2.png", Encoded(Bands(600, 1200), "png"));
    struct Case {
        const char* what;
        QStringList arguments;
        bool fill;
    };
    const Case cases[] = {
        {"a list, filled", {"--fill", Path("baender.lst")}, true},
        {"picture files, filled", {"--fill", Path("Baender")}, true},
        {"a list, fitted", {Path("baender.lst")}, false},
        {"picture files, fitted", {Path("Baender")}, false},
    };
    const Grid& g = A4Grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = Path("fuellen.pdf");
        const Result result = Lst(QStringList{"print", "--once"} + c.arguments + QStringList{pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Page> pages = Render(pdf, 100);
        ASSERT_EQ(pages.size(), 1u);
        const Page& page = pages[0];
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot);
            const double x = g.X(slot);
            const double y = g.Y(slot);
            // 1 mm inside each edge, beside the cut line, and the middle.
            const QRgb middle = page.At(x + 25, y + 25);
            const QRgb inside[] = {page.At(x + 1, y + 25), page.At(x + 49, y + 25),
                                   page.At(x + 25, y + 1), page.At(x + 25, y + 49)};
            EXPECT_TRUE(Near(middle, Green)) << Rgb(middle);
            for (const QRgb pixel : inside) {
                if (c.fill) {
                    EXPECT_TRUE(Near(pixel, Green)) << Rgb(pixel);
                } else {
                    EXPECT_TRUE(IsWhite(pixel)) << Rgb(pixel);
                }
            }
            if (!c.fill) {
                // Fitted, the whole picture shows: its red end 3 mm inside the margin.
                const QRgb end = slot == 0 ? page.At(x + 5, y + 25) : page.At(x + 25, y + 5);
                EXPECT_TRUE(Near(end, Red)) << Rgb(end);
            }
        }
    }
}

TEST_F(PrintPicturesTest, NumbersOnTheBacksTellEachFacesPlaceInTheList) {
    WriteList(Path("vier.lst"), Solids(4));
    WriteList(Path("deck.lst"), {Solid(60, 60, Green)});
    const Grid& g = A4Grid;
    for (const bool numbers : {true, false}) {
        SCOPED_TRACE(numbers ? "--nummern" : "without");
        const QString pdf = Path("nummern.pdf");
        QStringList arguments = {"print", "--fill", "--backs", Path("deck.lst")};
        if (numbers)
            arguments.append("--nummern");
        const Result result = Lst(arguments + QStringList{Path("vier.lst"), pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

        // The words inside the grid of the back page, each behind the face whose number it is.
        int found = 0;
        for (const Word& word : PageWords(pdf, 2)) {
            if (word.y > g.Bottom())
                continue; // the footer
            ++found;
            const int column = int((210 - word.x - g.left) / g.card); // mirrored
            const int row = int((word.y - g.top) / g.card);
            const int slot = row * g.columns + column;
            EXPECT_EQ(word.text, QString::number(slot / 2 + 1)) << "slot " << slot;
            // Small, low in the card's middle.
            EXPECT_NEAR(210 - word.x, g.X(slot) + g.card / 2, 0.5);
            EXPECT_GT(word.y, g.Y(slot) + g.card - 6);
        }
        EXPECT_EQ(found, numbers ? 8 : 0);

        // On the rendered back page: a white plate with dark digits low in each card, the back's
        // green everywhere else.
        const std::vector<Page> pages = Render(pdf, 150, 2, 2);
        ASSERT_EQ(pages.size(), 1u);
        const Page& back = pages[0];
        for (int slot = 0; slot < 8; ++slot) {
            SCOPED_TRACE(slot);
            const double x = 210 - g.X(slot) - g.card;
            const double y = g.Y(slot);
            int white = 0, dark = 0;
            for (double dy = g.card - 6; dy < g.card - 1; dy += 0.15) {
                for (double dx = g.card / 2 - 3; dx < g.card / 2 + 3; dx += 0.15) {
                    const QRgb pixel = back.At(x + dx, y + dy);
                    white += IsWhite(pixel) ? 1 : 0;
                    dark += qGray(pixel) < 100 ? 1 : 0; // the green is 127
                }
            }
            EXPECT_EQ(white > 0, numbers) << white;
            EXPECT_EQ(dark > 0, numbers) << dark;
            EXPECT_TRUE(Near(back.At(x + 25, y + 25), Green));
        }
    }
}

} // namespace
