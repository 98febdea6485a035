// The 3D label through its public behaviour: shadow depth, placement, accelerator, borders drawn
// on the parent, auto-size and text lines.
#include "controls/Label3D.h"

#include "PixelKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The surface's colour differs from the border colours and from the button face, so a green pixel
// proves that the label has drawn nothing there.
const QColor kGreen(0, 128, 0);

// A green surface with one label on it; the label's pixels are read from the surface.
struct Board {
    QWidget surface;
    TLabel3D* label;

    explicit Board(QSize labelSize) {
        // The extra 20 pixels leave a margin of 10 on each side of the label, which is placed at
        // (10, 10). The surface owns the label and deletes it.
        surface.resize(labelSize + QSize(20, 20));
        // Without this the surface would not be sure to paint its Window colour, and green could
        // not serve as the untouched background.
        surface.setAutoFillBackground(true);
        QPalette colours = surface.palette();
        colours.setColor(QPalette::Window, kGreen);
        surface.setPalette(colours);
        label = new TLabel3D(&surface);
        label->setGeometry(QRect(QPoint(10, 10), labelSize));
    }
    // The parent is grabbed and the label's part cut out, because what lies behind a transparent
    // label is visible only together with the parent.
    QImage LabelPixels() { return Grab(surface).copy(label->geometry()); }
};

// An opaque label with blue crisp text on button face.
std::unique_ptr<TLabel3D> TextLabel(QSize size, const QString& caption) {
    // The label has no parent, so the pointer returned is its only owner. AutoSize is off at the
    // start, so the size given here survives the later caption and font.
    auto label = std::make_unique<TLabel3D>();
    label->resize(size);
    label->SetColor(clBtnFace);
    label->SetFontColor(clBlue);
    label->setFont(CrispFont(20));
    label->SetCaption(caption);
    return label;
}

} // namespace

TEST(Label3DTest, StartsWithItsInitialValues) {
    TLabel3D label;
    EXPECT_EQ(label.size(), QSize(100, 21));
    EXPECT_EQ(label.Alignment(), TAlignment::taLeftJustify);
    EXPECT_FALSE(label.AutoSize());
    EXPECT_EQ(label.BorderStyle(), TLabelBorderStyle::sbsNone);
    EXPECT_EQ(label.Layout(), TTextLayout::tlTop);
    EXPECT_TRUE(label.ShowAccelChar());
    EXPECT_EQ(label.TextOffsetHorz(), 5);
    EXPECT_EQ(label.TextOffsetVert(), 0);
    EXPECT_EQ(label.TextShadowColor(), clWhite);
    EXPECT_EQ(label.TextShadowWidth(), 1);
    EXPECT_EQ(label.TextStyle(), TTextStyle::taNone);
    EXPECT_FALSE(label.WordWrap());
    EXPECT_FALSE(label.Transparent());
    EXPECT_EQ(label.FocusControl(), nullptr);
}

TEST(Label3DTest, RangesAreKept) {
    TLabel3D label;
    // Each pair holds the value set and the value kept. Values beyond a limit go to that limit and
    // are not ignored: a shadow width of 16 becomes 15, and 0 becomes 1, so a shadow has at least
    // one copy.
    const std::pair<int, int> shadow[] = {{0, 1}, {1, 1}, {15, 15}, {16, 15}};
    for (auto [set, kept] : shadow) {
        label.SetTextShadowWidth(set);
        EXPECT_EQ(label.TextShadowWidth(), kept) << set;
    }
    const std::pair<int, int> offset[] = {{-1, 0}, {0, 0}, {50, 50}, {51, 50}};
    for (auto [set, kept] : offset) {
        label.SetTextOffsetHorz(set);
        label.SetTextOffsetVert(set);
        EXPECT_EQ(label.TextOffsetHorz(), kept) << set;
        EXPECT_EQ(label.TextOffsetVert(), kept) << set;
    }
}

TEST(Label3DTest, ShadowDepthDrawsSolidCopiesAndAutoSizeMakesRoomForIt) {
    auto label = TextLabel({60, 40}, kBlock);
    label->SetTextStyle(TTextStyle::taShadow);
    label->SetTextShadowColor(clRed);
    label->SetTextShadowWidth(3);
    const QImage image = Grab(*label);
    const QRect ink = InkOf(image, kBlue);
    ASSERT_FALSE(ink.isEmpty());
    // With a depth of 3 the shadow consists of copies at 1, 2 and 3 pixels along the diagonal,
    // without gaps. The pixel at 4 must be background again.
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(image.pixelColor(ink.bottomRight() + QPoint(d, d)), kRed) << d;
    EXPECT_EQ(image.pixelColor(ink.bottomRight() + QPoint(4, 4)), kFace);
    // The first copy is moved down as well as right, so the pixel directly to the right of the top
    // corner stays free and the one below that is red.
    EXPECT_EQ(image.pixelColor(ink.topRight() + QPoint(1, 0)), kFace) << "first copy at +1";
    EXPECT_EQ(image.pixelColor(ink.topRight() + QPoint(1, 1)), kRed);
    EXPECT_EQ(InkOf(image, kRed).bottomRight(), ink.bottomRight() + QPoint(3, 3));

    auto flat = TextLabel({60, 40}, kBlock);
    flat->SetAutoSize(true);
    label->SetAutoSize(true);
    // Both labels have the same caption and font, so the difference in size comes from the shadow
    // alone: its depth of 3 is added once to the width and once to the height.
    EXPECT_EQ(label->size() - flat->size(), QSize(3, 3));
}

