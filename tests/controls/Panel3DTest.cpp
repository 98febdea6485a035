// The 3D panel through its public behaviour: frame and children, text effects and scaling,
// vertical alignment, pictures, caption and text-list repaints.
#include "controls/Panel3D.h"

#include "PixelKit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

QColor At(const QImage& image, QPoint p) {
    return image.pixelColor(p);
}

// Starts of the runs of one colour down a column.
std::vector<int> RunStarts(const QImage& image, int x, QColor color) {
    // A run that touches row 0 is counted because the scan starts outside the ink. A column
    // without the colour gives an empty list, so callers check the size before indexing.
    std::vector<int> starts;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = image.pixelColor(x, y) == color;
        if (ink && !inside)
            starts.push_back(y);
        inside = ink;
    }
    return starts;
}

// A borderless panel with blue crisp text on button face.
std::unique_ptr<TPanel3D> TextPanel(QSize size, QStringList lines) {
    // The text style stays at the initial shadow with its grey colour, so a search for blue ink
    // finds the text itself and not its copy. With no bevel the frame inset is 0, so positions in
    // the grabbed image need no frame correction.
    auto panel = std::make_unique<TPanel3D>();
    panel->resize(size);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetColor(clBtnFace);
    panel->SetFontColor(clBlue);
    panel->setFont(CrispFont(20));
    panel->SetText(lines);
    return panel;
}

} // namespace

