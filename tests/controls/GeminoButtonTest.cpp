// The bitmap button through its public behaviour: properties, synthetic pointer and key events,
// and the pixels of grab().
#include "controls/GeminoButton.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// QTest's own way into the shortcut map, exported by QtGui; Qt Test itself is not linked here.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

// The four colours carry no alpha byte, so they compare only with values that Rgb() has masked.
// 0xC8 is 200, the blue part that Make() passes to SetColor(), so the plain surface of a test
// button must read back as exactly this value.
constexpr QRgb kBlue = 0x0000C8; // the button's Color in these tests
constexpr QRgb kGreen = 0x00C800;
constexpr QRgb kRed = 0xC80000;
constexpr QRgb kYellow = 0xFFFF00;

// A button whose pointer stands where the test puts it (button coordinates).
class TestButton : public TGeminoButton {
public:
    using TGeminoButton::TGeminoButton;
    // The start position lies outside the button, so a new button is not hovered until a test
    // moves the pointer or sends an event with a position.
    QPoint pointer{-50, -50};

protected:
    // The position is mapped at the moment of the call, so it stays right when a test moves or
    // resizes the button after setting the pointer.
    QPoint PointerPos() const override { return mapToGlobal(pointer); }
};

// The alpha byte of rgb is ignored because QColor::fromRgb() makes an opaque colour. One pixel is
// enough for most tests, since the button stretches its bitmaps over its whole surface.
QImage Solid(QRgb rgb, QSize size = {1, 1}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    return image;
}

// grab() renders the widget on request, so no paint event has to be waited for. The conversion
// gives all faces one pixel format, whatever the format of the platform's pixmaps.
QImage Face(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// pixel() returns an RGB32 pixel with alpha 255, so a blue one arrives as 0xFF0000C8; the mask
// leaves 0x0000C8, which equals kBlue.
QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// The one colour of a uniform image, or 1 (not a colour here) when it has several.
QRgb UniformColour(const QImage& image) {
    // The top-left pixel is the reference for all others, so the image must have at least one
    // pixel.
    const QRgb first = Rgb(image, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Rgb(image, x, y) != first)
                return 1;
    return first;
}

// Without antialiasing a glyph pixel has the full font colour or none of it, which lets the
// caption tests compare with == instead of a tolerance. The size is set in pixels so that it does
// not depend on the screen's resolution.
QFont CrispFont(int pixelSize) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

class GeminoButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override cursor belongs to the whole application, so one left behind by an earlier
        // test would falsify the cursor checks of the hover test. A failed ASSERT in SetUp() keeps
        // the test body from running.
        ASSERT_EQ(QApplication::overrideCursor(), nullptr);
        form.resize(400, 300);
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
        // Widgets report the focus only in the active window, and the key and focus tests rely on
        // that. The activation arrives as an event, which is why the events are processed first.
        ASSERT_TRUE(form.isActiveWindow());
    }

    // A button with the looks of these tests: Color blue, hover green, pressed red, no caption.
    TestButton* Make(QRect geometry = {10, 10, 80, 30}) {
        // The form owns the button and deletes it, so tests hold plain pointers and need no
        // cleanup.
        auto* button = new TestButton(&form);
        button->setGeometry(geometry);
        button->SetColor(RGBColor(0, 0, 200));
        button->SetButtMarkiert(Solid(kGreen));
        button->SetButtGedrueckt(Solid(kRed));
        // The caption is hidden so that a face consists of a single colour and UniformColour() can
        // judge it. Caption tests switch it on again themselves.
        button->SetTextShow(false);
        button->show();
        QObject::connect(button, &TCustomGeminoButton::clicked, [this] { ++clicks; });
        QObject::connect(button, &TCustomGeminoButton::mousePressed,
                         [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++presses; });
        QObject::connect(button, &TCustomGeminoButton::mouseReleased,
                         [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++releases; });
        QObject::connect(button, &TCustomGeminoButton::mouseMoved,
                         [this](Qt::KeyboardModifiers, int x, int y) {
                             // The reported coordinates are kept, not just counted, because the
                             // hover test checks which position a poll tick reports.
                             moves.push_back({x, y});
                         });
        return button;
    }

    // All switches lie at the same place on the form. That does no harm here, since Mouse() sends
    // its events straight to the given button and no widget is looked up by position.
    TestButton* MakeSwitch(int group) {
        TestButton* button = Make();
        button->SetButtTyp(TButtTyp::Schalter);
        button->SetGroupIndex(group);
        return button;
    }

    static void Mouse(TestButton* button, QEvent::Type type, QPoint at, Qt::MouseButton which,
                      Qt::MouseButtons held) {
        // The pointer has to be placed before the event is sent, because the button may ask
        // PointerPos() while it handles the event and would otherwise judge by the previous
        // position.
        button->pointer = at;
        QMouseEvent event(type, QPointF(at), QPointF(button->mapToGlobal(at)), which, held,
                          Qt::NoModifier);
        // sendEvent() returns after the button has handled the event, so a test can check the
        // state on the next line. It also delivers positions outside the button, as happens in a
        // drag.
        QCoreApplication::sendEvent(button, &event);
    }
    static void MoveTo(TestButton* b, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        Mouse(b, QEvent::MouseMove, at, Qt::NoButton, held);
    }
    static void Press(TestButton* b, QPoint at, Qt::MouseButton which = Qt::LeftButton) {
        // The pressed button is passed twice because Qt counts it among the held buttons during
        // its own press. At the release it is no longer held, so Release() passes NoButton.
        Mouse(b, QEvent::MouseButtonPress, at, which, which);
    }
    static void Release(TestButton* b, QPoint at, Qt::MouseButton which = Qt::LeftButton) {
        Mouse(b, QEvent::MouseButtonRelease, at, which, Qt::NoButton);
    }
    // The default point is the centre of the 80 x 30 button from Make(). The move comes first so
    // that the press meets a button that is already hovered.
    static void ClickAt(TestButton* b, QPoint at = {40, 15}) {
        MoveTo(b, at);
        Press(b, at);
        Release(b, at);
    }

    // A key typed into the window as the window system delivers it: shortcuts first, then the
    // focus widget, from where an unused key travels up to the window.
    void Type(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        // Without a focus widget the key goes to the form, so the target is never null.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        // A true result means that a shortcut has used the key. Sending the key press as well
        // would offer the same key twice, and one keystroke could then count as two clicks.
        if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1))
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
    }

    // Declared before the form, so they outlive its buttons.
    int clicks = 0, presses = 0, releases = 0;
    std::vector<QPoint> moves;
    QWidget form;
};

