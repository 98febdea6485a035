// The game as a screen reader sees it, read through Qt's accessibility of the real widgets: the
// board's places, the cursor as the focus, the footer's sentences, the menu button and the
// announcements.
#include "AccessibleEventLog.h"
#include "AppFixture.h"
#include "GameModelTestAccess.h"
#include "app/Announcer.h"
#include "app/Board.h"
#include "app/BoardAccessible.h"
#include "app/Footer.h"
#include "app/Main_U.h"
#include "controls/GeminoButton.h"
#include "controls/Panel3D.h"

#include <QAccessible>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the game through the accessible interfaces of the widgets and plays it mostly with keys.
// Board and PlaceText read the places as children of the board widget, Pick turns a card through
// the keyboard cursor, and PairAndOther finds places with a known outcome on a fresh deal. Tests
// that count events create their AccessibleEventLog after SetUp, so that events of the start stay
// out.
class ScreenReaderTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        WriteList("DeckImg.lst", 1);
        WriteList("Buchstaben.lst", 10);
        main = &Start().Main();
        // The menu button can hold the real focus only in an active window, so activation and a
        // run of the event queue come before setFocus. Key sends its keys to that focus.
        main->activateWindow();
        QApplication::processEvents();
        main->Footer->Menu->setFocus();
    }

    QAccessibleInterface* Board() const { return QAccessible::queryAccessibleInterface(main->PB); }
    // place must be below the current card count: child returns null past the end, and the result
    // is used unchecked.
    QString PlaceText(int place) const { return Board()->child(place)->text(QAccessible::Name); }
    GameModel& Game() { return main->Session().Game(); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(main->focusWidget(), Qt::Key(key), modifiers);
    }

    // Picks place with the keyboard, as a screen reader user does.
    void Pick(int place) {
        // The cursor has to be on the place first, because Space turns the card under the cursor.
        main->PB->MoveCursorTo(place);
        Key(Qt::Key_Space);
    }

    // Finds the first pair and then a card of another face: place 0 unless it belongs to the pair,
    // else 1, or 2 if 1 is the partner. Faces 4, 4, 7 give 0, 1, 2 and faces 4, 7, 4 give 0, 2, 1.
    // Call it before a pair is found, since found cards hold -1 and would match each other.
    std::tuple<int, int, int> PairAndOther() {
        const auto& cards = Game().Cards();
        for (int a = 0; a < 20; ++a)
            for (int b = a + 1; b < 20; ++b)
                if (cards[a] == cards[b])
                    return {a, b, cards[0] == cards[a] ? (cards[1] == cards[a] ? 2 : 1) : 0};
        return {-1, -1, -1};
    }

    QString Name(QWidget* widget) const {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    TAP* main = nullptr;
};

TEST(PlaceNameTest, SaysNumberCountAndWhatThePlaceShows) {
    // Place and face count from 0 and are spoken from 1, so 4 becomes Karte 5 and 6 becomes Bild
    // 7. The face is passed in for every state but spoken for an open card alone; a hidden card
    // must not give its picture away.
    EXPECT_EQ(PlaceName(4, 20, TileState::Back, 6), "Karte 5 von 20, verdeckt");
    EXPECT_EQ(PlaceName(4, 20, TileState::Open, 6), "Karte 5 von 20, aufgedeckt: Bild 7");
    EXPECT_EQ(PlaceName(4, 20, TileState::Found, 6), "Karte 5 von 20, gefunden");
    EXPECT_EQ(PlaceName(99, 100, TileState::Open, 0), "Karte 100 von 100, aufgedeckt: Bild 1");
}

TEST_F(ScreenReaderTest, TheBoardHasOneNamedButtonPerPlace) {
    QAccessibleInterface* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->text(QAccessible::Name), "Spielfeld");
    EXPECT_EQ(board->text(QAccessible::Description), "20 Karten");
    ASSERT_EQ(board->childCount(), 20);
    for (int place = 0; place < 20; ++place) {
        QAccessibleInterface* card = board->child(place);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->role(), QAccessible::Button);
        EXPECT_EQ(card->text(QAccessible::Name),
                  QStringLiteral("Karte %1 von 20, verdeckt").arg(place + 1));
        EXPECT_EQ(card->parent(), board);
        EXPECT_EQ(board->indexOfChild(card), place);
        // Where the place lies on the screen, and the place found there.
        const QRect square = main->Layout.PlaceRect(place);
        // Accessible rectangles are in screen coordinates, so the corner is mapped while the size
        // stays.
        EXPECT_EQ(card->rect(), QRect(main->PB->mapToGlobal(square.topLeft()), square.size()));
        const QPoint centre = main->PB->mapToGlobal(square.center());
        // The lookup by position must give back the very same interface object, not an equal copy.
        EXPECT_EQ(board->childAt(centre.x(), centre.y()), card);
        EXPECT_TRUE(card->state().focusable);
        EXPECT_FALSE(card->state().disabled);
    }
    EXPECT_EQ(board->child(20), nullptr);
}

