// gemino-lst print on lists, run as a program, its PDF rendered by poppler as a user sees it: the
// page, where the grid stands, which picture is in which square, the cut lines and crop marks, the
// footer, the backs behind their faces, the pictures as the list stores them, and calls that fail
// without writing anything.
#include "PrintFixture.h"

#include "JpegCodec.h"
#include "JpegFixtures.h"

#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using list_fixtures::ColourOf;
using list_fixtures::Solid;

// One sheet of a layout: the options, the paper, the grid the test expects, the sheets in all.
struct Layout {
    QStringList options;
    double width, height; // of the page, mm
    Grid grid;
    int sheets;       // of the 77 pictures once each
    const char* size; // as the footer names it
};

const Layout Layouts[] = {
    {{}, 210, 297, {30, 23.5, 50, 3, 5}, 6, "50 mm"},
    {{"--size", "25"}, 210, 297, {17.5, 11, 25, 7, 11}, 1, "25 mm"},
    {{"--size=47,5"}, 210, 297, {10, 29.75, 47.5, 4, 5}, 4, "47,5 mm"}, // 190 mm take 4 exactly
    // 259.4 mm take 5 exactly, though the division gives a hair below 5.
    {{"--paper", "Letter", "--size", "51.88"},
     215.9,
     279.4,
     {30.13, 10, 51.88, 3, 5},
     6,
     "51,88 mm"},
    {{"--paper=letter", "--size", "90"}, 215.9, 279.4, {17.95, 49.7, 90, 2, 2}, 20, "90 mm"},
};

constexpr int LayoutDpi = 72;
constexpr double LayoutPixel = MillimetresPerInch / LayoutDpi;

// The first sheet of each layout, printed once from a list of 77 pictures (picture 0 twice as
// wide as high, picture 1 twice as high as wide, the rest square) and rendered at 72 dpi. The
// tests of the layout only read them, so the suite prints and renders them once.
class PrintLayoutTest : public testing::Test {
protected:
    struct Printed {
        QString pdf;
        Page page;
    };

    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        std::vector<QImage> pictures = Solids(77);
        pictures[0] = Solid(80, 40, ColourOf(0));
        pictures[1] = Solid(40, 80, ColourOf(1));
        const QString list = folder_->filePath("karten.lst");
        WriteList(list, pictures);
        printed_ = std::make_unique<std::vector<Printed>>();
        for (const Layout& layout : Layouts) {
            const QString pdf =
                folder_->filePath(QStringLiteral("karten%1.pdf").arg(printed_->size()));
            const Result result =
                Lst(QStringList{"print", "--once"} + layout.options + QStringList{list, pdf});
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            std::vector<Page> pages = RenderPages(
                pdf, folder_->filePath(QStringLiteral("seiten%1").arg(printed_->size())), LayoutDpi,
                1, 1);
            printed_->push_back({pdf, pages.empty() ? Page{} : pages.front()});
        }
    }

    static void TearDownTestSuite() {
        printed_.reset();
        folder_.reset();
    }

    // Runs check on each layout's first sheet, traced by its options.
    template <class Check> static void ForEachLayout(Check check) {
        ASSERT_EQ(printed_->size(), std::size(Layouts));
        for (std::size_t i = 0; i < std::size(Layouts); ++i) {
            SCOPED_TRACE(Layouts[i].options.join(' ').toStdString());
            const Printed& printed = (*printed_)[i];
            ASSERT_FALSE(printed.page.image.isNull());
            check(Layouts[i], printed.page, printed.pdf);
        }
    }

private:
    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline std::unique_ptr<std::vector<Printed>> printed_;
};

// The darkest grey among the pixel at x, y (mm) and its eight neighbours.
int Darkest(const Page& page, double x, double y) {
    int least = 255;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            least = std::min(least, qGray(page.image.pixel(page.Px(x) + dx, page.Px(y) + dy)));
    }
    return least;
}

// How far the crop marks reach out of the grid: 5 mm, less where they would come within 5 mm of
// the paper's edge or, at the bottom, within 8 mm, where the footer stands.
struct MarkLengths {
    double above, below, beside;
};