// --- Properties and switches -------------------------------------------------------------------

TEST_F(GeminoButtonTest, StartsWithTheFormDefaults) {
    // This button is built directly, since Make() already changes geometry, colour, bitmaps and
    // caption display. It lives on the stack and is destroyed before the form, which it leaves in
    // its destructor, so the form does not delete it again.
    TGeminoButton button(&form);
    EXPECT_EQ(button.size(), QSize(101, 25));
    EXPECT_EQ(button.ButtTyp(), TButtTyp::Button);
    EXPECT_EQ(button.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(button.TextLayout(), TTextLayout::tlCenter);
    EXPECT_EQ(button.TextStyle(), TTextStyle::taNone);
    EXPECT_EQ(button.TextShadowColor(), clWhite);
    EXPECT_EQ(button.TextGedruecktColor(), clBlack);
    EXPECT_EQ(button.TextOffsetHorz(), 0);
    EXPECT_TRUE(button.TabStop());
    EXPECT_TRUE(button.TextShow());
    EXPECT_TRUE(button.ParentColor());
    EXPECT_FALSE(button.Down() || button.AllowAllUp() || button.ButtTransparent());
    EXPECT_TRUE(button.ButtNormal().isNull() && button.ButtMaske().isNull());
    EXPECT_EQ(button.GroupIndex(), 0);
}

TEST_F(GeminoButtonTest, PushButtonNeverGoesDown) {
    TestButton* button = Make();
    // On the button type Button the call leaves Down() false, while the same call holds a Schalter
    // down. The click afterwards shows that the pointer cannot get it down either, although
    // clicked() is emitted as usual.
    button->SetDown(true);
    EXPECT_FALSE(button->Down());
    ClickAt(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Down());
}

class GeminoButtonRadioTest : public GeminoButtonTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(GeminoButtonRadioTest, OneSwitchOfTheGroupIsDown) {
    const bool allowAllUp = GetParam();
    TestButton* a = MakeSwitch(1);
    TestButton* b = MakeSwitch(1);
    TestButton* c = MakeSwitch(1);
    // The value is set on one switch and read on another, which proves that the whole group shares
    // it.
    a->SetAllowAllUp(allowAllUp);
    EXPECT_EQ(c->AllowAllUp(), allowAllUp);

    ClickAt(a);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down() || c->Down());
    ClickAt(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down() || c->Down());
    // This second click on the switch that is down separates the two parameter values: with
    // AllowAllUp it comes up and the whole group is up, without it the switch stays down.
    // clicked() is emitted in both cases, hence three clicks in all.
    ClickAt(b);
    EXPECT_EQ(b->Down(), !allowAllUp);
    EXPECT_FALSE(a->Down() || c->Down());
    EXPECT_EQ(clicks, 3);

    // Setting Down from code releases the others just as a click does. With allowAllUp false, b is
    // still down at this point, so the call really has something to release.
    c->SetDown(true);
    EXPECT_FALSE(a->Down() || b->Down());
}