// Later tests lean on these values without setting them: the auto-size test needs the raised outer
// bevel of width 1, and the outline test needs the shadow style for its second copy.
TEST(Panel3DTest, StartsWithItsInitialValues) {
    TPanel3D panel;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(panel.AlignmentHorz(), TAlignment::taCenter);
    EXPECT_EQ(panel.AlignmentVert(), TAlignmentVert::taMiddleJustify);
    EXPECT_EQ(panel.BevelInner(), TBevelCut::bvNone);
    EXPECT_EQ(panel.BevelOuter(), TBevelCut::bvRaised);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_EQ(panel.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(panel.BorderWidth(), 0);
    EXPECT_TRUE(panel.PictureFullRepaint());
    EXPECT_EQ(panel.PictureAlignmentHorz(), TAlignment::taLeftJustify);
    EXPECT_EQ(panel.PictureAlignmentVert(), TAlignmentVert::taTopJustify);
    EXPECT_EQ(panel.TextOutlineColor(), clWhite);
    EXPECT_EQ(panel.TextOutlineMode(), TPenMode::pmCopy);
    EXPECT_EQ(panel.TextOutlineWidth(), 0);
    EXPECT_EQ(panel.TextShadowColor(), clGray);
    EXPECT_EQ(panel.TextShadowWidth(), 1);
    EXPECT_EQ(panel.TextStyle(), TTextStyle::taShadow);
    EXPECT_EQ(panel.Text().Count(), 0);
}

TEST(Panel3DTest, FrameInsetCountsOnePixelMoreThanChildAlignment) {
    struct Case {
        TBevelCut outer, inner;
        // inset is what FrameInset returns. childAt is where a laid-out child starts, and it is
        // one less whenever there is an outer bevel.
        int bevelWidth, borderWidth, inset, childAt;
    };
    // Each visible bevel adds its width, bvSpace included, and the border width comes on top.
    // Raised and lowered at width 2 with border 10 put the child at 2 + 2 + 10 = 14 and the inset
    // at 15. Without an outer bevel the extra pixel is gone: bvSpace of 5 plus border 10 gives 15
    // for both.
    const Case cases[] = {
        {TBevelCut::bvRaised, TBevelCut::bvNone, 2, 0, 3, 2},
        {TBevelCut::bvNone, TBevelCut::bvNone, 1, 0, 0, 0},
        {TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 10, 15, 14},
        {TBevelCut::bvNone, TBevelCut::bvSpace, 5, 10, 15, 15},
    };
    for (const Case& c : cases) {
        TPanel3D panel;
        panel.resize(100, 80);
        panel.SetBevelOuter(c.outer);
        panel.SetBevelInner(c.inner);
        panel.SetBevelWidth(c.bevelWidth);
        panel.SetBorderWidth(c.borderWidth);
        panel.SetTextAbstand(1);
        auto* layout = new QVBoxLayout(&panel);
        // With the layout's own margins at zero, the child's position comes from the panel's frame
        // alone.
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the child to the layout makes the panel its parent, so the panel deletes both it
        // and the layout.
        auto* child = new QWidget;
        child->setFixedHeight(10);
        layout->addWidget(child);
        // The stretch takes the leftover height, so the child keeps its 10 pixels at the top and
        // fills only the width.
        layout->addStretch();
        // The panel is not shown here, so the layout has to be run by hand before the child's
        // geometry can be read.
        layout->activate();
        SCOPED_TRACE(testing::Message() << "inset " << c.inset);
        EXPECT_EQ(panel.FrameInset(), c.inset);
        // The text distance of 1 set above adds one pixel on each side. The first case has inset
        // 3, so the text starts at 4 and is 100 - 8 = 92 wide and 72 high.
        const int text = c.inset + 1;
        EXPECT_EQ(panel.TextRect(), QRect(text, text, 100 - 2 * text, 80 - 2 * text));
        EXPECT_EQ(child->geometry(), QRect(c.childAt, c.childAt, 100 - 2 * c.childAt, 10));
    }
}

// In a 20 x 10 panel the outer ring's top colour covers x 0 to 18 of row 0 and y 0 to 8 of column
// 0, while column 19 and row 9 take the bottom colour in full. The second ring repeats this one
// pixel further in, and the face begins at (2, 2). Lowered swaps the two colours and keeps the
// corner rule.
TEST(Panel3DTest, BevelRingsGiveTheTopRightAndBottomLeftCornersTheBottomColour) {
    const QColor light = kLight, dark = kDark;
    for (TBevelCut cut : {TBevelCut::bvRaised, TBevelCut::bvLowered}) {
        TPanel3D panel;
        panel.resize(20, 10);
        panel.SetColor(clBtnFace);
        panel.SetBevelOuter(cut);
        panel.SetBevelWidth(2);
        const QImage image = Grab(panel);
        const QColor top = cut == TBevelCut::bvRaised ? light : dark;
        const QColor bottom = cut == TBevelCut::bvRaised ? dark : light;
        const std::pair<QPoint, QColor> expected[] = {
            {{0, 0}, top},     {{18, 0}, top},    {{19, 0}, bottom}, {{0, 8}, top},
            {{0, 9}, bottom},  {{19, 9}, bottom}, {{1, 1}, top},     {{17, 1}, top},
            {{18, 1}, bottom}, {{1, 8}, bottom},  {{18, 8}, bottom}, {{2, 2}, kFace},
            {{17, 7}, kFace},
        };
        for (const auto& [point, colour] : expected)
            EXPECT_EQ(At(image, point), colour)
                << int(cut) << " at " << point.x() << "," << point.y();
    }
}

// The sunken edge is two pixels thick, so the face starts at (2, 2). The plain black border is one
// pixel thick and shows the face at (1, 1) already.
TEST(Panel3DTest, SingleBorderIsBlackOrASunkenEdgeWithCtl3D) {
    struct Case {
        bool ctl3D;
        std::vector<std::pair<QPoint, QColor>> pixels; // in a 30 x 20 panel
    };
    const QColor black(0, 0, 0);
    const Case cases[] = {
        // Outer ring shadow over highlight, inner ring dark shadow over 3D light; the top-right
        // and bottom-left corners of each ring belong to its bottom colour.
        {true,
         {{{0, 0}, kDark},
          {{28, 0}, kDark},
          {{29, 0}, kLight},
          {{0, 18}, kDark},
          {{0, 19}, kLight},
          {{29, 19}, kLight},
          {{1, 1}, kDarkest},
          {{27, 1}, kDarkest},
          {{28, 1}, kLightish},
          {{1, 17}, kDarkest},
          {{1, 18}, kLightish},
          {{28, 18}, kLightish},
          {{2, 2}, kFace},
          {{27, 17}, kFace}}},
        {false,
         {{{0, 0}, black},
          {{29, 0}, black},
          {{0, 19}, black},
          {{29, 19}, black},
          {{1, 1}, kFace},
          {{28, 18}, kFace}}},
    };
    for (const Case& c : cases) {
        TPanel3D panel;
        panel.resize(30, 20);
        panel.SetColor(clBtnFace);
        // The initial raised bevel would draw its own ring inside the border and cover the face
        // pixels checked here.
        panel.SetBevelOuter(TBevelCut::bvNone);
        panel.SetBorderStyle(TBorderStyle::bsSingle);
        panel.SetCtl3D(c.ctl3D);
        const QImage image = Grab(panel);
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(At(image, point), colour)
                << "Ctl3D " << c.ctl3D << " at " << point.x() << "," << point.y();
    }
}

TEST(Panel3DTest, TextStylesDrawTheirCopiesAtTheirOffsets) {
    struct Case {
        TTextStyle style;
        // These are samples on the diagonal: one pixel outside the top-left corner of the ink,
        // then one, two and three pixels outside the bottom-right corner. They work because the
        // block's ink is a solid rectangle with exact corners.
        QColor beforeTopLeft, after1, after2, after3; // around the text's ink
    };
    // With a shadow width of 2 the shadow copy reaches two pixels past the ink, so the third
    // sample is face again. The outer and inner styles put copies one pixel away on both sides
    // whatever the shadow width is, and they differ only in which side is white and which black.
    const Case cases[] = {
        {TTextStyle::taNone, kFace, kFace, kFace, kFace},
        {TTextStyle::taShadow, kFace, kRed, kRed, kFace},
        {TTextStyle::taOuter, Qt::white, Qt::black, kFace, kFace},
        {TTextStyle::taInner, Qt::black, Qt::white, kFace, kFace},
    };
    for (const Case& c : cases) {
        auto panel = TextPanel({80, 41}, {kBlock});
        panel->SetTextStyle(c.style);
        panel->SetTextShadowColor(clRed);
        panel->SetTextShadowWidth(2);
        const QImage image = Grab(*panel);
        const QRect ink = InkOf(image, kBlue);
        SCOPED_TRACE(int(c.style));
        // Without any ink the box is a null rectangle whose corners mean nothing, so the samples
        // below must not be taken.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(At(image, ink.topLeft() - QPoint(1, 1)), c.beforeTopLeft);
        EXPECT_EQ(At(image, ink.bottomRight() + QPoint(1, 1)), c.after1);
        EXPECT_EQ(At(image, ink.bottomRight() + QPoint(2, 2)), c.after2);
        EXPECT_EQ(At(image, ink.bottomRight() + QPoint(3, 3)), c.after3);
    }
}

TEST(Panel3DTest, OutlineStrokesTheShadowCopyAndFillsNothing) {
    auto panel = TextPanel({120, 80}, {kBlock});
    panel->setFont(CrispFont(48));
    panel->SetTextOutline(true);
    panel->SetTextOutlineColor(clRed);
    // In outline mode the shadow width still sets how far the second copy is moved, which gives
    // the spacing of 3 measured below.
    panel->SetTextShadowWidth(3);
    const QImage image = Grab(*panel);
    EXPECT_TRUE(InkOf(image, kBlue).isEmpty());
    const QRect ink = InkOf(image, kRed);
    ASSERT_FALSE(ink.isEmpty());
    // Halfway down the block a row crosses only the vertical strokes, not the horizontal ones at
    // top and bottom. From left to right it meets the first copy's left edge, the second copy's
    // left edge, the first copy's right edge and the second copy's right edge.
    const int y = ink.center().y();
    std::vector<int> columns;
    for (int x = ink.left(); x <= ink.right(); ++x)
        if (image.pixelColor(x, y) == kRed)
            columns.push_back(x);
    // Two outlines of the block three pixels apart, hollow inside.
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[1] - columns[0], 3);
    EXPECT_EQ(columns[3] - columns[2], 3);
    EXPECT_EQ(image.pixelColor((columns[1] + columns[2]) / 2, y), kFace);
}