MarkLengths MarksOf(const Layout& layout) {
    const Grid& g = layout.grid;
    const double gapY = g.top;
    return {std::min(5.0, gapY - 5), std::min(5.0, gapY - 8), std::min(5.0, g.left - 5)};
}

TEST_F(PrintLayoutTest, ThePageIsA4OrLetterUpright) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        EXPECT_NEAR(page.image.width(), layout.width / LayoutPixel, 1);
        EXPECT_NEAR(page.image.height(), layout.height / LayoutPixel, 1);
    });
}

TEST_F(PrintLayoutTest, TheGridStandsCentredInsideTheMargins) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        const Grid& g = layout.grid;
        // Across the first row of cards and down the first column, through their middles,
        // where no crop mark and no footer lies: the first and the last line met are the grid's.
        const int row = page.Px(g.top + g.card / 2);
        const int column = page.Px(g.left + g.card / 2);
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int x = 0; x < page.image.width(); ++x) {
            if (!IsWhite(page.image.pixel(x, row))) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        for (int y = 0; y < page.image.height(); ++y) {
            if (!IsWhite(page.image.pixel(column, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        EXPECT_NEAR(left * LayoutPixel, g.left, 1.5 * LayoutPixel);
        EXPECT_NEAR(top * LayoutPixel, g.top, 1.5 * LayoutPixel);
        EXPECT_NEAR((right + 1) * LayoutPixel, g.Right(), 1.5 * LayoutPixel);
        EXPECT_NEAR((bottom + 1) * LayoutPixel, g.Bottom(), 1.5 * LayoutPixel);
    });
}

TEST_F(PrintLayoutTest, PicturesFollowTheListRowByRow) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        const Grid& g = layout.grid;
        for (int slot = 0; slot < g.columns * g.rows; ++slot) {
            const QRgb centre = page.At(g.X(slot) + g.card / 2, g.Y(slot) + g.card / 2);
            ASSERT_TRUE(Near(centre, ColourOf(slot))) << "slot " << slot << ": " << Rgb(centre);
        }
    });
}

TEST_F(PrintLayoutTest, AWideAndATallPictureFitInsideTheirCardsCentred) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        const Grid& g = layout.grid;
        // Where a card's picture begins and ends along its middle, as fractions of the side.
        const auto extent = [&](int slot, bool across) {
            double first = -1, last = -1;
            // From beside the cut line (a pixel or two wide) to beside the opposite one.
            const double skip = std::max(0.02 * g.card, 2 * LayoutPixel);
            for (double t = skip; t < g.card - skip; t += LayoutPixel / 2) {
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
        // 92 % of the side long, half that across, centred.
        const double tolerance = 1.5 * LayoutPixel / g.card;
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
    });
}

TEST_F(PrintLayoutTest, AGreyCutLineRunsAlongEveryEdgeOfTheGrid) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        // A grey line on every edge between cards and around them, white margins beside it.
        const Grid& g = layout.grid;
        const double inMargin = 0.02 * g.card;
        for (int column = 0; column <= g.columns; ++column) {
            const double x = g.left + column * g.card;
            EXPECT_LT(Darkest(page, x, g.top + inMargin), 235) << "column line " << column;
            if (column < g.columns) {
                EXPECT_TRUE(IsWhite(page.At(x + inMargin, g.top + inMargin))) << column;
            }
        }
        for (int row = 0; row <= g.rows; ++row) {
            const double y = g.top + row * g.card;
            EXPECT_LT(Darkest(page, g.left + inMargin, y), 235) << "row line " << row;
            if (row < g.rows) {
                EXPECT_TRUE(IsWhite(page.At(g.left + inMargin, y + inMargin))) << row;
            }
        }
    });
}