TEST(Label3DTest, CenterLayoutPutsA20PixelCaptionAt37In94) {
    const QFont font = FontOfHeight(CrispFont(20), 20);
    // The numbers below hold only for a line of 20 pixels: (94 - 20) / 2 = 37, so the caption
    // takes the rows 37 to 56.
    ASSERT_EQ(LineHeight(font), 20);
    auto centred = TextLabel({461, 94}, "Gemino");
    centred->setFont(font);
    centred->SetLayout(TTextLayout::tlCenter);
    // The same caption placed at the top with a margin of 37 and a rectangle 20 high.
    auto placed = TextLabel({461, 95}, "Gemino");
    placed->setFont(font);
    placed->SetTextOffsetVert(37);
    const QImage image = Grab(*centred);
    // The comparison label is one row taller, so its last row is cut off. With the top layout the
    // extra row does not move the caption.
    EXPECT_EQ(image, Grab(*placed).copy(0, 0, 461, 94));
    const QRect ink = InkOf(image, kBlue);
    EXPECT_GE(ink.top(), 37);
    EXPECT_LT(ink.bottom(), 57);
}

TEST(Label3DTest, RightAlignmentEndsAtWidthMinusOffsetForEveryLayout) {
    const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs;
    auto left = TextLabel({100, 30}, kBlock);
    const QRect leftInk = InkOf(Grab(*left), kBlue);
    ASSERT_EQ(leftInk.left(), 5);
    // The ink must be as wide as the text's advance. Only then is the last ink column also the
    // edge of the text rectangle, which the loop below relies on.
    ASSERT_EQ(leftInk.width(), TextWidth(CrispFont(20), kBlock, flags)) << "ink fills the advance";
    for (TTextLayout layout : {TTextLayout::tlTop, TTextLayout::tlCenter, TTextLayout::tlBottom}) {
        auto label = TextLabel({100, 30}, kBlock);
        label->SetAlignment(TAlignment::taRightJustify);
        label->SetLayout(layout);
        // The text ends before column 95, which is 100 less the default offset of 5. right() names
        // the last column inside, hence 94. The vertical layout must not change this.
        EXPECT_EQ(InkOf(Grab(*label), kBlue).right(), 100 - 5 - 1) << int(layout);
    }
}

TEST(Label3DTest, AcceleratorGivesTheFocusWithShowAccelCharAlsoWhenHidden) {
    struct Case {
        bool show, visible, enabled, takes;
    };
    // The focus moves when ShowAccelChar is on and the label is enabled. Visibility plays no part,
    // so a hidden label still serves as a shortcut to its control.
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, false},
                          {true, false, true, true},
                          {false, false, true, false},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        QWidget window;
        window.resize(200, 100);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        second->move(0, 40);
        auto* label = new TLabel3D(&window);
        label->move(100, 0);
        label->SetCaption("&Name");
        label->SetFocusControl(second);
        label->SetShowAccelChar(c.show);
        label->setVisible(c.visible);
        label->setEnabled(c.enabled);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
        first->setFocus();
        ASSERT_TRUE(first->hasFocus());
        SCOPED_TRACE(testing::Message() << "ShowAccelChar " << c.show << ", visible " << c.visible
                                        << ", enabled " << c.enabled);
        // The key goes to the edit that has the focus, not to the label, as it would while someone
        // types there. sendEvent() bypasses Qt's shortcut map, so the label has to notice the key
        // in another way.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::AltModifier, "n");
        QApplication::sendEvent(first, &press);
        EXPECT_EQ(second->hasFocus(), c.takes);
        // The key may have moved the focus to the second edit, so it is put back before the
        // character is offered directly.
        first->setFocus();
        EXPECT_EQ(label->DialogChar('n'), c.takes) << "any case";
        EXPECT_FALSE(label->DialogChar('a'));
    }
}