TEST(Panel3DTest, VerticalAlignmentPlacesTheFirstLine) {
    const int lh = LineHeight(CrispFont(20));
    const int height = 140;
    struct Case {
        TAlignmentVert vert;
        int top; // of the first line inside TextRect
    };
    // With a line height of 23, for example, the four lines take 92 pixels, so the middle case
    // starts at (140 - 92) / 2 = 24. The bottom case counts 25 pixels per line and starts at 140 -
    // 100 = 40, although the lines are still drawn 23 apart.
    const Case cases[] = {
        {TAlignmentVert::taTopJustify, 0},
        {TAlignmentVert::taMiddleJustify, (height - 4 * lh) / 2},
        // Only bottom alignment counts two extra pixels per line.
        {TAlignmentVert::taBottomJustify, height - 4 * (lh + 2)},
    };
    std::optional<int> inkOffset; // from a line's top to its first ink row
    for (const Case& c : cases) {
        // The two empty lines keep the blocks apart, so the column shows two separate runs. They
        // also show that an empty line takes up a full line step: the second block is three steps
        // below the first.
        auto panel = TextPanel({60, height}, {kBlock, "", "", kBlock});
        panel->SetAlignmentVert(c.vert);
        const QImage image = Grab(*panel);
        const auto runs = RunStarts(image, InkOf(image, kBlue).center().x(), kBlue);
        ASSERT_EQ(runs.size(), 2u);
        // The first case must stay the top-aligned one. Its line starts at 0, so the row of its
        // first ink is the offset itself, and the other cases are measured against it.
        if (!inkOffset)
            inkOffset = runs[0];
        EXPECT_EQ(runs[0], c.top + *inkOffset) << int(c.vert);
        EXPECT_EQ(runs[1] - runs[0], 3 * lh) << "the line step is the line height";
    }
}

