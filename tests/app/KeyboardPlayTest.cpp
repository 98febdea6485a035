// The board played by keyboard through the real widgets: the cursor and its frame, the pick that
// does what a left click does, skipped places, Escape, Tab, the mouse taking over, shortcuts.
#include "AppFixture.h"
#include "GameModelTestAccess.h"
#include "app/Board.h"
#include "app/Footer.h"
#include "app/Info_Form.h"
#include "app/Main_U.h"
#include "controls/GeminoButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kBlack = 0x000000;

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A program with one card back and enough face pictures for every card count.
class KeyboardPlay : public AppFixture {
public:
    explicit KeyboardPlay(int faces = 50) {
        WriteList("DeckImg.lst", 1, 300, 200);
        WriteList("Buchstaben.lst", faces, 200, 200);
        main = &Start().Main();
    }

    void Activate() {
        main->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), main);
    }

    // A key as the window system delivers it: to the window's focused control, shortcuts first.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = main->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // The cursor to place by keys alone: Home, then Right as often as needed (nothing removed).
    void CursorTo(int place) {
        Key(Qt::Key_Home);
        if (!main->PB->CursorShown())
            Key(Qt::Key_Home);
        for (int i = 0; i < place; ++i)
            Key(Qt::Key_Right);
        ASSERT_EQ(main->PB->CursorPlace(), place);
    }

    void ClickPlace(int place) {
        const QPoint centre = main->Layout.PlaceRect(place).center();
        SendMouse(main->PB, QEvent::MouseMove, centre, Qt::NoButton);
        SendMouse(main->PB, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
    }

    QImage Board() const {
        return main->PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    GameModel& Game() { return main->Session().Game(); }

    // Two places of one face and a place of another.
    std::tuple<int, int, int> PairAndOther() {
        const auto& cards = Game().Cards();
        for (int a = 0; a < int(cards.size()); ++a)
            for (int b = a + 1; b < int(cards.size()); ++b)
                if (cards[a] == cards[b])
                    return {a, b, cards[0] == cards[a] ? (cards[1] == cards[a] ? 2 : 1) : 0};
        return {-1, -1, -1};
    }

    TAP* main = nullptr;
};

class KeyboardPlayTest : public ::testing::Test, public KeyboardPlay {
protected:
    void SetUp() override {
        Activate();
        main->Footer->Menu->setFocus();
    }
};

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(KeyboardPlayTest, TheMenuButtonHasTheKeysAtStart) {
    KeyboardPlay fresh;
    fresh.Activate();
    EXPECT_EQ(fresh.main->focusWidget(), fresh.main->Footer->Menu);
    EXPECT_FALSE(fresh.main->PB->CursorShown());
}

TEST_F(KeyboardPlayTest, AnArrowPutsTheCursorOnTheFirstPlaceAndTheKeysMoveItRowByRow) {
    EXPECT_EQ(main->PB->CursorPlace(), -1);
    Key(Qt::Key_Right); // at the menu button: the keys go to the board
    EXPECT_EQ(main->focusWidget(), main->PB);
    EXPECT_EQ(main->PB->CursorPlace(), 0);
    EXPECT_TRUE(main->PB->CursorShown());
    const struct {
        int key;
        int place;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 6},      {Qt::Key_Down, 11},
                 {Qt::Key_Left, 10}, {Qt::Key_Left, 9},      {Qt::Key_Up, 4},
                 {Qt::Key_End, 19},  {Qt::Key_PageUp, 4},    {Qt::Key_Home, 0},
                 {Qt::Key_Up, 0},    {Qt::Key_PageDown, 15}, {Qt::Key_Right, 16}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(main->PB->CursorPlace(), s.place) << "key " << s.key;
    }
    // No card turned by moving.
    EXPECT_EQ(Game().FirstPick(), -1);
}

TEST_F(KeyboardPlayTest, TheCursorIsADoubleFrameLightBetweenDarkDrawnFromState) {
    CursorTo(7);
    const QImage shown = Board();
    const QRect frame = main->PB->CursorFrame(7);
    EXPECT_EQ(frame, main->Layout.PlaceRect(7).adjusted(-4, -4, 4, 4));
    const int y = frame.center().y();
    const int x = frame.center().x();
    // From the outside in on each edge: one dark, three light, two dark pixels.
    const QRgb ring[] = {kBlack, kYellow, kYellow, kYellow, kBlack, kBlack};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(shown, frame.left() + i, y), ring[i]) << "left " << i;
        EXPECT_EQ(At(shown, frame.right() - i, y), ring[i]) << "right " << i;
        EXPECT_EQ(At(shown, x, frame.top() + i), ring[i]) << "top " << i;
        EXPECT_EQ(At(shown, x, frame.bottom() - i), ring[i]) << "bottom " << i;
    }
    // Hidden, the board shows its canvas again: the frame was never painted into it.
    Key(Qt::Key_Escape);
    const QImage hidden = Board();
    EXPECT_EQ(hidden, main->BoardCanvas().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(At(hidden, frame.left() + 3, y), kYellow);
}

