// The picture grid through its public behaviour: geometry, frame and thumbnail pixels, marks,
// hover, selection by mouse releases, stretch modes and dropped files.
#include "editors/PictureGrid.h"

#include "piclist/PictureList.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Colour constants carry no alpha byte, because Rgb() masks it off every pixel before a
// comparison. A constant written as 0xFFFFFFFF would never match.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kHighlight = 0xFFFFFF; // clBtnHighlight
constexpr QRgb kShadow = 0x808080;    // clBtnShadow
constexpr QRgb kFace = 0xC0C0C0;      // clBtnFace
// Each channel of the face colour flipped: 0xC0 ^ 0xFF = 0x3F. MarkOf() recognises a mark by this
// value, so it has to follow kFace if that changes.
constexpr QRgb kFaceInverted = 0x3F3F3F;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;

QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

QImage Solid(QSize size, QRgb rgb) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    return image;
}

// Every picture in the list is the same. The default 200 x 150 is wider than the 184-pixel picture
// area, so these thumbnails are scaled down, to 184 x 138.
PictureList Pictures(int count, QSize size = {200, 150}, QRgb rgb = kGreen) {
    PictureList list;
    for (int i = 0; i < count; ++i)
        list.Append(Solid(size, rgb));
    return list;
}

// One grid of its own, shown and opened as an editor does.
struct ShownGrid {
    // The default view is 640 wide because the 625-pixel paint area and the 15-pixel scroll bar
    // fill it exactly. Its height of 426 holds two rows of frames (420 pixels) without scrolling;
    // tests that need four rows in sight (830 pixels) pass 840.
    explicit ShownGrid(PictureList pictures, QSize view = {640, 426},
                       StretchMode mode = StretchMode::ColorOnColor)
        : list(std::move(pictures)), grid(list, mode) {
        grid.resize(view);
        grid.show();
        grid.Open();
        // Pixels can only be grabbed once the window is exposed. The check is an EXPECT because
        // the fatal ASSERT macros return from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Declared before the grid, which is built on it: members are initialised in this order and
    // destroyed in reverse, so the list is there for the grid's whole life. Tests also change this
    // list directly and expect the grid to notice.
    PictureList list;
    PictureGrid grid;
};

// What the screen shows now: the window's backing store after pending updates, so marks
// toggled in place are seen as they were painted, not repainted from scratch.
QImage Screen(QWidget& window) {
    // Repaints are queued, so they are delivered before the grab; otherwise the image could show
    // the state before the last click. The fixed format at the end lets whole images be compared
    // with ==.
    QApplication::processEvents();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The mark's inner rings along the top edge: all face when unmarked, half inverted when marked.
std::string MarkOf(const QImage& view, const QRect& frame) {
    // Counts rows 2 to 5 of the frame, which are plain face when unmarked. Row 1 is left out
    // because it belongs to the bevel, and six columns at either side are left out to keep clear
    // of the vertical rings. A 200-pixel frame gives 188 columns by 4 rows, 752 pixels, of which a
    // mark inverts exactly 376 in either phase of its dot pattern.
    int inverted = 0, face = 0, other = 0;
    for (int y = frame.top() + 2; y <= frame.top() + 5; ++y)
        for (int x = frame.left() + 6; x <= frame.right() - 6; ++x) {
            const QRgb rgb = Rgb(view, x, y);
            (rgb == kFaceInverted ? inverted : rgb == kFace ? face : other)++;
        }
    // A single pixel of another colour already makes the result "damaged", as does a count of
    // inverted pixels other than none or half. That catches a mark drawn twice over only part of
    // the frame.
    if (other == 0 && inverted == 0)
        return "unmarked";
    if (other == 0 && inverted == face)
        return "marked";
    return "damaged";
}

// The indices whose frames show a mark, in index order.
std::vector<int> MarkedOnScreen(ShownGrid& shown) {
    // One grab serves all frames. Frame rectangles are used directly as image coordinates, so the
    // view must be unscrolled and tall enough to show every row.
    const QImage view = Screen(shown.grid);
    std::vector<int> marked;
    for (int i = 0; i < shown.list.Count(); ++i) {
        const std::string mark = MarkOf(view, shown.grid.FrameRect(i));
        EXPECT_NE(mark, "damaged") << "thumbnail " << i;
        if (mark == "marked")
            marked.push_back(i);
    }
    return marked;
}

// Sends a move and then a release without any press, since the grid selects on the release. The
// move comes first so that the pointer, and with it the hover index, is at the target.
void Release(PictureGrid& grid, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(grid.PB, at);
    QTest::mouseRelease(grid.PB, button, modifiers, at);
}

void Click(PictureGrid& grid, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
    Release(grid, grid.FrameRect(index).center(), modifiers, button);
}

using Indices = std::vector<int>;

} // namespace

// Height is 10 + 205 for each started row of three: 4 pictures need two rows, 420 pixels, and 100
// need 34 rows, 6980. An empty list still leaves the 10 pixels of margin. The width stays at 10 +
// 3 * 205 = 625.
TEST(PictureGridTest, HeightGrowsByRowsOfThree) {
    const std::pair<int, int> cases[] = {{0, 10}, {3, 215}, {4, 420}, {100, 6980}};
    for (const auto& [count, height] : cases) {
        ShownGrid shown(Pictures(count));
        SCOPED_TRACE(testing::Message() << count << " pictures");
        EXPECT_EQ(shown.grid.PB->geometry(), QRect(0, 0, 625, height));
        EXPECT_EQ(shown.grid.GridLeft, 5);
        EXPECT_EQ(shown.grid.GridTop, 5);
    }
}

// Index i lies in column i % 3 and row i / 3, each 205 pixels on from the last. Index 4 is column
// 1, row 1, so both coordinates are 5 + 205 = 210.
TEST(PictureGridTest, FramesLieInThreeColumnsAtAPitchOf205) {
    ShownGrid shown(Pictures(8));
    EXPECT_EQ(shown.grid.FrameRect(0), QRect(5, 5, 200, 200));
    EXPECT_EQ(shown.grid.FrameRect(2), QRect(415, 5, 200, 200));
    EXPECT_EQ(shown.grid.FrameRect(4), QRect(210, 210, 200, 200));
    EXPECT_EQ(shown.grid.FrameRect(6), QRect(5, 415, 200, 200));
}

TEST(PictureGridTest, ThumbnailPlacementTable) {
    // The picture area is the frame inset by 8 on each side: 5 + 8 = 13, and 200 - 16 = 184.
    const QRect first(13, 13, 184, 184);
    // Areas of other thumbnails, whose left and top differ.
    const QRect second(218, 13, 184, 184);
    const QRect fourth(13, 218, 184, 184);
    struct Case {
        QRect area;
        QSize picture;
        QRect drawn;
    };
    // The longer side is fitted to 184, the other scaled along with it, and the result centred.
    // For 300 x 200 the height is 122.67, rounded to 123, and the spare 61 pixels put 30 above it:
    // 13 + 30 = 43. For 368 x 5 the height is exactly 2.5 and comes out as 2, so neither
    // truncation nor rounding halves up would satisfy both rows.
    const Case cases[] = {
        {first, {200, 200}, {13, 13, 184, 184}},  {first, {200, 100}, {13, 59, 184, 92}},
        {first, {100, 200}, {59, 13, 92, 184}},   {first, {300, 200}, {13, 43, 184, 123}},
        {first, {368, 5}, {13, 104, 184, 2}},     {first, {5, 368}, {104, 13, 2, 184}},
        {first, {185, 10}, {13, 100, 184, 10}},   {first, {184, 184}, {13, 13, 184, 184}},
        {first, {100, 50}, {55, 80, 100, 50}}, // small pictures stay at natural size, centred
        {second, {100, 200}, {264, 13, 92, 184}}, {second, {300, 200}, {218, 43, 184, 123}},
        {second, {100, 50}, {260, 80, 100, 50}},  {fourth, {100, 200}, {59, 218, 92, 184}},
        {fourth, {200, 100}, {13, 264, 184, 92}}, {fourth, {50, 100}, {80, 260, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area.x() << ", " << c.area.y() << ": "
                                        << c.picture.width() << " x " << c.picture.height());
        EXPECT_EQ(PictureGrid::DestinationRect(c.area, c.picture), c.drawn);
    }
}

// Runs in both stretch modes, because a picture of one colour must come out unblended and the same
// size whichever way it is scaled.
TEST(PictureGridTest, PaintedThumbnailCoversExactlyItsDestination) {
    for (StretchMode mode : {StretchMode::ColorOnColor, StretchMode::HalfTone}) {
        PictureList list = Pictures(1, {200, 200}, kGreen);
        list.Append(Solid({300, 200}, kRed));
        ShownGrid shown(std::move(list), {640, 426}, mode);
        const QImage view = Screen(shown.grid);

        // Grows into the bounding box of all red pixels. The box alone would also fit a picture
        // with holes, so the loop after it checks that every pixel inside is red.
        QRect red;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (Rgb(view, x, y) == kRed)
                    red |= QRect(x, y, 1, 1);
        // Thumbnail 1: frame at (210, 5), picture area at (218, 13), 184 x 123 30 pixels down.
        EXPECT_EQ(red, QRect(218, 43, 184, 123));
        for (int y = red.top(); y <= red.bottom(); ++y)
            for (int x = red.left(); x <= red.right(); ++x)
                ASSERT_EQ(Rgb(view, x, y), kRed) << x << "," << y;
        EXPECT_EQ(Rgb(view, 13, 13), kGreen);
        // The last pixel of thumbnail 0, at 13 + 184 - 1 = 196; together with (13, 13) it shows
        // that a square picture fills its area to both corners.
        EXPECT_EQ(Rgb(view, 196, 196), kGreen);

        // Frames, and the view's face colour everywhere else.
        EXPECT_EQ(Rgb(view, 210, 5), kWhite);
        EXPECT_EQ(Rgb(view, 409, 204), kBlack);
        EXPECT_EQ(Rgb(view, 218, 20), kFace); // picture area above the picture
        // These points lie in the left margin, in the gaps between columns, where a third frame
        // would be, right of the 625-pixel paint area, in the strip under the frames, and below
        // the paint area. With two pictures the paint area is 215 high, so the last point belongs
        // to the bare view.
        const QPoint background[] = {{2, 2},     {207, 100}, {412, 100}, {500, 100},
                                     {630, 100}, {100, 212}, {300, 400}};
        for (QPoint p : background)
            EXPECT_EQ(Rgb(view, p.x(), p.y()), kFace) << p.x() << "," << p.y();
    }
}

TEST(PictureGridTest, FrameImageIsARaisedTwoPixelEdgeOnFace) {
    const QImage frame = PictureGrid::MakeFrameImage();
    ASSERT_EQ(frame.size(), QSize(200, 200));
    struct Run {
        QPoint from, to; // inclusive, along a row or a column
        QRgb rgb;
    };
    // The runs also settle who owns the corners: the top right pixel is white, the bottom left one
    // black, and the inner edge repeats this with highlight and shadow. White and highlight have
    // the same value, so the two light lines look like one. The face runs cover the border of the
    // interior and one column through its middle.
    const Run runs[] = {
        {{0, 0}, {199, 0}, kWhite},      {{0, 1}, {0, 198}, kWhite},
        {{0, 199}, {199, 199}, kBlack},  {{199, 1}, {199, 198}, kBlack},
        {{1, 1}, {198, 1}, kHighlight},  {{1, 2}, {1, 197}, kHighlight},
        {{1, 198}, {198, 198}, kShadow}, {{198, 2}, {198, 197}, kShadow},
        {{2, 2}, {197, 2}, kFace},       {{2, 197}, {197, 197}, kFace},
        {{2, 3}, {2, 196}, kFace},       {{197, 3}, {197, 196}, kFace},
        {{100, 3}, {100, 196}, kFace},
    };
    for (const Run& run : runs)
        for (int y = run.from.y(); y <= run.to.y(); ++y)
            for (int x = run.from.x(); x <= run.to.x(); ++x)
                ASSERT_EQ(Rgb(frame, x, y), run.rgb) << x << "," << y;
}

// A frame includes its first and last pixel: frame 0 spans 5 to 204, and frame 2 ends at 415 + 199
// = 614. The point (420, 630) falls in column 2 of row 3, which would be index 11, but with ten
// pictures there is nothing there and the hover index is -1.
TEST(PictureGridTest, HoverFindsTheFrameUnderThePointerEdgesIncluded) {
    ShownGrid shown(Pictures(10), {640, 840});
    struct Case {
        QPoint at;
        int hover;
    };
    const Case cases[] = {
        {{5, 5}, 0},      {{204, 204}, 0},  {{100, 100}, 0}, {{207, 100}, -1}, // gap
        {{2, 100}, -1},   {{100, 2}, -1},                                      // margins
        {{620, 100}, -1},                                                      // right of column 3
        {{215, 420}, 7},  {{100, 207}, -1}, {{10, 620}, 9},  {{420, 630}, -1}, // past the count
        {{614, 204}, 2},
    };
    for (const Case& c : cases) {
        // Moving to the place where the pointer already is might deliver no event, so it is first
        // put one pixel away.
        QTest::mouseMove(shown.grid.PB, c.at + QPoint(1, 1)); // a real move every time
        QTest::mouseMove(shown.grid.PB, c.at);
        EXPECT_EQ(shown.grid.HoverIndex, c.hover) << c.at.x() << "," << c.at.y();
    }
}

TEST(PictureGridTest, ShiftRangesFromTheAnchorTowardsTheClick) {
    ShownGrid shown(Pictures(12), {640, 840});
    PictureGrid& grid = shown.grid;
    Click(grid, 7);
    Click(grid, 2, Qt::ControlModifier);
    // Ctrl appends in click order, so 7 stays at the front. The front entry is the anchor for the
    // shift clicks that follow.
    EXPECT_EQ(grid.Selection, (Indices{7, 2}));
    Click(grid, 4, Qt::ShiftModifier);
    // The range runs from the anchor to the click and replaces the whole selection: 2, added with
    // Ctrl, is gone. The order is kept descending, which leaves 7 in front to anchor the next
    // range.
    EXPECT_EQ(grid.Selection, (Indices{7, 6, 5, 4}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{4, 5, 6, 7}));
    Click(grid, 9, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection, (Indices{7, 8, 9}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{7, 8, 9}));
}

TEST(PictureGridTest, ShiftOnAnEmptySelectionSetsTheAnchor) {
    ShownGrid shown(Pictures(12), {640, 840});
    Click(shown.grid, 5, Qt::ShiftModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{5}));
    Click(shown.grid, 3, Qt::ShiftModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{5, 4, 3}));
    // The same click again rebuilds the same range. Shift never toggles, unlike Ctrl on a selected
    // thumbnail.
    Click(shown.grid, 3, Qt::ShiftModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{5, 4, 3}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{3, 4, 5}));
}