// The mode switched on last wins and turns the other off. Switching stretch off does not bring
// dock back, so both can be off together.
TEST(Panel3DTest, PictureDockAndStretchExcludeEachOther) {
    TPanel3D panel;
    panel.SetPictureStretch(true);
    panel.SetPictureDock(true);
    EXPECT_TRUE(panel.PictureDock());
    EXPECT_FALSE(panel.PictureStretch());
    panel.SetPictureStretch(true);
    EXPECT_TRUE(panel.PictureStretch());
    EXPECT_FALSE(panel.PictureDock());
    panel.SetPictureStretch(false);
    EXPECT_FALSE(panel.PictureStretch());
    EXPECT_FALSE(panel.PictureDock());
}

TEST(Panel3DTest, PictureRectFollowsTheModesAndAlignments) {
    struct Case {
        const char* name;
        std::function<void(TPanel3D&)> set;
        QRect rect;
    };
    using A = TAlignment;
    using V = TAlignmentVert;
    // The raised bevel of width 2 gives a frame inset of 3. Right alignment would end flush at x =
    // 100 - 3 - 20 = 77 but lands on 76, while the bottom is flush at 80 - 3 - 10 = 67. Centring
    // gives (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35. Stretch fills 100 - 6 by 80 - 6.
    // PictureAll starts right after the bevel at 2, without the extra pixel of the inset.
    const Case cases[] = {
        {"top left", [](TPanel3D&) {}, {3, 3, 20, 10}},
        {"right ends a pixel short, bottom does not",
         [](TPanel3D& p) {
             p.SetPictureAlignmentHorz(A::taRightJustify);
             p.SetPictureAlignmentVert(V::taBottomJustify);
         },
         {76, 67, 20, 10}},
        {"centred alignment",
         [](TPanel3D& p) {
             p.SetPictureAlignmentHorz(A::taCenter);
             p.SetPictureAlignmentVert(V::taMiddleJustify);
         },
         {40, 35, 20, 10}},
        {"PictureCenter ignores the frame and alignment",
         [](TPanel3D& p) {
             p.SetPictureCenter(true);
             p.SetPictureAlignmentHorz(A::taRightJustify);
         },
         {40, 35, 20, 10}},
        {"stretch", [](TPanel3D& p) { p.SetPictureStretch(true); }, {3, 3, 94, 74}},
        {"dock with PictureAll",
         [](TPanel3D& p) {
             p.SetPictureDock(true);
             p.SetPictureAll(true);
         },
         {2, 2, 96, 76}},
    };
    for (const Case& c : cases) {
        TPanel3D panel;
        panel.resize(100, 80);
        panel.SetBevelWidth(2);
        panel.SetPicture(QImage(20, 10, QImage::Format_RGB32));
        c.set(panel);
        EXPECT_EQ(panel.PictureRect(), c.rect) << c.name;
    }
}