TEST_F(KeyboardPlayTest, AnOpenCardKeepsItsRedFrameInsideTheCursor) {
    CursorTo(3);
    Key(Qt::Key_Space);
    ASSERT_EQ(Game().FirstPick(), 3);
    const QImage shown = Board();
    const QRect square = main->Layout.PlaceRect(3);
    // The open card's red frame lies 2 and 3 pixels inside the square, the cursor's rings
    // before it.
    const int y = square.center().y();
    EXPECT_EQ(At(shown, square.left() + 3, y), 0xFF0000u);
    EXPECT_EQ(At(shown, square.left() + 2, y), 0xFF0000u);
    EXPECT_EQ(At(shown, square.left() + 1, y), kBlack);
    EXPECT_EQ(At(shown, square.left(), y), kBlack);
    EXPECT_EQ(At(shown, square.left() - 1, y), kYellow);
}

// Both programs deal the same board (the clock is fixed): one is played by keys, the other by
// left clicks on the same places, and they must agree after every move.
TEST(KeyboardPickTest, SpaceAndReturnDoExactlyWhatALeftClickOnThePlaceDoes) {
    KeyboardPlay keys;
    KeyboardPlay mouse;
    keys.Activate();
    keys.main->Footer->Menu->setFocus();
    ASSERT_EQ(keys.Game().Cards(), mouse.Game().Cards());
    const auto [a, b, other] = keys.PairAndOther();
    ASSERT_NE(a, -1);
    // A miss, a pick that turns the miss back and opens b, the pair, a found card, the open
    // card a second time.
    const int picks[] = {a, other, b, a, b, other, other};
    int step = 0;
    for (int place : picks) {
        keys.CursorTo(place);
        keys.Key(step % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
        mouse.ClickPlace(place);
        const GameModel& k = keys.Game();
        const GameModel& m = mouse.Game();
        EXPECT_EQ(k.Cards(), m.Cards()) << "move " << step;
        EXPECT_EQ(k.FirstPick(), m.FirstPick()) << "move " << step;
        EXPECT_EQ(k.SecondPick(), m.SecondPick()) << "move " << step;
        EXPECT_EQ(k.Tries(0), m.Tries(0)) << "move " << step;
        EXPECT_EQ(k.Pairs(0), m.Pairs(0)) << "move " << step;
        EXPECT_EQ(keys.main->BoardCanvas(), mouse.main->BoardCanvas()) << "move " << step;
        ++step;
    }
    EXPECT_EQ(keys.Game().Pairs(0), 1);
    EXPECT_EQ(keys.Game().Tries(0), 1);
}

TEST_F(KeyboardPlayTest, TheKeyboardPickClosesTheAboutBoxAsAClickDoes) {
    TInfo& info = program->Info();
    CursorTo(2);
    main->Info1Click();
    ASSERT_TRUE(info.isVisible());
    Key(Qt::Key_Return);
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(Game().FirstPick(), 2);
}

TEST_F(KeyboardPlayTest, FoundPairsThatAreTakenAwayAreSkipped) {
    // Places 1, 2 and 6 hold found cards.
    auto& cards = GameModelTestAccess::Cards(Game());
    for (int place : {1, 2, 6})
        cards[size_t(place)] = -1;
    CursorTo(0);
    Key(Qt::Key_Right);
    EXPECT_EQ(main->PB->CursorPlace(), 1) << "found but shown: a place like any";
    QTest::keyClick(main->PB, Qt::Key_W, Qt::ControlModifier); // "Wegnehmen"
    ASSERT_TRUE(Game().RemovePairs());
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    EXPECT_EQ(main->PB->CursorPlace(), 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(main->PB->CursorPlace(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(main->PB->CursorPlace(), 5);
    Key(Qt::Key_Right);
    EXPECT_EQ(main->PB->CursorPlace(), 7);
    Key(Qt::Key_Up);
    EXPECT_EQ(main->PB->CursorPlace(), 3) << "column 2 is gone above: the nearest place";
}

TEST_F(KeyboardPlayTest, EscapeHidesTheCursorAndGivesTheKeysBackToTheMenuButton) {
    CursorTo(4);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(main->PB->CursorShown());
    EXPECT_EQ(main->focusWidget(), main->Footer->Menu);
    // Return at the menu button opens the menu, as ever.
    Key(Qt::Key_Return);
    EXPECT_TRUE(main->PopupMenu1->isVisible());
    main->PopupMenu1->close();
    // The next arrow shows the cursor where it was.
    main->Footer->Menu->setFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(main->PB->CursorPlace(), 4);
    EXPECT_TRUE(main->PB->CursorShown());
}

TEST_F(KeyboardPlayTest, TabGoesFromTheMenuButtonToTheBoardAndBack) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(main->focusWidget(), main->PB);
    EXPECT_TRUE(main->PB->CursorShown());
    EXPECT_EQ(main->PB->CursorPlace(), 0);
    Key(Qt::Key_Right);
    Key(Qt::Key_Tab);
    EXPECT_EQ(main->focusWidget(), main->Footer->Menu);
    EXPECT_FALSE(main->PB->CursorShown());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(main->focusWidget(), main->PB);
    EXPECT_EQ(main->PB->CursorPlace(), 1) << "back where it was";
}

TEST_F(KeyboardPlayTest, MovingTheMouseHidesTheCursorAndTheMousePicksAsBefore) {
    CursorTo(1);
    const QPoint at5 = main->Layout.PlaceRect(5).center();
    SendMouse(main->PB, QEvent::MouseMove, at5, Qt::NoButton);
    EXPECT_FALSE(main->PB->CursorShown());
    SendMouse(main->PB, QEvent::MouseButtonRelease, at5, Qt::LeftButton);
    EXPECT_EQ(Game().FirstPick(), 5) << "the mouse picks under the pointer";
    // The first Space shows the cursor where it was, the second picks there.
    Key(Qt::Key_Space);
    EXPECT_TRUE(main->PB->CursorShown());
    EXPECT_EQ(Game().SecondPick(), -1);
    Key(Qt::Key_Space);
    EXPECT_EQ(Game().SecondPick(), 1);
    // The pointer's place is kept: a click without a move picks under the pointer again.
    EXPECT_EQ(Game().HoverPlace(), 5);
    SendMouse(main->PB, QEvent::MouseButtonRelease, at5, Qt::LeftButton);
    EXPECT_EQ(Game().FirstPick(), 5);
}

TEST_F(KeyboardPlayTest, ShortcutsAndCharacterKeysWorkWhileTheBoardHasTheKeys) {
    CursorTo(2);
    ASSERT_EQ(main->focusWidget(), main->PB);
    TInfo& info = program->Info();
    main->Info1Click();
    Key(Qt::Key_A);
    EXPECT_FALSE(info.isVisible()) << "a character key closes the about box";
    Key(Qt::Key_F3);
    EXPECT_EQ(Game().PlayerCount(), 2);
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Game().RemovePairs());
    Key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Game().CardCount(), 40);
    Key(Qt::Key_M);
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
}

TEST_F(KeyboardPlayTest, ANewGameWaitsForTheFirstKeyAndTheFrameFollowsTheLayout) {
    CursorTo(6);
    Key(Qt::Key_F6, Qt::ControlModifier); // 60 cards: the board starts at the left edge
    ASSERT_EQ(Game().CardCount(), 60);
    ASSERT_EQ(main->Layout.boardLeft, 0);
    EXPECT_EQ(main->PB->CursorPlace(), -1);
    EXPECT_FALSE(main->PB->CursorShown());
    Key(Qt::Key_Right);
    EXPECT_EQ(main->PB->CursorPlace(), 0);
    // Kept inside the board: the light ring is three pixels wide at the left edge too.
    const QRect frame = main->PB->CursorFrame(0);
    EXPECT_EQ(frame.left(), 0);
    const QImage shown = Board();
    const int y = frame.center().y();
    EXPECT_EQ(At(shown, 0, y), kBlack);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(At(shown, x, y), kYellow) << x;
    EXPECT_EQ(At(shown, 4, y), kBlack);
    EXPECT_EQ(main->PB->CursorFrame(59).right(), main->PB->width() - 1);
    EXPECT_EQ(main->PB->CursorFrame(44).bottom(), main->Layout.PlaceRect(44).bottom() + 4);
}

TEST_F(KeyboardPlayTest, AFinishedBoardWithEveryPairTakenAwayHasNoCursor) {
    auto& cards = GameModelTestAccess::Cards(Game());
    for (auto& card : cards)
        card = -1;
    Game().SetRemovePairs(true);
    Key(Qt::Key_Right);
    EXPECT_EQ(main->PB->CursorPlace(), -1);
    EXPECT_FALSE(main->PB->CursorShown());
    Key(Qt::Key_Space); // nothing to pick, nothing happens
    EXPECT_EQ(Game().FirstPick(), -1);
}

} // namespace