TEST(PictureGridTest, PlainClickSelectsOnlyTheClickedThumbnail) {
    ShownGrid shown(Pictures(12), {640, 840});
    Click(shown.grid, 1);
    // Two thumbnails are selected here so that the plain click has more than the anchor to drop.
    Click(shown.grid, 8, Qt::ControlModifier);
    Click(shown.grid, 3);
    EXPECT_EQ(shown.grid.Selection, (Indices{3}));
    Click(shown.grid, 3); // the only selected one stays selected
    EXPECT_EQ(shown.grid.Selection, (Indices{3}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{3}));
    // Alt and several modifiers count as no modifier.
    Click(shown.grid, 5, Qt::AltModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{5}));
    Click(shown.grid, 6, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{6}));
}

TEST(PictureGridTest, CtrlClickRemovesOnlyThatThumbnailAndRestoresItsPixels) {
    ShownGrid shown(Pictures(12), {640, 840});
    // Taken before any click, as the reference for the pixels of frame 5 once its mark is gone.
    const QImage before = Screen(shown.grid);
    const QRect frame5 = shown.grid.FrameRect(5);
    Click(shown.grid, 1);
    Click(shown.grid, 5, Qt::ControlModifier);
    Click(shown.grid, 8, Qt::ControlModifier);
    const QImage marked = Screen(shown.grid);
    // Without this check the final comparison would also pass if no mark had ever been drawn.
    EXPECT_NE(marked.copy(frame5), before.copy(frame5));
    Click(shown.grid, 5, Qt::ControlModifier);
    EXPECT_EQ(shown.grid.Selection, (Indices{1, 8}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{1, 8}));
    // Compares the entire frame, so a single dot left behind anywhere in the rings fails,
    // including at the sides that MarkOf() does not look at.
    EXPECT_EQ(Screen(shown.grid).copy(frame5), before.copy(frame5));
}

