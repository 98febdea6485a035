// The computer as the right player through the real main window: the menu items, the turn with
// its pauses, the picks it takes, and what ends its turn.
#include "AppFixture.h"
#include "ManualScheduler.h"
#include "app/Board.h"
#include "app/Footer.h"
#include "app/Main_U.h"
#include "controls/Panel3D.h"
#include "editors/Deck_U.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class ComputerGameTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        WriteList("DeckImg.lst", 1);
        WriteList("Buchstaben.lst", 10);
        main = &Start().Main();
        auto owned = std::make_unique<ManualScheduler>();
        scheduler = owned.get();
        Session().SetScheduler(std::move(owned));
        QApplication::setActiveWindow(main);
    }

    GameSession& Session() { return main->Session(); }
    const GameModel& Game() { return main->Session().Game(); }

    void ClickPlace(int place) {
        const QPoint centre = main->Layout.PlaceRect(place).center();
        QTest::mouseMove(main->PB, centre);
        QTest::mouseClick(main->PB, Qt::LeftButton, Qt::NoModifier, centre);
    }

    // Two face-down places of different faces, for a miss of the player.
    std::pair<int, int> AMiss() {
        const auto& cards = Game().Cards();
        for (int a = 0; a < static_cast<int>(cards.size()); ++a)
            for (int b = a + 1; b < static_cast<int>(cards.size()); ++b)
                if (cards[a] != -1 && cards[b] != -1 && cards[a] != cards[b] &&
                    Game().StateOf(a) == TileState::Back && Game().StateOf(b) == TileState::Back)
                    return {a, b};
        return {-1, -1};
    }

    TAP* main = nullptr;
    ManualScheduler* scheduler = nullptr;
};

TEST_F(ComputerGameTest, TheThreeStrengthsFollowTwoPlayersInTheirRadioGroupWithF4ToF6) {
    QMenu* players = nullptr;
    for (QAction* item : main->PopupMenu1->actions())
        if (item->text() == "&Spieler")
            players = item->menu();
    ASSERT_TRUE(players);
    QStringList shown;
    for (QAction* item : players->actions())
        shown << (item->isSeparator() ? QStringLiteral("-")
                                      : item->text() + ' ' + item->shortcut().toString());
    EXPECT_EQ(shown,
              (QStringList{"1 Spieler F2", "2 Spieler F3", "-", "Gegen den Computer (&leicht) F4",
                           "Gegen den Computer (&mittel) F5", "Gegen den Computer (&schwer) F6"}));
    for (QAction* item : main->NComputer)
        EXPECT_EQ(item->actionGroup(), main->N1S->actionGroup());

    // F5 deals a new game of two against "mittel"; F5 again changes nothing.
    const auto cards = Game().Cards();
    QTest::keyClick(main, Qt::Key_F5);
    EXPECT_EQ(Session().Computer(), 2);
    EXPECT_EQ(Game().PlayerCount(), 2);
    EXPECT_TRUE(main->NComputer[1]->isChecked());
    EXPECT_FALSE(main->N2S->isChecked());
    EXPECT_TRUE(main->Footer->PR1->isVisible());
    // Screen readers hear the right player named as what it is.
    EXPECT_TRUE(main->Footer->PR1->accessibleName().startsWith("Computer: 0 Versuche"))
        << main->Footer->PR1->accessibleName().toStdString();
    const auto [a, b] = AMiss();
    ClickPlace(a);
    QTest::keyClick(main, Qt::Key_F5);
    EXPECT_EQ(Game().FirstPick(), a); // the game in progress stays

    // "2 Spieler" against a person is another opponent: a new game.
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_EQ(Session().Computer(), 0);
    EXPECT_EQ(Game().FirstPick(), -1);
    EXPECT_TRUE(main->N2S->isChecked());
    QTest::keyClick(main, Qt::Key_F6);
    EXPECT_TRUE(main->NComputer[2]->isChecked());
    QTest::keyClick(main, Qt::Key_F2);
    EXPECT_EQ(Session().Computer(), 0);
    EXPECT_EQ(Game().PlayerCount(), 1);
    EXPECT_TRUE(main->N1S->isChecked());
    (void)cards;
}