TEST(Panel3DTest, PictureAllTilesFromInsideTheOuterBevel) {
    // Red changes with x and green with y, so no two pixels of the picture are alike and a sampled
    // colour tells exactly which tile pixel was drawn.
    QImage picture(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, QColor(40 * x, 50 * y, 100));
    for (TBevelCut outer : {TBevelCut::bvRaised, TBevelCut::bvNone}) {
        TPanel3D panel;
        panel.resize(40, 30);
        panel.SetBevelOuter(outer);
        panel.SetBevelInner(TBevelCut::bvLowered);
        panel.SetBevelWidth(2);
        panel.SetBorderWidth(3);
        panel.SetPicture(picture);
        panel.SetPictureAll(true);
        // Dock is on as well, yet the picture repeats at its own size instead of being scaled to
        // the panel.
        panel.SetPictureDock(true);
        const QImage image = Grab(panel);
        // The tiles start where the outer bevel ends: at 2 with a bevel, at 0 without one. The
        // border width and the inner bevel do not move this origin.
        const int o = outer == TBevelCut::bvNone ? 0 : 2;
        SCOPED_TRACE(o);
        // The border band between the bevels shows the tiles.
        EXPECT_EQ(At(image, {o, o}), picture.pixelColor(0, 0));
        // The samples stay in the three-pixel border band, clear of the inner bevel. The tile is 5
        // x 4, so column 7 wraps to 7 - 5 = 2 and row 9 to 9 - 8 = 1.
        EXPECT_EQ(At(image, {o + 1, o + 2}), picture.pixelColor(1, 2));
        EXPECT_EQ(At(image, {o + 7, o + 1}), picture.pixelColor(2, 1));
        EXPECT_EQ(At(image, {o + 1, o + 9}), picture.pixelColor(1, 1));
        if (o > 0) {
            EXPECT_EQ(At(image, {0, 0}), kLight) << "bevel over the picture";
        }
    }
}

TEST(Panel3DTest, PictureAutoSizeSnapsBackToThePicture) {
    TPanel3D panel;
    panel.show(); // Qt tells a hidden widget of its resizes only when it is shown
    panel.SetPicture(QImage(50, 30, QImage::Format_RGB32));
    // Switching auto-size on resizes at once: the picture's 50 x 30 plus the inset of 2 on each
    // side gives 54 x 34. Later resizes are overruled in the same way.
    panel.SetPictureAutoSize(true);
    EXPECT_EQ(panel.size(), QSize(54, 34)); // FrameInset 2
    panel.resize(200, 100);
    EXPECT_EQ(panel.size(), QSize(54, 34));
    // PictureAll leaves only the bevel width of 1 on each side, and changing it fits the panel
    // again without a further resize.
    panel.SetPictureAll(true);
    EXPECT_EQ(panel.size(), QSize(52, 32)); // BevelWidth only
    // Auto-size is still on here. With a null picture there is no size to fit, so the panel keeps
    // whatever size it is given.
    panel.SetPicture(QImage());
    panel.resize(90, 90);
    EXPECT_EQ(panel.size(), QSize(90, 90)) << "nothing to fit to";
}