TEST(Label3DTest, AcceleratorIsTheCharacterAfterTheLastSingleAmpersand) {
    // A doubled ampersand is read as one literal character before single ones are looked for. In
    // "&&&x" the first two form such a pair and the third marks x. An ampersand at the end marks
    // nothing, and a null QChar stands for no accelerator.
    const std::pair<QString, QChar> cases[] = {
        {"&Name", 'N'}, {"A&b&c", 'c'}, {"A&&b", QChar()}, {"&&&x", 'x'}, {"Ende&", QChar()}};
    for (const auto& [caption, accel] : cases)
        EXPECT_EQ(AccelChar(caption), accel) << caption.toStdString();
}

TEST(Label3DTest, FocusControlIsDroppedWhenDestroyed) {
    TLabel3D label;
    auto* edit = new QLineEdit;
    label.SetFocusControl(edit);
    EXPECT_EQ(label.FocusControl(), edit);
    // The edit has no parent, so the test deletes it itself. The label must notice this and return
    // null instead of a dangling pointer.
    delete edit;
    EXPECT_EQ(label.FocusControl(), nullptr);
}

TEST(Label3DTest, BorderStylesDrawTheirEdgesOnATransparentLabel) {
    struct Case {
        TLabelBorderStyle style;
        std::vector<std::pair<QPoint, QColor>> pixels; // of a 50 x 20 label on green
    };
    const QColor black(0, 0, 0);
    const Case cases[] = {
        {TLabelBorderStyle::sbsSingle,
         {{{0, 0}, black},
          {{49, 0}, black},
          {{0, 19}, black},
          {{49, 19}, black},
          {{1, 1}, kGreen}}},
        // The top-right corner pixel stays untouched.
        {TLabelBorderStyle::sbsLowered,
         {{{0, 0}, kDark},
          {{48, 0}, kDark},
          {{49, 0}, kGreen},
          {{49, 1}, kLight},
          {{0, 19}, kLight},
          {{49, 19}, kLight},
          {{1, 1}, kGreen}}},
        {TLabelBorderStyle::sbsRaised,
         {{{0, 0}, kLight},
          {{48, 0}, kLight},
          {{49, 0}, kGreen},
          {{49, 1}, kDark},
          {{0, 19}, kDark},
          {{49, 19}, kDark},
          {{1, 1}, kGreen}}},
        // Both frame lines show, also on a transparent label.
        {TLabelBorderStyle::sbsFrame,
         {{{0, 0}, kLight},
          {{48, 18}, kLight},
          {{1, 1}, kDark},
          {{49, 19}, kDark},
          {{49, 0}, kGreen},
          {{2, 2}, kGreen}}},
        {TLabelBorderStyle::sbsInFrame,
         {{{0, 0}, kDark},
          {{48, 18}, kDark},
          {{1, 1}, kLight},
          {{49, 19}, kLight},
          {{49, 0}, kGreen},
          {{2, 2}, kGreen}}},
        // A two-pixel sunken edge: shadow over highlight outside, dark shadow over 3D light
        // inside; each polyline leaves its last point out.
        {TLabelBorderStyle::sbsBorder,
         {{{0, 0}, kDark},
          {{48, 0}, kDark},
          {{49, 0}, kGreen},
          {{49, 1}, kLight},
          {{0, 19}, kLight},
          {{49, 19}, kLight},
          {{1, 1}, kDarkest},
          {{47, 1}, kDarkest},
          {{48, 1}, kGreen},
          {{48, 2}, kLightish},
          {{1, 18}, kLightish},
          {{48, 18}, kLightish},
          {{1, 17}, kDarkest},
          {{2, 2}, kGreen}}},
    };
    // In sbsFrame the light frame runs from (0, 0) to (48, 18) and the dark one from (1, 1) to
    // (49, 19). The corner (49, 0) belongs to neither and stays green. The other two-colour styles
    // leave it free as well, while sbsSingle closes it.
    for (const Case& c : cases) {
        Board board({50, 20});
        board.label->SetTransparent(true);
        board.label->SetBorderStyle(c.style);
        const QImage image = board.LabelPixels();
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(image.pixelColor(point), colour)
                << "style " << int(c.style) << " at " << point.x() << "," << point.y();
        // The middle must stay green for each style, so a border never fills the inside of a
        // transparent label.
        EXPECT_EQ(image.pixelColor(25, 10), kGreen) << int(c.style);
    }
}

TEST(Label3DTest, OpaqueLabelFillsWithItsColourAndSingleBorderIsClosed) {
    Board board({50, 20});
    board.label->SetColor(clBtnFace);
    board.label->SetBorderStyle(TLabelBorderStyle::sbsSingle);
    const QImage image = board.LabelPixels();
    for (QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 19), QPoint(49, 19)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 10), kFace);
}

