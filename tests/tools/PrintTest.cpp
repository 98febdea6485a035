// gemino-lst print run as a program, its PDF rendered by poppler as a user sees it: the pages,
// where the cards stand, which picture is in which square, the backs behind their faces, the
// pictures as stored, and calls that fail without writing anything.
#include "PrintFixture.h"

#include "JpegCodec.h"

#include <QSet>
#include <cmath>
#include <cstdint>

namespace {

using list_fixtures::ChannelDiff;
using list_fixtures::ColourOf;
using list_fixtures::Solid;

bool IsWhite(QRgb pixel) {
    return qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250;
}

bool Near(QRgb pixel, QColor colour) {
    return ChannelDiff(pixel, colour.rgb()) <= 24;
}

std::string Rgb(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

using PrintTest = PrintFolder;

// The cards of one sheet as the test works them out from the paper and the card's side.
struct Grid {
    double left, top, card;
    int columns, rows;

    double X(int slot) const { return left + slot % columns * card; }
    double Y(int slot) const { return top + slot / columns * card; }
};

TEST_F(PrintTest, CardsStandCentredOnA4AndLetterWithPicturesFittedInside) {
    // Picture 0 is twice as wide as high, picture 1 twice as high as wide, the rest square.
    std::vector<QImage> pictures = Solids(77);
    pictures[0] = Solid(80, 40, ColourOf(0));
    pictures[1] = Solid(40, 80, ColourOf(1));
    const QString list = Path("karten.lst");
    WriteList(list, pictures);

    struct Case {
        QStringList options;
        double width, height; // of the page, mm
        Grid grid;
    };
    const Case cases[] = {
        {{}, 210, 297, {30, 23.5, 50, 3, 5}},
        {{"--size", "25"}, 210, 297, {17.5, 11, 25, 7, 11}},
        {{"--size=47,5"}, 210, 297, {10, 29.75, 47.5, 4, 5}}, // 190 mm take 4 exactly
        // 259.4 mm take 5 exactly, though the division gives a hair below 5.
        {{"--paper", "Letter", "--size", "51.88"}, 215.9, 279.4, {30.13, 10, 51.88, 3, 5}},
        {{"--paper=letter", "--size", "90"}, 215.9, 279.4, {17.95, 49.7, 90, 2, 2}},
    };
    constexpr int Dpi = 72;
    const double pixel = MillimetresPerInch / Dpi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString pdf = Path("karten.pdf");
        const Result result =
            Lst(QStringList{"print", "--once"} + c.options + QStringList{list, pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const std::vector<Page> pages = Render(pdf, Dpi, 1, 1);
        ASSERT_EQ(pages.size(), 1u);
        const Page& page = pages[0];
        EXPECT_NEAR(page.image.width(), c.width / pixel, 1);
        EXPECT_NEAR(page.image.height(), c.height / pixel, 1);

        // Everything drawn lies in the grid, which fills the sheet's middle.
        const Grid& g = c.grid;
        int left = page.image.width(), top = page.image.height(), right = -1, bottom = -1;
        for (int y = 0; y < page.image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(page.image.constScanLine(y));
            for (int x = 0; x < page.image.width(); ++x) {
                if (!IsWhite(row[x])) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        }
        EXPECT_NEAR(left * pixel, g.left, 1.5 * pixel);
        EXPECT_NEAR(top * pixel, g.top, 1.5 * pixel);
        EXPECT_NEAR((right + 1) * pixel, g.left + g.columns * g.card, 1.5 * pixel);
        EXPECT_NEAR((bottom + 1) * pixel, g.top + g.rows * g.card, 1.5 * pixel);

        // The pictures in list order, row by row.
        for (int slot = 0; slot < g.columns * g.rows; ++slot) {
            const QRgb centre = page.At(g.X(slot) + g.card / 2, g.Y(slot) + g.card / 2);
            ASSERT_TRUE(Near(centre, ColourOf(slot))) << "slot " << slot << ": " << Rgb(centre);
        }

        // The wide and the tall picture: 92 % of the side long, half that across, centred.
        const auto extent = [&](int slot, bool across) {
            double first = -1, last = -1;
            // From beside the cut line (a pixel or two wide) to beside the opposite one.
            const double skip = std::max(0.02 * g.card, 2 * pixel);
            for (double t = skip; t < g.card - skip; t += pixel / 2) {
                const double x = g.X(slot) + (across ? t : g.card / 2);
                const double y = g.Y(slot) + (across ? g.card / 2 : t);
                if (!IsWhite(page.At(x, y))) {
                    if (first < 0)
                        first = t;
                    last = t;
                }
            }
            return std::pair(first / g.card, last / g.card);
        };
        const double tolerance = 1.5 * pixel / g.card;
        const auto [wideTop, wideBottom] = extent(0, false);
        const auto [wideLeft, wideRight] = extent(0, true);
        const auto [tallTop, tallBottom] = extent(1, false);
        const auto [tallLeft, tallRight] = extent(1, true);
        EXPECT_NEAR(wideTop, 0.27, tolerance);
        EXPECT_NEAR(wideBottom, 0.73, tolerance);
        EXPECT_NEAR(wideLeft, 0.04, tolerance);
        EXPECT_NEAR(wideRight, 0.96, tolerance);
        EXPECT_NEAR(tallTop, 0.04, tolerance);
        EXPECT_NEAR(tallBottom, 0.96, tolerance);
        EXPECT_NEAR(tallLeft, 0.27, tolerance);
        EXPECT_NEAR(tallRight, 0.73, tolerance);

        // A grey cut line on every edge between cards and around them, white margins beside it.
        const auto darkest = [&](double x, double y) {
            int least = 255;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy)
                    least =
                        std::min(least, qGray(page.image.pixel(page.Px(x) + dx, page.Px(y) + dy)));
            }
            return least;
        };
        const double inMargin = 0.02 * g.card;
        for (int column = 0; column <= g.columns; ++column) {
            const double x = g.left + column * g.card;
            EXPECT_LT(darkest(x, g.top + inMargin), 235) << "column line " << column;
            if (column < g.columns) {
                EXPECT_TRUE(IsWhite(page.At(x + inMargin, g.top + inMargin))) << column;
            }
        }
        for (int row = 0; row <= g.rows; ++row) {
            const double y = g.top + row * g.card;
            EXPECT_LT(darkest(g.left + inMargin, y), 235) << "row line " << row;
            if (row < g.rows) {
                EXPECT_TRUE(IsWhite(page.At(g.left + inMargin, y + inMargin))) << row;
            }
        }
    }
}

TEST_F(PrintTest, PairsInListOrderAndBacksMirroredBehindTheirFaces) {
    // Two-coloured pictures (left third darker), so a mirrored picture would show.
    WriteList(Path("vier.lst"),
              {Picture(1, 60, 60), Picture(2, 60, 60), Picture(3, 60, 60), Picture(4, 60, 60)});
    WriteList(Path("deck.lst"), {Picture(7, 60, 60), Picture(8, 60, 60), Picture(9, 60, 60)});
    const QString pdf = Path("paare.pdf");
    // With stderr on a terminal the progress shows there.
    Result result;
    const QByteArray terminal =
        LstOnTerminal({"print", "--backs", Path("deck.lst") + ":2", Path("vier.lst"), pdf}, result);
    ASSERT_EQ(result.exitCode, 0) << terminal.toStdString();
    EXPECT_EQ(result.out, pdf + ": 8 Karten auf 2 Seiten geschrieben.\n");
    EXPECT_TRUE(terminal.contains("Karten [##############################] 4/4"))
        << terminal.toStdString();
    EXPECT_TRUE(terminal.endsWith("\r\033[K")) << terminal.toStdString();

    const std::vector<Page> pages = Render(pdf, 25);
    ASSERT_EQ(pages.size(), 2u);
    const Grid grid{30, 23.5, 50, 3, 5}; // A4, 50 mm
    const QImage back = Picture(8, 60, 60);
    // The card at x, y shows the picture upright: its dark third on the left.
    const auto shows = [&](const Page& page, double x, double y, const QImage& picture) {
        const QRgb dark = page.At(x + 10, y + 25);
        const QRgb light = page.At(x + 38, y + 25);
        EXPECT_TRUE(Near(dark, picture.pixel(5, 30))) << Rgb(dark);
        EXPECT_TRUE(Near(light, picture.pixel(55, 30))) << Rgb(light);
    };
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE(slot);
        const double behindX = 210 - grid.X(slot) - grid.card;
        if (slot < 8) {
            shows(pages[0], grid.X(slot), grid.Y(slot), Picture(1 + slot / 2, 60, 60));
            shows(pages[1], behindX, grid.Y(slot), back);
        } else {
            EXPECT_TRUE(IsWhite(pages[0].At(grid.X(slot) + 25, grid.Y(slot) + 25)));
            EXPECT_TRUE(IsWhite(pages[1].At(behindX + 25, grid.Y(slot) + 25)));
        }
    }
}

TEST_F(PrintTest, PagesForTwentyTwentyOneAndHundredPictures) {
    for (int count : {20, 21, 100})
        WriteList(Path(QStringLiteral("%1.lst").arg(count)), Solids(count));
    WriteList(Path("deck.lst"), Solids(1));
    const QStringList letter48 = {"--paper", "Letter", "--size", "48"}; // 4 x 5 cards a sheet
    const QStringList backs = {"--backs", Path("deck.lst")};
    struct Case {
        int pictures;
        QStringList options;
        int pages;
        int lastFacePage; // 1-based
        int cardsOnIt;
        Grid grid;
    };
    const Grid letter{(215.9 - 4 * 48) / 2, (279.4 - 5 * 48) / 2, 48, 4, 5};
    const Grid a4{30, 23.5, 50, 3, 5};
    const Case cases[] = {
        {20, letter48 + QStringList{"--once"}, 1, 1, 20, letter},
        {21, letter48 + QStringList{"--once"}, 2, 2, 1, letter},
        {100, letter48 + QStringList{"--once"}, 5, 5, 20, letter},
        {21, letter48, 3, 3, 2, letter},
        {21, letter48 + backs, 6, 5, 2, letter},
        {100, backs, 28, 27, 5, a4}, // 200 cards, 15 a sheet, each sheet with its backs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.pictures).arg(c.options.join(' ')).toStdString());
        const QString pdf = Path("seiten.pdf");
        const Result result = Lst(QStringList{"print"} + c.options +
                                  QStringList{Path(QStringLiteral("%1.lst").arg(c.pictures)), pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.err, QString());
        const std::vector<Page> pages = Render(pdf, 10);
        ASSERT_EQ(int(pages.size()), c.pages);
        // The last sheet of faces holds the cards left over, from its first place on.
        const Page& last = pages[c.lastFacePage - 1];
        const Grid& g = c.grid;
        for (int slot = 0; slot < g.columns * g.rows; ++slot) {
            const QRgb centre = last.At(g.X(slot) + g.card / 2, g.Y(slot) + g.card / 2);
            EXPECT_EQ(IsWhite(centre), slot >= c.cardsOnIt) << "slot " << slot;
        }
        const int cards = c.pictures * (c.options.contains("--once") ? 1 : 2);
        const QString shownPages =
            c.pages == 1 ? QStringLiteral("1 Seite") : QStringLiteral("%1 Seiten").arg(c.pages);
        EXPECT_EQ(result.out, QStringLiteral("%1: %2 Karten auf %3 geschrieben.\n")
                                  .arg(pdf)
                                  .arg(cards)
                                  .arg(shownPages));
    }
}

TEST_F(PrintTest, ThePdfHoldsEachPictureOnceAtFullSizeWithoutLoss) {
    // Fine noise: any JPEG coding on the way would change pixels.
    QImage noisy(201, 147, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noisy.setPixel(x, y, qRgb(int(state >> 24), int(state >> 16) & 255, (x + y) & 255));
        }
    }
    WriteList(Path("bilder.lst"), {noisy, Picture(2, 37, 91)});
    WriteList(Path("deck.lst"), {Picture(3, 640, 480)});
    const QString pdf = Path("treu.pdf");
    const Result result = Lst({"print", "--backs", Path("deck.lst"), Path("bilder.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    // What the game shows: the list's records as decoded.
    std::vector<QImage> expected;
    for (const QString& list : {Path("bilder.lst"), Path("deck.lst")}) {
        for (const QByteArray& record : Records(list))
            expected.push_back(DecodeJpeg(record.constData(), size_t(record.size())));
    }

    // One stored image per picture, whichever cards show it, none of them JPEG.
    const QStringList lines = QString::fromUtf8(Poppler("pdfimages", {"-list", pdf}))
                                  .split('\n', Qt::SkipEmptyParts)
                                  .mid(2);
    ASSERT_EQ(lines.size(), 8) << lines.join('\n').toStdString(); // 4 faces, 4 backs
    QSet<QString> objects;
    for (const QString& line : lines) {
        const QStringList field = line.simplified().split(' ');
        ASSERT_GE(field.size(), 11);
        EXPECT_EQ(field[8], "image") << line.toStdString(); // "jpeg" would be DCT coded
        objects.insert(field[10]);
    }
    EXPECT_EQ(objects.size(), 3);

    // Pixel for pixel: faces in pairs on the first page, the back on the second.
    const QString folder = Path("bilder");
    QDir().mkpath(folder);
    Poppler("pdfimages", {"-png", pdf, folder + "/bild"});
    const int shown[] = {0, 0, 1, 1, 2, 2, 2, 2};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QImage stored =
            QImage(QStringLiteral("%1/bild-%2.png").arg(folder).arg(i, 3, 10, QChar('0')))
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(stored, expected[shown[i]]);
    }
}

TEST_F(PrintTest, WrongCallsAndFailuresWriteNothing) {
    const QString list = Path("gut.lst");
    WriteList(list, Solids(3));
    WriteList(Path("deck.lst"), Solids(3));
    // Damaged at the 21st record, after a sheet of cards was drawn.
    std::vector<QByteArray> jpegs;
    for (const QImage& picture : Solids(20))
        jpegs.push_back(EncodeJpeg(picture));
    jpegs.push_back(QByteArray(40, 'x'));
    const QString damaged = Write("kaputt.lst", ListBytes(21, jpegs));
    const QString old = Write("alt.pdf", "%PDF-1.4 die alte Datei");
    const QString empty = Write("leer.lst", Int32(0));
    QDir().mkpath(Path("Ordner.pdf"));
    const QString pdf = Path("neu.pdf");
    const QString help = "Hilfe: gemino-lst --help";
    const auto notWritten = [](const QString& target) {
        return "Die Datei " + target + " wurde nicht geschrieben.";
    };

    struct Case {
        QStringList arguments;
        int exitCode;
        QString message; // the first line after "gemino-lst: "
        QString lastLine;
    };
    const Case cases[] = {
        {{"print", "--size", "10", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"10\".",
         help},
        {{"print", "--size=90,5", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"90,5\".",
         help},
        {{"print", "--paper", "A3", list, pdf},
         2,
         "--paper kennt A4 und Letter, nicht \"A3\".",
         help},
        {{"print", "--size", "\x1b[2J5", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"\\x1B[2J5\".",
         help},
        {{"print", "--paper=A" + QString(QChar(0x202e)) + "4", list, pdf},
         2,
         "--paper kennt A4 und Letter, nicht \"A\\u202E4\".",
         help},
        {{"print", "--backs", "deck\x1b]0;x\x07.lst:0", list, pdf},
         2,
         "Die Nummer des Deckblatts in \"deck\\x1B]0;x\\x07.lst:0\" muss eine Zahl ab 1 sein.",
         help},
        {{"print", "--backs", Path("deck.lst:0"), list, pdf},
         2,
         "Die Nummer des Deckblatts in \"" + Path("deck.lst:0") + "\" muss eine Zahl ab 1 sein.",
         help},
        {{"print", list, Path("deck.lst")},
         2,
         "Die Ausgabe " + Path("deck.lst") + " muss auf .pdf enden.",
         help},
        {{"print", list}, 2, "Falsche Anzahl von Angaben für \"print\".", help},
        {{"print", empty, pdf},
         1,
         "Die Liste " + empty + " enthält keine Bilder.",
         notWritten(pdf)},
        {{"print", Path("fehlt.lst"), pdf},
         1,
         "Die Datei " + Path("fehlt.lst") + " konnte nicht gefunden werden!",
         notWritten(pdf)},
        {{"print", damaged, old},
         1,
         "Die Datei " + damaged + " ist beschädigt oder sie ist keine gültige Bilderliste!",
         notWritten(old)},
        {{"print", list, Path("gibtsnicht/neu.pdf")},
         1,
         "Die Datei " + Path("gibtsnicht/neu.pdf") + " kann nicht erstellt werden.",
         notWritten(Path("gibtsnicht/neu.pdf"))},
        {{"print", list, Path("Ordner.pdf")},
         1,
         "Die Datei " + Path("Ordner.pdf") + " kann nicht erstellt werden.",
         notWritten(Path("Ordner.pdf"))},
        {{"print", "--backs", Path("weg.lst"), list, pdf},
         1,
         "Die Datei " + Path("weg.lst") + " konnte nicht gefunden werden!",
         notWritten(pdf)},
        {{"print", "--backs", Path("deck.lst:4"), list, pdf},
         1,
         "Die Liste " + Path("deck.lst") + " hat kein Bild 4, sie hat 3 Bilder.",
         notWritten(pdf)},
    };
    const QSet<QString> before = Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = Lst(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.startsWith("gemino-lst: " + c.message + "\n"))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.endsWith("gemino-lst: " + c.lastLine + "\n"))
            << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(Bytes(old), "%PDF-1.4 die alte Datei");
        // What the user typed is shown escaped: no escape sequence or direction mark reaches
        // the terminal.
        EXPECT_FALSE(result.err.contains(QChar(0x1b))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QChar(0x202e))) << result.err.toStdString();
    }
    // The damaged list says where it breaks, as info does.
    const Result broken = Lst({"print", damaged, old});
    EXPECT_TRUE(broken.err.contains("Bild 21 in " + damaged)) << broken.err.toStdString();

    const Result usage = Lst({"--help"});
    EXPECT_TRUE(usage.out.contains("  gemino-lst print [--size MM] [--paper A4|Letter] [--once] "
                                   "[--backs DECKLISTE[:N]]\n"))
        << usage.out.toStdString();
}

} // namespace