TEST_F(ScreenReaderTest, NamesAndStatesFollowTheCardsWithAnEventForEach) {
    const auto [a, b, other] = PairAndOther();
    const int faceA = Game().DealtFaces()[size_t(a)] + 1;
    const int faceOther = Game().DealtFaces()[size_t(other)] + 1;
    AccessibleEventLog events;
    Pick(a);
    EXPECT_EQ(PlaceText(a),
              QStringLiteral("Karte %1 von 20, aufgedeckt: Bild %2").arg(a + 1).arg(faceA));
    const auto turned = events.Of(QAccessible::NameChanged, main->PB, a);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].name, PlaceText(a)) << "the event carries the new name";

    Pick(other); // a miss: both stay open
    EXPECT_EQ(PlaceText(other),
              QStringLiteral("Karte %1 von 20, aufgedeckt: Bild %2").arg(other + 1).arg(faceOther));
    // Place a already logged a change when it opened; clearing the log lets the count of 1 below
    // stand for the turning back alone.
    events.events.clear();
    Pick(b); // turns the miss back, opens b
    EXPECT_EQ(PlaceText(a), QStringLiteral("Karte %1 von 20, verdeckt").arg(a + 1));
    EXPECT_EQ(PlaceText(other), QStringLiteral("Karte %1 von 20, verdeckt").arg(other + 1));
    EXPECT_EQ(events.Of(QAccessible::NameChanged, main->PB, a).size(), 1u);
    EXPECT_EQ(events.Of(QAccessible::NameChanged, main->PB, other).size(), 1u);
    // b is still open from the pick before, so a completes the pair.
    Pick(a); // the pair
    for (int place : {a, b}) {
        EXPECT_EQ(PlaceText(place), QStringLiteral("Karte %1 von 20, gefunden").arg(place + 1));
        EXPECT_TRUE(Board()->child(place)->state().disabled) << "a found card takes no pick";
        EXPECT_FALSE(events.Of(QAccessible::StateChanged, main->PB, place).empty());
    }
}

TEST_F(ScreenReaderTest, TheKeyboardCursorIsTheAccessibleFocus) {
    AccessibleEventLog events;
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    // The first arrow key brings the cursor onto place 0, the second moves it to 1, and Down adds
    // the five columns of a row: 1 + 5 = 6.
    ASSERT_EQ(main->PB->CursorPlace(), 6);
    EXPECT_EQ(Board()->focusChild(), Board()->child(6));
    EXPECT_TRUE(Board()->child(6)->state().focused);
    EXPECT_FALSE(Board()->child(1)->state().focused);
    // A focus event for every place the cursor reached, carrying its name.
    for (int place : {0, 1, 6}) {
        const auto focus = events.Of(QAccessible::Focus, main->PB, place);
        ASSERT_EQ(focus.size(), 1u) << place;
        EXPECT_EQ(focus[0].name, PlaceText(place));
    }
    // Escape: the keys and the focus go back to the menu button.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Board()->focusChild(), nullptr);
    EXPECT_FALSE(Board()->child(6)->state().focused);
    // The places' actions: "Press" turns the card as Space does.
    QAccessibleActionInterface* action = Board()->child(3)->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Game().FirstPick(), 3);
    EXPECT_EQ(main->PB->CursorPlace(), 3);
}

TEST_F(ScreenReaderTest, AFewerCardsDealDropsThePlacesPastTheEnd) {
    main->Session().FacePictures() = AppFixture::Pictures(20);
    QTest::keyClick(main, Qt::Key_F4, Qt::ControlModifier); // 40 cards
    ASSERT_EQ(Board()->childCount(), 40);
    QAccessibleInterface* last = Board()->child(39);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(QAccessible::Name), "Karte 40 von 40, verdeckt");
    // The interface goes away with its place, so last must not be used after the next deal. The id
    // is a plain number that can still be looked up, and finding nothing shows that the place was
    // removed.
    const QAccessible::Id id = QAccessible::uniqueId(last);
    QTest::keyClick(main, Qt::Key_F2, Qt::ControlModifier); // 20 cards
    EXPECT_EQ(Board()->childCount(), 20);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the old place is gone";
    EXPECT_EQ(PlaceText(19), "Karte 20 von 20, verdeckt");
}