TEST_F(PrintLayoutTest, CropMarksCarryEveryCutLineIntoTheMargin) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString&) {
        const Grid& g = layout.grid;
        const MarkLengths marks = MarksOf(layout);
        // Each line goes on into the margin at both ends, its mark's length, and stops there.
        for (int column = 0; column <= g.columns; ++column) {
            SCOPED_TRACE(testing::Message() << "column line " << column);
            const double x = g.left + column * g.card;
            EXPECT_LT(Darkest(page, x, g.top - marks.above + 0.5), 235);
            EXPECT_LT(Darkest(page, x, g.Bottom() + marks.below - 0.5), 235);
            EXPECT_GT(Darkest(page, x, g.top - marks.above - 1.5), 245);
            if (std::abs(x - layout.width / 2) > 40) { // below the middle, the footer follows
                EXPECT_GT(Darkest(page, x, g.Bottom() + marks.below + 1.5), 245);
            }
        }
        for (int row = 0; row <= g.rows; ++row) {
            SCOPED_TRACE(testing::Message() << "row line " << row);
            const double y = g.top + row * g.card;
            EXPECT_LT(Darkest(page, g.left - marks.beside + 0.5, y), 235);
            EXPECT_LT(Darkest(page, g.Right() + marks.beside - 0.5, y), 235);
            EXPECT_GT(Darkest(page, g.left - marks.beside - 1.5, y), 245);
            EXPECT_GT(Darkest(page, g.Right() + marks.beside + 1.5, y), 245);
        }

        // Outside the grid nothing else is drawn but the footer, in the bottom margin's middle.
        const auto onAMark = [&](double x, double y) {
            const double near = 1.5 * LayoutPixel;
            for (int column = 0; column <= g.columns; ++column) {
                const double lineX = g.left + column * g.card;
                if (std::abs(x - lineX) <= near &&
                    ((y >= g.top - marks.above - near && y <= g.top) ||
                     (y >= g.Bottom() && y <= g.Bottom() + marks.below + near)))
                    return true;
            }
            for (int row = 0; row <= g.rows; ++row) {
                const double lineY = g.top + row * g.card;
                if (std::abs(y - lineY) <= near &&
                    ((x >= g.left - marks.beside - near && x <= g.left) ||
                     (x >= g.Right() && x <= g.Right() + marks.beside + near)))
                    return true;
            }
            return false;
        };
        const auto inFooter = [&](double x, double y) {
            return y >= layout.height - 5 - 2.5 && y <= layout.height - 5 + 1 &&
                   std::abs(x - layout.width / 2) <= 40;
        };
        int strays = 0;
        for (int py = 0; py < page.image.height(); ++py) {
            for (int px = 0; px < page.image.width(); ++px) {
                const double x = (px + 0.5) * LayoutPixel;
                const double y = (py + 0.5) * LayoutPixel;
                const bool inGrid = x >= g.left - LayoutPixel && x <= g.Right() + LayoutPixel &&
                                    y >= g.top - LayoutPixel && y <= g.Bottom() + LayoutPixel;
                if (!inGrid && !IsWhite(page.image.pixel(px, py)) && !onAMark(x, y) &&
                    !inFooter(x, y) && ++strays <= 3)
                    ADD_FAILURE() << "drawn at " << x << ", " << y << " mm";
            }
        }
        EXPECT_EQ(strays, 0);
    });
}

TEST_F(PrintLayoutTest, EachSheetsFooterNamesTheListTheSheetAndTheCardSize) {
    ForEachLayout([](const Layout& layout, const Page& page, const QString& pdf) {
        const QString footer = QStringLiteral("karten.lst · Blatt 1 von %1 · %2")
                                   .arg(layout.sheets)
                                   .arg(QString::fromUtf8(layout.size));
        EXPECT_EQ(PageText(pdf, 1).trimmed(), footer);
        // In the bottom margin, clear of the grid's crop marks.
        int drawn = 0;
        for (double x = layout.width / 2 - 20; x < layout.width / 2 + 20; x += LayoutPixel)
            drawn += IsWhite(page.At(x, layout.height - 5 - 0.6)) ? 0 : 1;
        EXPECT_GT(drawn, 10);
        EXPECT_LE(layout.grid.Bottom() + MarksOf(layout).below, layout.height - 8 + 1e-9);
    });
}