TEST(PictureGridTest, RightButtonActsLikeLeft) {
    ShownGrid shown(Pictures(12), {640, 840});
    Click(shown.grid, 2, Qt::NoModifier, Qt::RightButton);
    Click(shown.grid, 6, Qt::ControlModifier, Qt::RightButton);
    EXPECT_EQ(shown.grid.Selection, (Indices{2, 6}));
    Click(shown.grid, 4, Qt::ShiftModifier, Qt::RightButton);
    EXPECT_EQ(shown.grid.Selection, (Indices{2, 3, 4}));
    Click(shown.grid, 0, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(shown.grid.Selection, (Indices{0}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{0}));
}

TEST(PictureGridTest, AnotherButtonStillHeldMakesCtrlClickPlain) {
    ShownGrid shown(Pictures(12), {640, 840});
    Click(shown.grid, 1);
    const QPoint at = shown.grid.FrameRect(4).center();
    QTest::mouseMove(shown.grid.PB, at);
    // Built by hand to set the two button arguments apart: the left button is the one released,
    // and the right button is reported as still down. An ordinary Ctrl release would have added 4
    // to give {1, 4}; here it replaces the selection.
    QMouseEvent release(QEvent::MouseButtonRelease, at, shown.grid.PB->mapToGlobal(at),
                        Qt::LeftButton, Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(shown.grid.PB, &release);
    EXPECT_EQ(shown.grid.Selection, (Indices{4}));
    EXPECT_EQ(MarkedOnScreen(shown), (Indices{4}));
}

TEST(PictureGridTest, ReleaseBesideEveryFrameClearsTheSelection) {
    const QPoint beside[] = {{207, 100}, {100, 207}, {2, 100}, {100, 2}, {620, 100}, {420, 630}};
    // Each point gets a fresh grid, because the release empties the selection and the next point
    // needs one to clear.
    for (QPoint at : beside) {
        ShownGrid shown(Pictures(10), {640, 840});
        Click(shown.grid, 1);
        Click(shown.grid, 3, Qt::ControlModifier);
        // Ctrl is held to show that a miss clears even with the modifier that otherwise keeps the
        // rest of the selection.
        Release(shown.grid, at, Qt::ControlModifier);
        EXPECT_TRUE(shown.grid.Selection.empty()) << at.x() << "," << at.y();
        EXPECT_EQ(MarkedOnScreen(shown), Indices{});
    }
}

TEST(PictureGridTest, ReleaseAfterTheListShrankUnderAStillPointerSelectsNothing) {
    ShownGrid shown(Pictures(6));
    Click(shown.grid, 0);
    const QPoint at = shown.grid.FrameRect(5).center();
    QTest::mouseMove(shown.grid.PB, at);
    ASSERT_EQ(shown.grid.HoverIndex, 5);
    // Five pictures still need two rows, so the paint area keeps its height and the pointer stays
    // over it, at a place that no longer has a picture.
    shown.list.RemoveAt(5); // as the editor's delete does, with the pointer left where it was
    shown.grid.ResetSelection();
    shown.grid.UpdateGridHeight();
    // Sent directly and not through Release(), whose move would refresh the hover index first. The
    // release itself has to find out that index 5 is past the end of the list.
    QTest::mouseRelease(shown.grid.PB, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(shown.grid.HoverIndex, -1);
    EXPECT_TRUE(shown.grid.Selection.empty());
}

TEST(PictureGridTest, ClickOnTheViewRightOfThePaintAreaClears) {
    ShownGrid shown(Pictures(6), {700, 426});
    Click(shown.grid, 0);
    Click(shown.grid, 4, Qt::ControlModifier);
    // The view is 700 wide here and the paint area ends at 625, so the point is on the viewport
    // only. The events therefore go to the viewport and never reach the paint area's widget.
    const QPoint right(660, 100);
    QTest::mouseMove(shown.grid.viewport(), right);
    QTest::mouseRelease(shown.grid.viewport(), Qt::LeftButton, Qt::NoModifier, right);
    EXPECT_TRUE(shown.grid.Selection.empty());
    EXPECT_EQ(MarkedOnScreen(shown), Indices{});
}

TEST(PictureGridTest, ResetOpenAndCloseEmptyTheSelectionAndItsMarks) {
    ShownGrid shown(Pictures(6));
    Click(shown.grid, 0);
    Click(shown.grid, 4, Qt::ControlModifier);
    shown.grid.ResetSelection();
    EXPECT_TRUE(shown.grid.Selection.empty());
    EXPECT_EQ(MarkedOnScreen(shown), Indices{});

    Click(shown.grid, 2);
    // Close() has to drop the selection itself: the check comes before Open(), which could
    // otherwise hide a leftover.
    shown.grid.Close();
    EXPECT_TRUE(shown.grid.Selection.empty());
    shown.grid.Open();
    EXPECT_EQ(MarkedOnScreen(shown), Indices{});
    Click(shown.grid, 5, Qt::ShiftModifier); // no anchor left over
    EXPECT_EQ(shown.grid.Selection, (Indices{5}));
}

TEST(PictureGridTest, FlatScrollBarBesideThePaintAreaAndNoHorizontalBar) {
    ShownGrid shown(Pictures(12)); // four rows: taller than the view
    QScrollBar& bar = *shown.grid.verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_FALSE(shown.grid.horizontalScrollBar()->isVisible());
    EXPECT_EQ(bar.width(), 15);
    EXPECT_EQ(shown.grid.viewport()->width(), PictureGrid::PaintAreaWidth);

    // Cut out of the window grab, so the coordinates below are relative to the bar, which is 15
    // wide and 426 high.
    const QImage image =
        Screen(shown.grid).copy(QRect(bar.mapTo(&shown.grid, QPoint(0, 0)), bar.size()));
    const int bottom = image.height() - 1;
    // Arrow buttons and the thumb (at the top, below the up arrow): face in a one-pixel shadow
    // frame, with no light bevel; the arrows are drawn in black.
    for (int top : {0, bottom - 14, 15}) {
        EXPECT_EQ(Rgb(image, 0, top), kShadow) << top;
        EXPECT_EQ(Rgb(image, 14, top + 14), kShadow) << top;
        EXPECT_EQ(Rgb(image, 1, top + 1), kFace) << top;
        EXPECT_EQ(Rgb(image, 13, top + 13), kFace) << top;
    }
    // Looks only inside the upper button's border. The arrow's exact shape is left open; more than
    // five black pixels are enough.
    int arrowPixels = 0;
    for (int y = 2; y < 13; ++y)
        for (int x = 2; x < 13; ++x)
            arrowPixels += Rgb(image, x, y) == kBlack;
    EXPECT_GT(arrowPixels, 5);
    // The track below the thumb is the dither of face and highlight.
    const int trackY = bottom - 16;
    // Neighbours must differ, and each must be one of the two colours, so one is face and the
    // other highlight. The row is two above the lower button, well clear of the thumb at the top.
    EXPECT_NE(Rgb(image, 5, trackY), Rgb(image, 6, trackY));
    for (int x : {5, 6})
        EXPECT_TRUE(Rgb(image, x, trackY) == kFace || Rgb(image, x, trackY) == kHighlight);
}

TEST(PictureGridTest, ScrolledViewShowsWhatAFullRepaintShows) {
    PictureList list;
    for (int i = 0; i < 12; ++i) // distinct pictures, so a thumbnail drawn in the wrong place shows
        list.Append(Solid({200, 120 + 5 * i}, qRgb(20 * i, 255 - 20 * i, 100)));
    ShownGrid shown(std::move(list));
    // Two marked thumbnails, so that scrolling has to carry the marks along too.
    Click(shown.grid, 4);
    Click(shown.grid, 1, Qt::ControlModifier);
    // The whole paint area painted at once, on the view's face colour.
    const QSize view = shown.grid.viewport()->size();
    QImage whole(view.width(), shown.grid.PB->height(), QImage::Format_RGB32);
    // Filled first so that whatever PBPaint() leaves untouched, such as the gaps, matches the
    // view's background.
    whole.fill(QColor::fromRgb(kFace));
    {
        QPainter painter(&whole);
        shown.grid.PBPaint(painter, whole.rect());
    }
    // All values are within the range of 830 - 426 = 404. The step from 250 to 251 exposes a
    // scroll of one row and shifts the alternating dots of a mark by one pixel, so a pattern tied
    // to the view and not to the paint area would show. The last value scrolls back up.
    for (int y : {37, 250, 251, 330, 3}) {
        shown.grid.verticalScrollBar()->setValue(y);
        ASSERT_EQ(shown.grid.PB->y(), -y);
        EXPECT_EQ(Screen(shown.grid).copy(QRect(QPoint(0, 0), view)),
                  whole.copy(QRect(QPoint(0, y), view)))
            << "scrolled to " << y;
    }
}

TEST(PictureGridTest, MarkInvertsAlternatePixelsOfFiveRingsAndUndoesItself) {
    QImage original(220, 220, QImage::Format_RGB32);
    // Neighbouring pixels differ, so inverting the wrong pixel or overwriting one cannot go
    // unnoticed. The frame leaves 10 pixels free on each side to catch drawing outside it.
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, qRgb(x, y, (x * 7 + y * 3) & 0xFF));
    const QRect frame(10, 10, 200, 200);

    QImage once = original;
    {
        QPainter painter(&once);
        PictureGrid::DrawMark(painter, frame);
    }
    // Dots: every other pixel of the rings is inverted, whichever phase the pattern starts in.
    const int phase = Rgb(once, 11, 11) == Rgb(original, 11, 11) ? 1 : 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            // Distance to the nearest frame edge: 0 on the outermost ring, which is not inverted,
            // and negative outside the frame. Insets 1 to 5 are the five rings.
            const int inset = std::min(
                {x - frame.left(), y - frame.top(), frame.right() - x, frame.bottom() - y});
            const QRgb was = Rgb(original, x, y);
            const bool dot = inset >= 1 && inset <= 5 && (x + y) % 2 == phase;
            ASSERT_EQ(Rgb(once, x, y), dot ? was ^ 0xFFFFFF : was) << x << "," << y;
        }

    // The second call draws onto the marked image. Inverting the same dots again gives back the
    // original colours, which is how a mark can be removed without repainting the thumbnail.
    QImage twice = once;
    {
        QPainter painter(&twice);
        PictureGrid::DrawMark(painter, frame);
    }
    EXPECT_EQ(twice, original);
}

TEST(PictureGridTest, HalfToneAveragesWhereColorOnColorKeepsPureColours) {
    // Twice the 184 pixels of the picture area, so each target pixel stands for a 2 x 2 block with
    // two black and two white pixels. Their average is about 127, while picking one source pixel
    // gives pure black or white.
    QImage checker(368, 368, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (StretchMode mode : {StretchMode::ColorOnColor, StretchMode::HalfTone}) {
        PictureList list;
        list.Append(checker);
        ShownGrid shown(std::move(list), {640, 426}, mode);
        const QImage view = Screen(shown.grid);
        // The grey band of 120 to 136 leaves room for rounding around 127. Pixels in neither group
        // are not counted, so a total of 184 * 184 means that no pixel falls outside the expected
        // group.
        int pure = 0, grey = 0;
        for (int y = 13; y < 13 + 184; ++y)
            for (int x = 13; x < 13 + 184; ++x) {
                const QRgb rgb = Rgb(view, x, y);
                if (rgb == kBlack || rgb == kWhite)
                    ++pure;
                else if (qRed(rgb) >= 120 && qRed(rgb) <= 136)
                    ++grey;
            }
        if (mode == StretchMode::ColorOnColor)
            EXPECT_EQ(pure, 184 * 184);
        else
            EXPECT_EQ(grey, 184 * 184);
    }
}

TEST(PictureGridTest, DroppedFileUrlsAreReportedInOrder) {
    ShownGrid shown(Pictures(2));
    QSignalSpy dropped(&shown.grid, &PictureGrid::FilesDropped);
    QMimeData data;
    // The web address sits between the two local files to show that it is left out without
    // disturbing their order or stopping the drop. The files need not exist.
    data.setUrls({QUrl::fromLocalFile("/bilder/zwei.bmp"), QUrl("https://example.org/x.jpg"),
                  QUrl::fromLocalFile("/bilder/eins.jpg")});
    const QPoint at(100, 100);

    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.grid.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.grid.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // One signal carries all the paths. The ASSERT guards the access to the first emission below.
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(),
              (QStringList{"/bilder/zwei.bmp", "/bilder/eins.jpg"}));

    QMimeData web;
    // With no local file among the addresses the drag is turned away on entering.
    web.setUrls({QUrl("https://example.org/x.jpg")});
    QDragEnterEvent refused(at, Qt::CopyAction, &web, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.grid.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}
