// gemino-lst print's sheet as poppler renders it from a list: the page, where the grid stands,
// which picture is in which square, the cut lines, the crop marks and the footer.
#include "PrintFixture.h"

#include <QTemporaryDir>
#include <cmath>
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

using PrintSheetTest = PrintFolder;

TEST_F(PrintSheetTest, CropMarksFollowTheCardsOfASheetPartlyFilledAndOfItsBacks) {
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

} // namespace