// A whole game against the computer: after the player's miss the cards stay open, the
// computer's picks come one after the other with their pauses, a pair lets it move again, its
// miss stays open until the player's next click, and the player's clicks do nothing meanwhile.
TEST_F(ComputerGameTest, TheComputersTurnsComeWithTheirPausesAndTheyEndAGame) {
    QTest::keyClick(main, Qt::Key_F4);
    int computerPairs = 0;
    int computerMisses = 0;
    dialogs.AnswerMessage(mbNo); // "Karten neu mischen?" at the end
    for (int move = 0; move < 200 && !Game().IsFinished(); ++move) {
        ASSERT_FALSE(scheduler->pending);
        ASSERT_EQ(Game().CurrentPlayer(), 0);
        const auto [a, b] = AMiss();
        if (a < 0) {
            // Only pairs are left: the player finds one (the first two cards of one face).
            for (int p = 0; p < 20; ++p)
                for (int q = p + 1; q < 20; ++q)
                    if (Game().Cards()[p] != -1 && Game().Cards()[p] == Game().Cards()[q] &&
                        Game().FirstPick() == -1) {
                        ClickPlace(p);
                        ClickPlace(q);
                    }
            continue;
        }
        ClickPlace(a);
        ClickPlace(b);
        ASSERT_EQ(Game().CurrentPlayer(), 1);
        EXPECT_EQ(scheduler->pending, ComputerTurn::MissShown);
        EXPECT_EQ(Game().StateOf(a), TileState::Open);
        // The player's click while the computer is to move: nothing.
        const int other = a == 0 ? 1 : 0;
        ClickPlace(other);
        EXPECT_EQ(Game().FirstPick(), a);
        EXPECT_EQ(Game().SecondPick(), b);
        // Nor a pick by keyboard.
        QTest::keyClick(main->PB, Qt::Key_Right);
        ASSERT_TRUE(main->PB->CursorShown());
        QTest::keyClick(main->PB, Qt::Key_Space);
        EXPECT_EQ(Game().FirstPick(), a);
        EXPECT_EQ(Game().SecondPick(), b);

        while (Game().CurrentPlayer() == 1 && !Game().IsFinished()) {
            ASSERT_TRUE(scheduler->Fire()); // its first card; the miss is turned back
            ASSERT_NE(Game().FirstPick(), -1);
            EXPECT_EQ(Game().SecondPick(), -1);
            EXPECT_EQ(scheduler->pending, ComputerTurn::BetweenPicks);
            const int pairsBefore = Game().Pairs(1);
            ASSERT_TRUE(scheduler->Fire()); // its second card
            if (Game().Pairs(1) > pairsBefore) {
                ++computerPairs;
                if (!Game().IsFinished()) {
                    EXPECT_EQ(Game().CurrentPlayer(), 1);
                    EXPECT_EQ(scheduler->pending, ComputerTurn::AfterPair);
                }
            } else {
                ++computerMisses;
                EXPECT_EQ(Game().CurrentPlayer(), 0);
                EXPECT_FALSE(scheduler->pending);
                // Its cards stay open until the player's next click.
                EXPECT_EQ(Game().StateOf(Game().FirstPick()), TileState::Open);
                EXPECT_EQ(Game().StateOf(Game().SecondPick()), TileState::Open);
            }
        }
    }
    ASSERT_TRUE(Game().IsFinished());
    EXPECT_GT(computerPairs, 1);
    EXPECT_GT(computerMisses, 0);
    EXPECT_EQ(Game().Pairs(0) + Game().Pairs(1), 10);
    EXPECT_TRUE(main->Footer->I1->isVisible());
    EXPECT_EQ(dialogs.Texts().last(), "Karten neu mischen?");
}

// A new game, a card count change or an editor end the computer's turn at once; after the
// editor it goes on where it stood.
TEST_F(ComputerGameTest, ANewGameOrAnEditorEndsTheComputersTurnAtOnce) {
    QTest::keyClick(main, Qt::Key_F6);
    auto [a, b] = AMiss();
    ClickPlace(a);
    ClickPlace(b);
    ASSERT_TRUE(scheduler->pending);
    main->NeuesSpiel1Click();
    EXPECT_FALSE(scheduler->pending);
    EXPECT_EQ(Game().CurrentPlayer(), 0);
    EXPECT_EQ(Game().FirstPick(), -1);
    EXPECT_FALSE(Session().ComputerMoving());

    std::tie(a, b) = AMiss();
    ClickPlace(a);
    ClickPlace(b);
    ASSERT_TRUE(scheduler->Fire()); // the computer's first card
    const int first = Game().FirstPick();
    bool pendingInEditor = true;
    QTimer::singleShot(0, [&] {
        pendingInEditor = scheduler->pending.has_value();
        program->Deckkarten().close();
    });
    main->Deckblattauswhlen1Click();
    EXPECT_FALSE(pendingInEditor);
    EXPECT_EQ(Game().FirstPick(), first); // nothing half done meanwhile
    EXPECT_EQ(scheduler->pending, ComputerTurn::BetweenPicks);

    // A card count change deals anew: the computer's turn is over.
    main->N201->trigger();
    EXPECT_FALSE(scheduler->pending);
    EXPECT_FALSE(Session().ComputerMoving());
}

TEST_F(ComputerGameTest, TheOpponentIsWrittenAfterTheEightKeysAndComesBack) {
    QTest::keyClick(main, Qt::Key_F5);
    main->close();
    EXPECT_TRUE(ReadIni().endsWith("Anzahl Spieler=2\r\nKarten entfernen=0\r\nAutomischen=1\r\n"
                                   "DeckAutoSave=1\r\nComputer=2\r\n"))
        << ReadIni().toStdString();
    program.reset();
    TAP& again = Start().Main();
    EXPECT_EQ(again.Session().Computer(), 2);
    EXPECT_TRUE(again.NComputer[1]->isChecked());
    EXPECT_EQ(again.Session().Game().PlayerCount(), 2);
}

} // namespace