TEST(Panel3DTest, TransparentPictureLeavesItsKeyColourOutInEveryFormat) {
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                      QImage::Format_Indexed8};
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixelColor(0, 9, QColor(0, 255, 0)); // the key colour
    // A second pixel of the key colour, away from the corner, shows that matching pixels are left
    // out wherever they lie. Its red neighbour at (4, 5) must stay.
    picture.setPixelColor(5, 5, QColor(0, 255, 0));
    for (QImage::Format format : formats) {
        // An opaque picture, also where the format has an alpha channel.
        const QImage stored = picture.convertToFormat(format);
        for (bool transparent : {true, false}) {
            TPanel3D panel;
            panel.resize(20, 20);
            // Without a frame the picture starts at (0, 0), so picture and panel coordinates are
            // the same.
            panel.SetBevelOuter(TBevelCut::bvNone);
            panel.SetColor(clBlue);
            panel.SetPicture(stored);
            panel.SetPictureTransparent(transparent);
            const QImage image = Grab(panel);
            SCOPED_TRACE(testing::Message()
                         << "format " << int(format) << ", transparent " << transparent);
            EXPECT_EQ(At(image, {5, 5}), transparent ? kBlue : QColor(0, 255, 0));
            EXPECT_EQ(At(image, {0, 9}), transparent ? kBlue : QColor(0, 255, 0));
            EXPECT_EQ(At(image, {4, 5}), QColor(255, 0, 0));
        }
    }
}

TEST(Panel3DTest, DisabledPanelDrawsItsTextInTheFontColour) {
    struct Case {
        const char* name;
        QString caption; // empty: the text lines
    };
    const Case cases[] = {{"lines", {}}, {"caption", kBlock}};
    for (const Case& c : cases) {
        // The font colour comes from the parent, whose palette greys the disabled state.
        QWidget parent;
        QPalette colours = parent.palette();
        // Active and inactive get the same blue, so the enabled grab does not depend on whether
        // the window has the focus.
        colours.setColor(QPalette::Active, QPalette::WindowText, kBlue);
        colours.setColor(QPalette::Inactive, QPalette::WindowText, kBlue);
        colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
        parent.setPalette(colours);
        auto* panel = new TPanel3D(&parent);
        panel->resize(80, 41);
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetColor(clBtnFace);
        panel->setFont(CrispFont(20));
        panel->SetTextStyle(TTextStyle::taNone);
        panel->SetText({kBlock});
        panel->show(); // the text list is taken before a caption is set
        // An empty caption leaves the text lines on show, so the two cases go through both ways of
        // drawing text.
        panel->SetCaption(c.caption);
        const QRect enabled = InkOf(Grab(*panel), kBlue);
        panel->setEnabled(false);
        const QImage image = Grab(*panel);
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(enabled.isEmpty());
        // Comparing the whole ink box also shows that the text neither moves nor changes size when
        // the panel is disabled.
        EXPECT_EQ(InkOf(image, kBlue), enabled);
        EXPECT_TRUE(InkOf(image, QColor(120, 120, 120)).isEmpty());
    }
}

TEST(Panel3DTest, TextListChangesRepaintButReplacingALineDoesNot) {
    struct Case {
        const char* name;
        std::function<void(TTextStrings&)> change;
        bool repaints;
    };
    // Assigning through the index operator changes the string in place, and the panel is not told.
    // Code that replaces a line has to ask for a repaint itself if the new text is to appear at
    // once.
    const Case cases[] = {
        {"Add", [](TTextStrings& t) { t.Add("neu"); }, true},
        {"Insert", [](TTextStrings& t) { t.Insert(0, "neu"); }, true},
        {"Delete", [](TTextStrings& t) { t.Delete(0); }, true},
        {"Clear", [](TTextStrings& t) { t.Clear(); }, true},
        {"replace", [](TTextStrings& t) { t[0] = "neu"; }, false},
    };
    for (const Case& c : cases) {
        TPanel3D panel;
        panel.SetText({"eins", "zwei"});
        int paints = 0;
        QObject::connect(&panel, &TCustomPanel3D::OnPaint, [&] { ++paints; });
        panel.show();
        // Repaints are queued as events, so they have to be processed before the counter says
        // anything. The count is then reset so that the first paint is not taken for one caused by
        // the change.
        QApplication::processEvents();
        ASSERT_GT(paints, 0) << "the shown panel paints";
        paints = 0;
        c.change(panel.Text());
        QApplication::processEvents();
        EXPECT_EQ(paints > 0, c.repaints) << c.name;
    }
}