using PrintTest = PrintFolder;

TEST_F(PrintTest, CropMarksFollowTheCardsOfASheetPartlyFilledAndOfItsBacks) {
    // One card: on the face sheet in the first place, on the back sheet behind it on the right.
    WriteList(Path("eins.lst"), Solids(1));
    WriteList(Path("deck.lst"), Solids(1));
    const QString pdf = Path("eins.pdf");
    const Result result =
        Lst({"print", "--once", "--backs", Path("deck.lst"), Path("eins.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<Page> pages = Render(pdf, 72);
    ASSERT_EQ(pages.size(), 2u);
    const Grid& g = A4Grid;
    const double cardBottom = g.top + g.card;
    const double lines[] = {30, 80, 130, 180};
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page == 0 ? "faces" : "backs");
        const auto marked = [&](double x) { return page == 0 ? x <= 80 : x >= 130; };
        for (const double x : lines) {
            SCOPED_TRACE(x);
            EXPECT_EQ(Darkest(pages[page], x, g.top - 2.5) < 235, marked(x));
            EXPECT_EQ(Darkest(pages[page], x, cardBottom + 2.5) < 235, marked(x));
            EXPECT_GT(Darkest(pages[page], x, g.Bottom() + 2.5), 245); // the empty rows' end
        }
        // The card's top and bottom lines, marked on its side only.
        for (const double y : {g.top, cardBottom}) {
            EXPECT_EQ(Darkest(pages[page], 30 - 2.5, y) < 235, page == 0);
            EXPECT_EQ(Darkest(pages[page], 180 + 2.5, y) < 235, page == 1);
        }
    }
}

TEST_F(PrintTest, TheFooterCountsTheSheetsAndNamesTheBacks) {
    WriteList(Path("zwanzig.lst"), Solids(20));
    WriteList(Path("deck.lst"), Solids(1));
    const QString pdf = Path("blaetter.pdf");
    const Result result = Lst({"print", "--backs", Path("deck.lst"), Path("zwanzig.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // 40 cards, 15 a sheet: three sheets, each followed by its backs.
    const QStringList expected = {
        "zwanzig.lst · Blatt 1 von 3 · 50 mm", "zwanzig.lst · Blatt 1 von 3, Rückseite · 50 mm",
        "zwanzig.lst · Blatt 2 von 3 · 50 mm", "zwanzig.lst · Blatt 2 von 3, Rückseite · 50 mm",
        "zwanzig.lst · Blatt 3 von 3 · 50 mm", "zwanzig.lst · Blatt 3 von 3, Rückseite · 50 mm",
    };
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(PageText(pdf, page).trimmed(), expected[page - 1]) << "page " << page;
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
    const Grid grid = A4Grid;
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
    const Grid a4 = A4Grid;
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

TEST_F(PrintTest, AListsPicturesGoInAsItsOwnJpegBytesEachStoredOnce) {
    // Fine noise: a second JPEG coding on the way would give other bytes.
    WriteList(Path("bilder.lst"), {jpeg_fixtures::Noise(201, 147), Picture(2, 37, 91)});
    WriteList(Path("deck.lst"), {Picture(3, 640, 480)});
    const QString pdf = Path("treu.pdf");
    const Result result = Lst({"print", "--backs", Path("deck.lst"), Path("bilder.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    std::vector<QByteArray> records = Records(Path("bilder.lst"));
    records.push_back(Records(Path("deck.lst")).front());
    // One stored image per picture, whichever cards show it, each a DCT stream at the record's
    // size: faces in pairs on the first page, the back four times on the second.
    const std::vector<StoredImage> images = StoredImages(pdf);
    ASSERT_EQ(images.size(), 8u);
    const QSize sizes[] = {{201, 147}, {37, 91}, {640, 480}};
    const int shown[] = {0, 0, 1, 1, 2, 2, 2, 2};
    QSet<int> objects;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].coding, "jpeg");
        EXPECT_EQ(QSize(images[i].width, images[i].height), sizes[shown[i]]);
        EXPECT_EQ(images[i].page, i < 4 ? 1 : 2);
        objects.insert(images[i].object);
    }
    EXPECT_EQ(objects.size(), 3);
    // Byte for byte the list's records.
    const std::vector<QString> files = ExtractImages(pdf);
    ASSERT_EQ(files.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(files[i].endsWith(".jpg")) << files[i].toStdString();
        EXPECT_EQ(Bytes(files[i]), records[shown[i]]);
    }
}

TEST_F(PrintTest, RecordsPdfReadersShowOtherwiseGoInAsTheirPixelsWithoutLoss) {
    // Arithmetic coding many PDF readers cannot decode, and CMYK they colour in their own way;
    // a grey record they show as the game does.
    const QImage photo = jpeg_fixtures::Gradient(64, 48);
    JpegEncodeOptions arithmetic;
    arithmetic.arithmetic = true;
    const std::vector<QByteArray> jpegs = {EncodeJpeg(photo, arithmetic),
                                           EncodeJpeg(photo, jpeg_fixtures::AdobeCmyk()),
                                           EncodeJpeg(photo, jpeg_fixtures::Greyscale())};
    const QString list = Write("anders.lst", ListBytes(3, jpegs));
    const QString pdf = Path("anders.pdf");
    const Result result = Lst({"print", "--once", list, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const std::vector<StoredImage> images = StoredImages(pdf);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].coding, "image");
    EXPECT_EQ(images[1].coding, "image");
    EXPECT_EQ(images[2].coding, "jpeg");
    EXPECT_EQ(images[2].colour, "gray");
    const std::vector<QString> files = ExtractImages(pdf);
    ASSERT_EQ(files.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // What the game shows: the record as decoded, pixel for pixel.
        const QImage stored = QImage(files[i]).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(stored, DecodeJpeg(jpegs[i].constData(), std::size_t(jpegs[i].size())));
    }
    EXPECT_EQ(Bytes(files[2]), jpegs[2]);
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
    QDir().mkpath(Path("Leer"));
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
        {{"print", "--backs", Path("rueck.png:2"), list, pdf},
         2,
         "Die Bilddatei " + Path("rueck.png") +
             " hat nur ein Bild; eine Nummer gibt es nur in einer Deckliste.",
         help},
        {{"print", "--nummern", list, pdf},
         2,
         "--nummern gilt nur mit --backs: Die Nummern stehen auf den Rückseiten.",
         help},
        {{"print", "--fill=ja", list, pdf}, 2, "--fill nimmt keinen Wert an.", help},
        {{"print", list, Path("deck.lst")},
         2,
         "Die Ausgabe " + Path("deck.lst") + " muss auf .pdf enden.",
         help},
        {{"print", list}, 2, "Falsche Anzahl von Angaben für \"print\".", help},
        {{"print", empty, pdf},
         1,
         "Die Liste " + empty + " enthält keine Bilder.",
         notWritten(pdf)},
        {{"print", Path("Leer"), pdf},
         1,
         "Im Ordner " + Path("Leer") + " sind keine Bilder.",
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
        {{"print", "--backs", Path("weg.png"), list, pdf},
         1,
         "Die Datei " + Path("weg.png") + " kann nicht geöffnet werden.",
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
}

TEST_F(PrintTest, TheHelpShowsTheInputsAndOptionsOfPrint) {
    const Result usage = Lst({"--help"});
    EXPECT_EQ(usage.exitCode, 0);
    for (const char* line :
         {"  gemino-lst print [--size MM] [--paper A4|Letter] [--once] [--fill]\n"
          "                   [--backs DATEI|DECKLISTE[:N]] [--nummern]\n"
          "                   LISTE|DATEI|ORDNER... AUSGABE.pdf\n",
          "  --fill ", "  --nummern ", "  --backs DATEI|DECKLISTE[:N]\n", "300 dpi", "Qualität 92",
          "JPEG-Daten unverändert"}) {
        EXPECT_TRUE(usage.out.contains(QString::fromUtf8(line))) << line;
    }
}

} // namespace