INSTANTIATE_TEST_SUITE_P(AllowAllUp, GeminoButtonRadioTest, ::testing::Bool());

// Group 0 means no group: the click on b leaves a down, and the second click on a brings it up
// although AllowAllUp was never set.
TEST_F(GeminoButtonTest, SwitchesOfGroupZeroToggleAlone) {
    TestButton* a = MakeSwitch(0);
    TestButton* b = MakeSwitch(0);
    ClickAt(a);
    ClickAt(b);
    EXPECT_TRUE(a->Down() && b->Down());
    ClickAt(a);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
}

TEST_F(GeminoButtonTest, AllowAllUpIsSharedWithinTheGroup) {
    TestButton* x = Make();
    TestButton* y = Make();
    TestButton* z = Make();
    // x leaves group 0 before it gets AllowAllUp, so y and z, which are still in group 0, keep
    // false.
    x->SetGroupIndex(5);
    x->SetAllowAllUp(true);
    EXPECT_FALSE(y->AllowAllUp() || z->AllowAllUp());
    y->SetGroupIndex(5); // takes it over from x, the first of group 5
    EXPECT_TRUE(y->AllowAllUp());
    z->SetAllowAllUp(true); // group 0 now holds z alone
    z->SetGroupIndex(7);    // z is the first of group 7 itself: nothing changes
    EXPECT_TRUE(z->AllowAllUp());
    // The change made on y reaches x because both are in group 5. z is in group 7 and keeps its
    // true.
    y->SetAllowAllUp(false);
    EXPECT_FALSE(x->AllowAllUp());
    EXPECT_TRUE(z->AllowAllUp());
}