TEST(Panel3DTest, CaptionBeforeCreationBecomesTheFirstLine) {
    struct Case {
        QString caption;
        QStringList lines, expected;
    };
    // At creation the caption is used only when the list is empty, and it is cleared in either
    // case. An empty caption still adds a line, so the list then holds one empty string rather
    // than nothing. Existing lines win and the caption is lost.
    const Case cases[] = {
        {"Hallo", {}, {"Hallo"}},
        {"", {}, {""}},
        {"Hallo", {"eins", "zwei"}, {"eins", "zwei"}},
    };
    for (const Case& c : cases) {
        TPanel3D panel;
        panel.SetText(c.lines);
        panel.SetCaption(c.caption);
        panel.show();
        EXPECT_EQ(panel.Text().Lines(), c.expected);
        EXPECT_TRUE(panel.Caption().isEmpty());
    }
}

TEST(Panel3DTest, CaptionSetLaterIsDrawnInsteadOfTheLines) {
    auto panel = TextPanel({120, 41}, {kBlock});
    // This grab has to come before the caption is set. It measures one block and puts the panel
    // past the point where a caption would give way to existing lines.
    const QRect line = InkOf(Grab(*panel), kBlue);
    panel->SetCaption(kBlock + kBlock + kBlock);
    const QRect caption = InkOf(Grab(*panel), kBlue);
    // Three blocks side by side should be about three times as wide as one, and two pixels are
    // allowed for rounding. A single block of 12 pixels would need at least 34.
    EXPECT_GE(caption.width(), 3 * line.width() - 2);
    EXPECT_EQ(caption.top(), line.top()) << "one line centred as the middle alignment does";
    // The later caption only hides the lines. The list itself keeps its content.
    EXPECT_EQ(panel->Text().Lines(), QStringList{kBlock});
}

TEST(Panel3DTest, AmpersandUnderlinesTheNextCharacterAndDoubledShowsOne) {
    auto plain = TextPanel({60, 41}, {"x"});
    auto marked = TextPanel({60, 41}, {"&x"});
    const QRect x = InkOf(Grab(*plain), kBlue);
    const QRect underlined = InkOf(Grab(*marked), kBlue);
    // The letter x has no descender, so an underline shows as ink below its last row. The equal
    // top row shows that the marker does not shift the line.
    EXPECT_EQ(underlined.top(), x.top());
    EXPECT_GT(underlined.bottom(), x.bottom());
    const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs;
    EXPECT_EQ(StripMnemonics("a&&b&c"), "a&bc");
    // With the mnemonic flag the doubled ampersand is as wide as a single one measured without
    // flags, where it is an ordinary character. Measuring and drawing have to agree on this or
    // centred text would be off.
    EXPECT_EQ(TextWidth(CrispFont(20), "a&&b", flags), TextWidth(CrispFont(20), "a&b", 0));
}

TEST(Panel3DTest, TabsJumpToEveryEighthAverageCharacterWidth) {
    const QFont font = CrispFont(20);
    const int tab = qRound(8 * QFontMetricsF(font).averageCharWidth());
    const int flags = Qt::TextExpandTabs;
    EXPECT_EQ(TextWidth(font, "\tx", flags), tab + TextWidth(font, "x", flags));
    // The two letters are narrower than the first tab stop, so x lands at the same place as after
    // a leading tab. A tab that simply added a fixed width would put it further right by the width
    // of "ab".
    EXPECT_EQ(TextWidth(font, "ab\tx", flags), tab + TextWidth(font, "x", flags));
}

TEST(TextStringsTest, IndexesOutsideTheListThrow) {
    // The list also works on its own, with a null pointer in place of a panel.
    TTextStrings lines(nullptr);
    lines.Add("eins");
    EXPECT_THROW(lines.Delete(1), std::out_of_range);
    // With one entry, Delete and the index operator accept only 0, while Insert also accepts 1,
    // the position after the last entry, and appends there. The final comparison shows that the
    // rejected calls changed nothing.
    EXPECT_THROW(lines.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW(lines[-1], std::out_of_range);
    lines.Insert(1, "zwei");
    EXPECT_EQ(lines.Lines(), (QStringList{"eins", "zwei"}));
}