TEST_F(ScreenReaderTest, TheFooterReadsEachPlayersScoreAsASentence) {
    // The counters are set directly in the game, so ShowScores has to be called to refresh the
    // labels.
    GameModelTestAccess::Tries(Game())[0] = 3;
    GameModelTestAccess::Pairs(Game())[0] = 4;
    main->ShowScores();
    const QString left = "Spieler 1: 3 Versuche, 4 von 10 gefunden, am Zug";
    EXPECT_EQ(Name(main->Footer->PL1), left);
    EXPECT_EQ(Name(main->Footer->PL2), left);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(main->Footer->PL1)->role(),
              QAccessible::StaticText);

    // Two players: after a miss of the left player the right one is to move.
    QTest::keyClick(main, Qt::Key_F3);
    const auto [a, b, other] = PairAndOther();
    (void)b;
    Pick(a);
    Pick(other);
    // One try takes the singular Versuch, while 0 and 3 take Versuche. The miss has passed the
    // turn, so "am Zug" moves to the right player.
    EXPECT_EQ(Name(main->Footer->PL1), "Spieler 1: 1 Versuch, 0 von 10 gefunden");
    EXPECT_EQ(Name(main->Footer->PR2), "Spieler 2: 0 Versuche, 0 von 10 gefunden, am Zug");

    // A finished game has nobody to move.
    GameModelTestAccess::Pairs(Game())[0] = 6;
    GameModelTestAccess::Pairs(Game())[1] = 4;
    main->ShowScores();
    EXPECT_EQ(Name(main->Footer->PR1), "Spieler 2: 0 Versuche, 4 von 10 gefunden");
}

TEST_F(ScreenReaderTest, TheMenuButtonIsAPushButtonNamedMenueWithItsAccessKey) {
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(main->Footer->Menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::Button);
    EXPECT_EQ(menu->text(QAccessible::Name), "Menü");
    EXPECT_EQ(menu->text(QAccessible::Accelerator), "Alt+M");
    EXPECT_TRUE(menu->state().focusable);
    EXPECT_TRUE(menu->state().focused);
    EXPECT_TRUE(menu->state().hasPopup);
    QAccessibleActionInterface* action = menu->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{"Alt+M"});
    // Pressed through assistive technology, it opens the menu as a click does.
    action->doAction(QAccessibleActionInterface::pressAction());
    // The action has to return with the menu still open; a call that waited for the menu to close
    // would not get here.
    EXPECT_TRUE(main->PopupMenu1->isVisible());
    main->PopupMenu1->close();
}

TEST_F(ScreenReaderTest, PairsMissesTurnsAndTheEndAreAnnounced) {
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(main->Announcer);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_TRUE(main->Announcer->isVisible()) << "shown, so a screen reader reads it";
    EXPECT_EQ(note->text(QAccessible::Name), "");

    AccessibleEventLog events;
    const auto [a, b, other] = PairAndOther();
    Pick(a);
    Pick(other);
    EXPECT_EQ(note->text(QAccessible::Name), "Kein Paar");
    // The first pick of a says nothing, so the miss is the single change logged.
    ASSERT_EQ(events.Of(QAccessible::NameChanged, main->Announcer).size(), 1u);
    EXPECT_EQ(events.Of(QAccessible::ObjectShow, main->Announcer).size(), 1u);
    Pick(a);
    Pick(b);
    EXPECT_EQ(note->text(QAccessible::Name), "Paar gefunden");
    EXPECT_EQ(events.Of(QAccessible::NameChanged, main->Announcer).back().name, "Paar gefunden");

    // Two players: a miss names who moves next.
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_EQ(note->text(QAccessible::Name), "") << "a new deal starts quiet";
    const auto [c, d, x] = PairAndOther();
    (void)d;
    Pick(c);
    Pick(x);
    EXPECT_EQ(note->text(QAccessible::Name), "Kein Paar. Spieler 2 ist am Zug");
}

TEST_F(ScreenReaderTest, TheEndOfAGameNamesTheWinnerOrATie) {
    // Nine pairs are shared out before the last one, which goes to the left player: 9 and 0 end 10
    // to 0, 4 and 5 end 5 to 5, 2 and 7 end 3 to 7.
    const struct {
        int left, right; // pairs before the last one, which the left player finds
        const char* said;
    } cases[] = {{9, 0, "Spieler 1 hat gewonnen"},
                 {4, 5, "Unentschieden"},
                 {2, 7, "Spieler 2 hat gewonnen"}};
    for (const auto& c : cases) {
        QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        // Every pair but the first one found, and split as the case says.
        auto& cards = GameModelTestAccess::Cards(Game());
        const auto [a, b, other] = PairAndOther();
        (void)other;
        for (int place = 0; place < 20; ++place)
            if (place != a && place != b)
                cards[size_t(place)] = -1;
        GameModelTestAccess::Pairs(Game())[0] = c.left;
        GameModelTestAccess::Pairs(Game())[1] = c.right;
        // The answer is set before the picks because the second one ends the game and raises the
        // question at once. With No the finished game stays, so its result can still be read.
        dialogs.AnswerMessage(mbNo); // "Karten neu mischen?"
        Pick(a);
        Pick(b);
        EXPECT_TRUE(Game().IsFinished());
        EXPECT_EQ(main->Announcer->Text(), c.said);
    }
}

} // namespace