TEST_F(GeminoButtonTest, AutoSizeTakesButtNormalsSizeOnTheFreeEdges) {
    using TAlign = TCustomGeminoButton::TAlign;
    // An aligned edge follows the size it is given, and only the free edges take the bitmap's
    // size. With alTop the width is aligned: 80 x 30 becomes 80 x 20, and a resize to 100 x 40
    // ends as 100 x 20. With alNone both edges snap back to 50 x 20, with alClient neither does.
    const struct {
        TAlign align;
        QSize switchedOn; // from 80 x 30 with a 50 x 20 ButtNormal
        QSize resized;    // then asked for 100 x 40
    } cases[] = {
        {TAlign::alNone, {50, 20}, {50, 20}},
        {TAlign::alTop, {80, 20}, {100, 20}},
        {TAlign::alLeft, {50, 30}, {50, 40}},
        {TAlign::alClient, {80, 30}, {100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TGeminoButton button(&form);
        button.setGeometry(0, 0, 80, 30);
        button.show();
        button.SetAlign(c.align);
        button.SetButtNormal(Solid(kYellow, {50, 20}));
        // AutoSize is switched on last, when alignment and bitmap are in place, so the first check
        // sees the size that the switch itself produces. The resize below then shows that the rule
        // holds for later size changes too.
        button.SetAutoSize(true);
        EXPECT_EQ(button.size(), c.switchedOn);
        button.resize(100, 40);
        EXPECT_EQ(button.size(), c.resized);
    }
}

TEST_F(GeminoButtonTest, ClickRunsOnClickOrTheActionNeverBoth) {
    struct Case {
        const char* name;
        bool onClick;            // a handler of its own connected to clicked()
        bool action;             // a linked action
        bool onClickIsTheAction; // clicked() connected to the action's trigger
        int onClickRuns, actionRuns;
    };
    // The last case is the delicate one: clicked() is connected to the trigger of the action that
    // is also linked. Running both ways would trigger it twice, so the button has to recognise
    // that they are the same and run it once.
    const Case cases[] = {
        {"OnClickAlone", true, false, false, 1, 0},
        {"ActionAlone", false, true, false, 0, 1},
        {"BothRunOnlyOnClick", true, true, false, 1, 0},
        {"OnClickThatIsTheActionRunsItOnce", false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        // Make() is avoided on purpose, because it connects the fixture's counter to clicked().
        // The button would then have a handler of its own in all four cases, and the case with the
        // action alone could not be tested.
        auto* button = new TestButton(&form);
        button->setGeometry(10, 10, 80, 30);
        button->show();
        QAction action;
        int onClickRuns = 0, actionRuns = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++actionRuns; });
        if (c.onClick)
            QObject::connect(button, &TCustomGeminoButton::clicked, [&] { ++onClickRuns; });
        if (c.onClickIsTheAction)
            QObject::connect(button, &TCustomGeminoButton::clicked, &action, &QAction::trigger);
        if (c.action)
            button->SetAction(&action);
        ClickAt(button);
        EXPECT_EQ(onClickRuns, c.onClickRuns) << c.name;
        EXPECT_EQ(actionRuns, c.actionRuns) << c.name;
        // The button goes before the action and the counters leave their scope, so it never
        // outlives what its connections refer to. It also keeps the next round from finding an old
        // button on the form.
        delete button;
    }
}

// --- Pointer -----------------------------------------------------------------------------------

TEST_F(GeminoButtonTest, LeftColumnAndTopRowAreOutside) {
    TestButton* button = Make();
    // The reacting area of the 80 x 30 button runs from 1 to 79 across and from 1 to 29 down. The
    // points test both sides of each limit: x = 0 and x = 80 are outside, x = 1 and x = 79 inside.
    // The last point shows that hovering resumes after the pointer was outside.
    const struct {
        QPoint at;
        bool hover;
    } cases[] = {{{0, 10}, false},  {{10, 0}, false},  {{1, 1}, true},  {{79, 29}, true},
                 {{80, 10}, false}, {{10, 30}, false}, {{40, 15}, true}};
    for (const auto& c : cases) {
        MoveTo(button, c.at);
        EXPECT_EQ(button->Hover(), c.hover) << c.at.x() << "," << c.at.y();
        // Hover and Inside agree here because no mouse button is held. During a drag they can
        // differ, since Hover then stays true outside the button.
        EXPECT_EQ(button->Inside(), c.hover);
    }
}

TEST_F(GeminoButtonTest, MaskIsStretchedToTheButtonAtEveryResize) {
    TestButton* button = Make();
    // The 4 x 2 mask is stretched to 80 x 30, so each of its pixels covers 20 x 15. The black one
    // lands at the top left and is read at (0, 0), and (79, 29) falls into the white bottom-right
    // one.
    QImage mask = Solid(0xFFFFFF, {4, 2});
    mask.setPixel(0, 0, 0xFF000000);
    button->SetButtMaske(mask);
    EXPECT_EQ(button->ButtMaske().size(), QSize(80, 30));
    EXPECT_EQ(Rgb(button->ButtMaske(), 0, 0), 0u);
    EXPECT_EQ(Rgb(button->ButtMaske(), 79, 29), 0xFFFFFFu);
    button->resize(40, 20);
    EXPECT_EQ(button->ButtMaske().size(), QSize(40, 20));
}

TEST_F(GeminoButtonTest, PressOnAWhiteMaskPixelIsNotTaken) {
    TestButton* button = Make();
    // Stretched to 80 columns, the black pixel covers x 0 to 39 and the white one 40 to 79. So x =
    // 60 is a dead spot although it is well inside the button, and x = 20 reacts.
    QImage mask = Solid(0xFFFFFF, {2, 1});
    mask.setPixel(0, 0, 0xFF000000); // the left half reacts
    button->SetButtMaske(mask);

    MoveTo(button, {60, 15});
    EXPECT_FALSE(button->Hover());
    Press(button, {60, 15});
    EXPECT_FALSE(button->Pressed());
    // A refused press leaves a note to swallow the release that belongs to it. Without the note
    // the release would be reported for a press nobody was told about. The release clears it, so
    // the next full click counts normally.
    EXPECT_TRUE(button->SwallowUp());
    EXPECT_EQ(Rgb(Face(button), 20, 15), kBlue);
    Release(button, {60, 15});
    // None of the counters can be negative, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(presses + releases + clicks, 0);
    EXPECT_FALSE(button->SwallowUp());

    ClickAt(button, {20, 15});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GeminoButtonTest, PressWithoutAPrecedingMoveIsJudgedWhereItHappens) {
    TestButton* button = Make();
    // Inside: the owed move makes it hover, so the press is taken and the release clicks.
    Press(button, {40, 15});
    Release(button, {40, 15});
    EXPECT_EQ(clicks, 1);
    // On the left column, which counts as outside: not taken, no click.
    MoveTo(button, {-5, 15});
    // The move to x = -5 has ended the hover left over from the click above, so this press is
    // judged by its own position alone.
    Press(button, {0, 15});
    Release(button, {0, 15});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GeminoButtonTest, DraggingOffKeepsThePressedLookAndReleasingOutsideDoesNotClick) {
    TestButton* button = Make();
    MoveTo(button, {40, 15});
    Press(button, {40, 15});
    EXPECT_EQ(UniformColour(Face(button)), kRed);
    // With the left button held, leaving the area does not end the hover, so the red face stays.
    // Without a held button the same move would end it.
    MoveTo(button, {200, 100}, Qt::LeftButton);
    EXPECT_TRUE(button->Hover());
    EXPECT_EQ(UniformColour(Face(button)), kRed);
    Release(button, {200, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Pressed());
    // The release outside clears Pressed but not Hover. The step is called directly so that the
    // test need not wait for the timer, and only then does the face return to blue.
    button->PollStep(); // the poll notices that the pointer is elsewhere
    EXPECT_FALSE(button->Hover());
    EXPECT_EQ(UniformColour(Face(button)), kBlue);

    // Back inside before the release, the press clicks.
    MoveTo(button, {40, 15});
    Press(button, {40, 15});
    MoveTo(button, {200, 100}, Qt::LeftButton);
    // Only the place of the release counts, not the way there: the pointer was outside in between
    // and comes back to a different point than the one pressed, and the click still happens.
    MoveTo(button, {30, 10}, Qt::LeftButton);
    Release(button, {30, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(GeminoButtonTest, RightPressDoesNotClickAndOpensThePopupMenuAtThePointer) {
    TestButton* button = Make();
    QMenu menu;
    menu.addAction("Neues Spiel");
    button->SetPopupMenu(&menu);
    MoveTo(button, {40, 15});
    Press(button, {40, 15}, Qt::RightButton);
    EXPECT_FALSE(button->Pressed());
    EXPECT_TRUE(button->SwallowUp());
    // The menu belongs to the release and not to the press. The release event itself is swallowed,
    // which is why neither the release counter nor the click counter moves.
    EXPECT_FALSE(menu.isVisible());
    Release(button, {40, 15}, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(button->SwallowUp());
    EXPECT_TRUE(menu.isVisible());
    // The menu's corner sits exactly on the pointer. This holds only while the menu fits on the
    // screen from that point, because Qt shifts a popup that would stick out.
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(40, 15)));
    menu.hide();
}

TEST_F(GeminoButtonTest, HoverPollRunsWhileThePointerIsOverTheButton) {
    TestButton* button = Make();
    button->setCursor(Qt::PointingHandCursor);
    EXPECT_EQ(button->Cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(button->PollActive());

    MoveTo(button, {40, 15});
    EXPECT_TRUE(button->PollActive());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // cursor() shows the chosen shape only during the hover and is an arrow again after it, as the
    // last line checks. Cursor() gives the chosen shape even before the pointer arrives, so that
    // is the one to read for the setting.
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    button->PollStep();
    // (0, 0) is in the row and column that count as outside, yet the hover survives the tick. The
    // button therefore judges by PointerPos() and not by the reported coordinates.
    EXPECT_EQ(moves.back(), QPoint(0, 0)); // each tick is a pointer move at (0, 0)
    EXPECT_TRUE(button->Hover());

    // Only the position changes here and no event is sent, so the button cannot know yet that the
    // pointer has gone. The next step finds out, ends the hover, stops the poll and takes the
    // override cursor back.
    button->pointer = {300, 200}; // left without a pointer message reaching the button
    button->PollStep();
    EXPECT_FALSE(button->Hover());
    EXPECT_FALSE(button->PollActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

// --- Keyboard ----------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    bool focusOnButton;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int clicks;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class GeminoButtonKeyTest : public GeminoButtonTest,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GeminoButtonKeyTest, KeyClicksAsTheCaptionAndFocusAllow) {
    const KeyCase& c = GetParam();
    TestButton* button = Make();
    button->SetCaption("&Menü");
    QWidget other(&form);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    (c.focusOnButton ? static_cast<QWidget*>(button) : &other)->setFocus();
    // If the focus did not go where the case wants it, the result would say nothing about the key,
    // so the test stops here.
    ASSERT_EQ(button->HasFocus(), c.focusOnButton);

    Type(c.key, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(clicks, c.clicks);
    // The mark for a keyboard click must be gone after the key. If it stayed set, a later Click()
    // would skip the pointer test and count with the pointer elsewhere.
    EXPECT_FALSE(button->KeyClick());
    // A click by key also brings the focus to the button. This matters for AltMElsewhere, where
    // another widget had it before.
    if (c.clicks == 1) {
        EXPECT_TRUE(button->HasFocus());
    }
}

// The accelerator needs no modifier when the button has the focus, and with Alt it works from
// elsewhere too. Space and Return need the focus. The keypad's Enter counts although it carries a
// modifier, while Shift with Return does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, GeminoButtonKeyTest,
    ::testing::Values(
        KeyCase{"MFocused", true, Qt::Key_M, Qt::NoModifier, "m", 1},
        KeyCase{"ShiftMFocused", true, Qt::Key_M, Qt::ShiftModifier, "M", 1},
        KeyCase{"AltMElsewhere", false, Qt::Key_M, Qt::AltModifier, "m", 1},
        KeyCase{"XFocused", true, Qt::Key_X, Qt::NoModifier, "x", 0},
        KeyCase{"SpaceFocused", true, Qt::Key_Space, Qt::NoModifier, " ", 1},
        KeyCase{"SpaceElsewhere", false, Qt::Key_Space, Qt::NoModifier, " ", 0},
        KeyCase{"ReturnFocused", true, Qt::Key_Return, Qt::NoModifier, "\r", 1},
        KeyCase{"KeypadEnterFocused", true, Qt::Key_Enter, Qt::KeypadModifier, "\r", 1},
        KeyCase{"ShiftReturnFocused", true, Qt::Key_Return, Qt::ShiftModifier, "\r", 0},
        KeyCase{"ReturnElsewhere", false, Qt::Key_Return, Qt::NoModifier, "\r", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(GeminoButtonTest, OfferedCharactersClickOnlyForTheAcceleratorOrSpaceWithFocus) {
    TestButton* button = Make();
    button->SetCaption("&Menü");
    EXPECT_FALSE(button->DialogChar(u' '));
    EXPECT_FALSE(button->DialogKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(button->DialogChar(u'e'));
    EXPECT_TRUE(
        button->DialogChar(u'M')); // the pointer is elsewhere: a keyboard click still counts
    EXPECT_EQ(clicks, 1);
    // The pointer still stands at (-50, -50), so this click is refused and the count stays at 1.
    button->Click(); // as a mouse release would: the pointer test applies again
    EXPECT_EQ(clicks, 1);
    // The double ampersand is a literal character and marks nothing. Of the two marked letters the
    // last one wins, so E is the accelerator and M no longer reacts.
    button->SetCaption("&Menü && &Ende");
    EXPECT_FALSE(button->DialogChar(u'm'));
    EXPECT_TRUE(button->DialogChar(u'e'));
    button->setEnabled(false);
    EXPECT_FALSE(button->DialogChar(u'e'));
}

// --- Faces -------------------------------------------------------------------------------------

struct LookCase {
    const char* name;
    std::function<void(TestButton*)> setup;
    QRgb colour;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class GeminoButtonLookTest : public GeminoButtonTest,
                             public ::testing::WithParamInterface<LookCase> {};

TEST_P(GeminoButtonLookTest, StateSelectsTheStretchedBitmap) {
    TestButton* button = Make();
    GetParam().setup(button);
    EXPECT_EQ(UniformColour(Face(button)), GetParam().colour);
}

// The centre of the 80 x 30 button that Make() creates, clear of the outer column and row that do
// not react.
const QPoint kInside{40, 15};

INSTANTIATE_TEST_SUITE_P(
    Looks, GeminoButtonLookTest,
    ::testing::Values(LookCase{"NormalWithoutBitmapShowsColor", [](TestButton*) {}, kBlue},
                      LookCase{"NormalStretchesButtNormal",
                               [](TestButton* b) {
                                   b->SetButtNormal(Solid(kYellow, {3, 2}));
                               },
                               kYellow},
                      LookCase{"HoverFillsWithOnePixel",
                               [](TestButton* b) {
                                   // No event is sent: UpdateHover() takes the position from
                                   // PointerPos(), so the pointer has to be set before the call.
                                   b->pointer = kInside;
                                   b->UpdateHover();
                               },
                               kGreen},
                      LookCase{"HoverFallsBackToButtNormal",
                               [](TestButton* b) {
                                   b->SetButtNormal(Solid(kYellow));
                                   // A null image removes the hover bitmap set by Make(). The
                                   // hovered button then shows ButtNormal and not its plain
                                   // colour.
                                   b->SetButtMarkiert(QImage());
                                   b->pointer = kInside;
                                   b->UpdateHover();
                               },
                               kYellow},
                      LookCase{"PressedOnTheActiveArea",
                               [](TestButton* b) {
                                   b->pointer = kInside;
                                   b->UpdateHover();
                                   // The event is built by hand because Press() is a protected
                                   // member of the fixture and cannot be called from a lambda
                                   // outside it.
                                   QMouseEvent press(QEvent::MouseButtonPress, kInside,
                                                     b->mapToGlobal(kInside), Qt::LeftButton,
                                                     Qt::LeftButton, Qt::NoModifier);
                                   QCoreApplication::sendEvent(b, &press);
                               },
                               kRed},
                      LookCase{"DownSwitch",
                               [](TestButton* b) {
                                   // The type has to be changed first, since SetDown() has no
                                   // effect on a plain button. The held switch then shares the
                                   // bitmap of the pressed state.
                                   b->SetButtTyp(TButtTyp::Schalter);
                                   b->SetDown(true);
                               },
                               kRed},
                      LookCase{"FocusWithButtShowFocus",
                               [](TestButton* b) {
                                   // With this property the focus borrows the hover bitmap, hence
                                   // green without any pointer nearby. The next case leaves the
                                   // property off and stays blue.
                                   b->SetButtShowFocus(true);
                                   b->setFocus();
                               },
                               kGreen},
                      LookCase{"FocusAloneKeepsTheNormalLook", [](TestButton* b) { b->setFocus(); },
                               kBlue}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(GeminoButtonTest, TransparentBitmapLetsColorThroughAtTheBottomLeftColour) {
    TestButton* button = Make();
    // Each of the four pixels covers 40 x 15 of the button, and the points below lie near the
    // middle of these fields. The same colour also stands at the top right, which shows that the
    // key colour is removed wherever it occurs and not just in its corner.
    QImage bitmap = Solid(kYellow, {2, 2});
    bitmap.setPixel(1, 0, 0xFFFF00FF);
    bitmap.setPixel(0, 1, 0xFFFF00FF); // bottom-left: the transparent colour
    button->SetButtNormal(bitmap);
    for (const bool transparent : {false, true}) {
        button->SetButtTransparent(transparent);
        const QImage face = Face(button);
        const QRgb keyed = transparent ? kBlue : 0xFF00FF;
        EXPECT_EQ(Rgb(face, 20, 7), kYellow);
        EXPECT_EQ(Rgb(face, 60, 7), keyed);
        EXPECT_EQ(Rgb(face, 20, 22), keyed);
        EXPECT_EQ(Rgb(face, 60, 22), kYellow);
    }
}

// --- Caption -----------------------------------------------------------------------------------

struct StyleCase {
    bool enabled;
    TTextStyle style;
    // (offset, colour) copies in drawing order, then the caption's colour.
    std::vector<std::pair<int, QRgb>> copies;
    QRgb caption;
};
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << (c.enabled ? "enabled" : "disabled") << " style " << static_cast<int>(c.style);
}

class GeminoButtonStyleTest : public GeminoButtonTest,
                              public ::testing::WithParamInterface<StyleCase> {};

TEST_P(GeminoButtonStyleTest, CaptionCopiesAreTheGlyphsShifted) {
    const StyleCase& c = GetParam();
    TestButton* button = Make({10, 10, 120, 40});
    button->setFont(CrispFont(20));
    button->SetCaption("&Menü");
    button->SetTextShow(true);
    button->SetFontColor(RGBColor(255, 255, 0));
    button->SetTextShadowColor(RGBColor(0, 200, 0));
    // This picture is the stencil for all styles. It is taken before style and enabled state
    // change, and it includes the underline of the accelerator, which has the caption's colour.
    const QImage glyphs = Face(button); // taNone, enabled: the caption alone in yellow

    button->SetTextStyle(c.style);
    button->setEnabled(c.enabled);
    const QImage face = Face(button);
    // Shifted lookups leave the picture at its edges, for example x - 1 = -1 in the first column.
    // valid() turns these into "no glyph" instead of reading outside the image.
    auto glyph = [&](int x, int y) { return glyphs.valid(x, y) && Rgb(glyphs, x, y) == kYellow; };
    int differences = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            QRgb expected = kBlue;
            // A copy drawn at offset 1 covers (x, y) when the glyph has a pixel at (x - 1, y - 1).
            // Later copies overwrite earlier ones and the caption overwrites them all, so the
            // order in the table is part of the expectation.
            for (const auto& [offset, colour] : c.copies)
                if (glyph(x - offset, y - offset))
                    expected = colour;
            if (glyph(x, y))
                expected = c.caption;
            // The comparison adds 0 or 1 per pixel. A wrong style thus gives one failure with a
            // count instead of up to 4800 messages for the 120 x 40 face.
            differences += Rgb(face, x, y) != expected;
        }
    EXPECT_EQ(differences, 0);
}

// taOuter and taInner use the same two offsets with white and black exchanged. The disabled cases
// expect no green, although the shadow colour is set to it, so the engraved look replaces the
// style completely.
INSTANTIATE_TEST_SUITE_P(
    Styles, GeminoButtonStyleTest,
    ::testing::Values(StyleCase{true, TTextStyle::taNone, {}, kYellow},
                      StyleCase{true, TTextStyle::taShadow, {{1, kGreen}}, kYellow},
                      StyleCase{true, TTextStyle::taOuter, {{-1, 0xFFFFFF}, {1, 0}}, kYellow},
                      StyleCase{true, TTextStyle::taInner, {{-1, 0}, {1, 0xFFFFFF}}, kYellow},
                      // Disabled: engraved whatever the style.
                      StyleCase{false, TTextStyle::taNone, {{1, 0xFFFFFF}}, 0x808080},
                      StyleCase{false, TTextStyle::taShadow, {{1, 0xFFFFFF}}, 0x808080},
                      StyleCase{false, TTextStyle::taOuter, {{1, 0xFFFFFF}}, 0x808080}));

TEST_F(GeminoButtonTest, AcceleratorIsUnderlinedNotDrawn) {
    TestButton* button = Make({10, 10, 120, 40});
    button->setFont(CrispFont(20));
    button->SetTextShow(true);
    button->SetFontColor(RGBColor(255, 255, 0));
    button->SetCaption("Menü");
    const QImage plain = Face(button);
    button->SetCaption("&Menü");
    const QImage marked = Face(button);

    // The limits start crossed over, so the first glyph pixel found sets both of them.
    int glyphLeft = plain.width(), glyphRight = -1;
    QRect added;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (Rgb(plain, x, y) == kYellow) {
                glyphLeft = std::min(glyphLeft, x);
                glyphRight = std::max(glyphRight, x);
            }
            if (Rgb(plain, x, y) != Rgb(marked, x, y)) {
                EXPECT_EQ(Rgb(marked, x, y), kYellow); // only caption pixels are added
                added |= QRect(x, y, 1, 1);
            }
        }
    ASSERT_FALSE(added.isEmpty());
    EXPECT_LE(added.height(), 2);                                       // a line
    // The added pixels must end before the middle of the word, which excludes a line under the
    // whole caption.
    EXPECT_LT(added.right(), glyphLeft + (glyphRight - glyphLeft) / 2); // under the M
}

struct PlaceCase {
    const char* name;
    TAlignment alignment;
    TTextLayout layout;
    int offsetHorz, offsetVert;
    // The caption's top-left in a 120 x 40 button for a caption of w x h.
    std::function<QPoint(int w, int h)> topLeft;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class GeminoButtonPlaceTest : public GeminoButtonTest,
                              public ::testing::WithParamInterface<PlaceCase> {};

// The focus rectangle shows the caption's rectangle even while the caption is hidden.
TEST_P(GeminoButtonPlaceTest, FocusRectangleFramesTheCaptionRectangle) {
    const PlaceCase& c = GetParam();
    TestButton* button = Make({10, 10, 120, 40});
    button->setFont(CrispFont(16));
    button->SetCaption("&Menü");
    button->SetAlignment(c.alignment);
    button->SetTextLayout(c.layout);
    button->SetTextOffsetHorz(static_cast<std::uint8_t>(c.offsetHorz));
    button->SetTextOffsetVert(static_cast<std::uint8_t>(c.offsetVert));
    button->SetTextShowFocus(true);
    EXPECT_EQ(UniformColour(Face(button)), kBlue);
    button->setFocus();
    ASSERT_TRUE(button->HasFocus());

    // The size has to be measured with the mnemonic flag, or the ampersand would add its own
    // width. Fractions are rounded up so that the whole caption fits into the rectangle.
    const QSizeF text = QFontMetricsF(button->font())
                            .size(Qt::TextExpandTabs | Qt::TextShowMnemonic, button->Caption());
    const int w = static_cast<int>(std::ceil(text.width()));
    const int h = static_cast<int>(std::ceil(text.height()));
    const QPoint at = c.topLeft(w, h);
    const QImage face = Face(button);
    QRect inverted;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (Rgb(face, x, y) != kBlue) {
                // The rectangle inverts what is below it: 0xFFFFFF ^ 0x0000C8 is 0xFFFF37. A pen
                // of a fixed colour would fail here.
                EXPECT_EQ(Rgb(face, x, y), 0xFFFFFF ^ kBlue);
                inverted |= QRect(x, y, 1, 1);
            }
    // The frame is two pixels wider than the caption on the left and on the right but has the same
    // height. A caption 50 wide, centred in 120, starts at 35, so its frame starts at 33 and is 54
    // wide.
    EXPECT_EQ(inverted, QRect(at.x() - 2, at.y(), w + 4, h));
    // right() is the last column inside the frame, so the loop stops one before it and x + 1 still
    // lies on the top line.
    for (int x = inverted.left(); x < inverted.right(); ++x) // dotted: every other pixel
        EXPECT_NE(Rgb(face, x, inverted.top()), Rgb(face, x + 1, inverted.top())) << x;
}

// With an offset of 6 and a caption 50 wide, the centred caption starts at 6 + (114 - 50) / 2 =
// 38. Without the offset it would start at 35, so centring passes on half of the offset, while the
// left and right alignments keep it whole.
INSTANTIATE_TEST_SUITE_P(
    Places, GeminoButtonPlaceTest,
    ::testing::Values(
        PlaceCase{"CenterCenter", TAlignment::taCenter, TTextLayout::tlCenter, 0, 0,
                  [](int w, int h) { return QPoint((120 - w) / 2, (40 - h) / 2); }},
        PlaceCase{"LeftTopWithOffsets", TAlignment::taLeftJustify, TTextLayout::tlTop, 5, 3,
                  [](int, int) { return QPoint(5, 3); }},
        // The far edges keep the offsets: right at 120 - 5, bottom at 40 - 3.
        PlaceCase{"RightBottomWithOffsets", TAlignment::taRightJustify, TTextLayout::tlBottom, 5, 3,
                  [](int w, int h) { return QPoint(115 - w, 37 - h); }},
        // Centring moves the rectangle that starts at the offsets: half the margin counts.
        PlaceCase{"CenterCenterWithOffsets", TAlignment::taCenter, TTextLayout::tlCenter, 6, 4,
                  [](int w, int h) { return QPoint(6 + (114 - w) / 2, 4 + (36 - h) / 2); }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

} // namespace