TEST(Label3DTest, EmptyCaptionWithAutoSizeKeepsAStableSize) {
    auto label = TextLabel({100, 21}, "");
    label->SetAutoSize(true);
    const QSize size = label->size();
    // An empty caption still gets the height of one text line, so the label does not collapse to
    // nothing.
    EXPECT_EQ(size.height(), LineHeight(CrispFont(20)));
    // Fitting again must not change a size that already fits, or the label would shrink or grow a
    // little with each call.
    for (int i = 0; i < 3; ++i)
        label->FitToCaption();
    label->SetCaption("");
    EXPECT_EQ(label->size(), size);
}

TEST(Label3DTest, AutoSizeKeepsTheRightEdgeOfARightAlignedLabel) {
    QWidget surface;
    auto* label = new TLabel3D(&surface);
    label->setGeometry(50, 5, 100, 21);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption("Versuche:");
    label->SetAutoSize(true);
    // The label starts at 50 with a width of 100, so its last column is 149. When the caption
    // needs less room, the left edge moves right: a width of 80 would put it at 70.
    EXPECT_EQ(label->geometry().right(), 149);
    EXPECT_LT(label->width(), 100);
}

TEST(Label3DTest, DisabledCaptionIsEngravedWhateverTheStyle) {
    for (TTextStyle style : {TTextStyle::taNone, TTextStyle::taShadow, TTextStyle::taOuter}) {
        auto label = TextLabel({60, 30}, kBlock);
        label->SetTextStyle(style);
        label->SetTextShadowColor(clRed);
        label->setEnabled(false);
        const QImage image = Grab(*label);
        const QRect ink = InkOf(image, kDark);
        SCOPED_TRACE(int(style));
        // The check for an engraved copy means something only if dark ink was found, since two
        // empty rectangles would prove nothing.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(InkOf(image, kBlue).isEmpty());
        EXPECT_TRUE(InkOf(image, kRed).isEmpty());
        // The light copy lies exactly one pixel to the right of and below the dark one. Neither
        // the font colour nor the red shadow colour may appear, so the disabled look replaces
        // both.
        EXPECT_EQ(InkOf(image, kLight), ink.translated(1, 1));
    }
}

TEST(Label3DTest, TextLinesAreDrawnWhenTheCaptionIsEmptyAndTheirChangesRepaint) {
    auto label = TextLabel({60, 30}, "");
    label->Text().Add(kBlock);
    EXPECT_FALSE(InkOf(Grab(*label), kBlue).isEmpty());

    int paints = 0;
    QObject::connect(label.get(), &TCustomLabel3D::OnPaint, [&] { ++paints; });
    label->show();
    QApplication::processEvents();
    // At least one paint must have been counted, otherwise the zeros expected below would also
    // come from a label that never paints.
    ASSERT_GT(paints, 0);
    // Replacing a line through the index and setting Transparent to the value it already has must
    // cause no paint. Adding a line, further below, must cause one.
    const std::pair<const char*, std::function<void()>> quiet[] = {
        {"replace", [&] { label->Text()[0] = "x"; }},
        {"same Transparent", [&] { label->SetTransparent(false); }},
    };
    for (const auto& [name, change] : quiet) {
        paints = 0;
        change();
        // A requested repaint waits in the event queue, so the counter can be judged only after
        // the events have been processed.
        QApplication::processEvents();
        EXPECT_EQ(paints, 0) << name;
    }
    paints = 0;
    label->Text().Add("zwei");
    QApplication::processEvents();
    EXPECT_GT(paints, 0);
}

TEST(Label3DTest, DisabledLabelDrawsItsTextLinesInTheFontColour) {
    // The font colour comes from the parent, whose palette greys the disabled state.
    QWidget parent;
    QPalette colours = parent.palette();
    // Active and Inactive both get blue, so the result does not depend on whether the window is
    // active. The disabled grey is a colour of its own, so the test can tell if the label took it
    // from the palette.
    colours.setColor(QPalette::Active, QPalette::WindowText, kBlue);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, kBlue);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    parent.setPalette(colours);
    auto* label = new TLabel3D(&parent);
    label->resize(60, 30);
    label->SetColor(clBtnFace);
    label->setFont(CrispFont(20));
    label->SetText({kBlock});
    const QRect enabled = InkOf(Grab(*label), kBlue);
    label->setEnabled(false);
    const QImage image = Grab(*label);
    ASSERT_FALSE(enabled.isEmpty());
    // The rectangle must match the enabled one exactly: same colour, same place, and no second
    // copy beside it. Text lines differ in this from a caption, which is engraved when disabled.
    EXPECT_EQ(InkOf(image, kBlue), enabled);
    EXPECT_TRUE(InkOf(image, QColor(120, 120, 120)).isEmpty());
    EXPECT_TRUE(InkOf(image, kDark).isEmpty()) << "no engraved look for lines";
}
