/*
 * Drives a GameModel with simulated clicks and compares the calls it makes on a RecordingView,
 * kept as a list of strings, with the expected ones. Most tests deal a board whose pairs lie side
 * by side, so they know which clicks match and which miss. The model takes its time from a clock
 * the fixture controls, which makes its deals repeatable. The record keeps growing, so tests clear
 * it after their set-up, and they fill view.answers before the click that leads to a question.
 */
#include "game/GameModel.h"
#include "GameModelTestAccess.h"
#include "RecordingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using Calls = std::vector<std::string>;

namespace {

// The model is built from the view, the generator and the clock, so it must stay the last member:
// members are constructed in the order they are declared.
class GameModelTest : public ::testing::Test {
protected:
    // Every pair lies side by side: places 2k and 2k + 1 hold face k.
    void DealSideBySide(int cardCount, int players = 1) {
        // The count is written directly, which also allows a board of 4 cards. It must be set
        // before NewGame, which deals for that count; the faces are overwritten only afterwards,
        // in both lists, because the model keeps the dealt faces apart from the cards still in
        // play.
        GameModelTestAccess::CardCount(model) = cardCount;
        model.SetPlayerCount(players);
        model.NewGame();
        for (int p = 0; p < cardCount; ++p)
            GameModelTestAccess::Cards(model)[static_cast<size_t>(p)] =
                GameModelTestAccess::DealtFaces(model)[static_cast<size_t>(p)] = p / 2;
        view.calls.clear();
    }

    // The mouse release carries no position: the model acts on the hover place set just before,
    // and -1 stands for a click outside the board.
    void Click(int place, MouseButton button = MouseButton::Left) {
        model.SetHoverPlace(place);
        model.PBMouseUp(button);
    }

    RecordingView view;
    Random random;
    // This value stands still unless a test changes it, so repeated deals start from the same
    // seed.
    std::uint32_t time = 36000000;
    GameModel model{view, random, [this] { return time; }};
};

TEST_F(GameModelTest, DealPutsEveryFaceTwiceForEachCardCount) {
    for (int count : {20, 40, 60, 80, 100}) {
        model.SetCardCount(count);
        model.NewGame();
        std::map<int, int> seen;
        for (int face : model.Cards())
            ++seen[face];
        ASSERT_EQ(static_cast<int>(seen.size()), count / 2) << count;
        for (const auto& [face, n] : seen) {
            EXPECT_GE(face, 0);
            EXPECT_LT(face, count / 2);
            EXPECT_EQ(n, 2) << "face " << face << " at " << count;
        }
        // The two lists are equal only until a pair is found, when its entries in Cards become -1.
        EXPECT_EQ(model.DealtFaces(), model.Cards());
        EXPECT_EQ(model.FirstPick(), -1);
        EXPECT_EQ(model.SecondPick(), -1);
        EXPECT_EQ(model.Tries(0) + model.Tries(1) + model.Pairs(0) + model.Pairs(1), 0);
        EXPECT_EQ(model.CurrentPlayer(), 0);
    }
}

// The expected boards were computed apart from the program, straight from the generator's
// formula: seed := seed * 134775813 + 1, draw := (seed * n) >> 32, reseeded once per pair.
TEST_F(GameModelTest, DealForFixedClockMatchesTheGeneratorFormula) {
    // With the clock standing still, each pair starts from seed 36000000 again, and only the
    // number of free places shrinks. For face 0 the draws below 20 and 19 are 16 and 0, so it lies
    // at places 16 and 0. For face 1 the same seed gives 14 below 18 and 0 below 17, counted among
    // the places still free: 15 and 1.
    model.NewGame();
    EXPECT_EQ(model.Cards(), (std::vector<std::int32_t>{0, 1, 6, 5, 5, 9, 3, 2, 6, 8,
                                                        3, 9, 4, 4, 2, 1, 0, 7, 8, 7}));

    // A clock that moves on by one millisecond per pair.
    time = 45296789;
    GameModel ticking(view, random, [this] { return time++; });
    ticking.NewGame();
    EXPECT_EQ(ticking.Cards(), (std::vector<std::int32_t>{7, 5, 1, 8, 6, 0, 9, 3, 5, 0,
                                                          1, 2, 4, 6, 4, 3, 9, 8, 2, 7}));
}

// The shuffle has to come before the repaint, or the board would be drawn with the pictures in
// their old order.
TEST_F(GameModelTest, NewGameOrderShufflesOnlyWithAutoShuffle) {
    model.NewGame();
    EXPECT_EQ(view.calls, (Calls{"footer", "scores", "repaint"}));
    view.calls.clear();
    view.autoShuffle = true;
    model.NewGame();
    EXPECT_EQ(view.calls, (Calls{"footer", "scores", "shuffle", "repaint"}));
}

TEST_F(GameModelTest, PickStateTable) {
    struct Case {
        const char* name;
        std::vector<int> before; // clicks that set up the state
        // A place, -1 for outside the board, or -2 for a right click.
        int click;
        int first, second;
        Calls calls;
    };
    // On this deal 4 and 5 are a pair, and 4 and 6 are a miss. A miss stays open until the next
    // left click, which turns both cards back wherever it lands, and only then turns the clicked
    // card if that one is face down. This is why clicking 6 while 4 and 6 are open gives two
    // "Back" calls and then opens 6 as the new first pick.
    const std::vector<Case> cases = {
        {"idle, face down", {}, 4, 4, -1, {"draw 4 Open"}},
        {"idle, outside", {}, -1, -1, -1, {}},
        {"idle, past the board", {}, 57, -1, -1, {}},
        {"one open, same card", {4}, 4, 4, -1, {}},
        {"one open, outside", {4}, -1, 4, -1, {}},
        {"one open, miss", {4}, 6, 4, 6, {"draw 6 Open", "scores"}},
        {"one open, match",
         {4},
         5,
         -1,
         -1,
         {"draw 5 Open", "draw 4 Found", "draw 5 Found", "scores"}},
        {"one open, found place", {0, 1, 4}, 0, 4, -1, {}},
        {"two open, outside", {4, 6}, -1, -1, -1, {"draw 4 Back", "draw 6 Back"}},
        {"two open, found place", {0, 1, 4, 6}, 1, -1, -1, {"draw 4 Back", "draw 6 Back"}},
        {"two open, one of them", {4, 6}, 6, 6, -1, {"draw 4 Back", "draw 6 Back", "draw 6 Open"}},
        {"two open, right button", {4, 6}, -2, 4, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DealSideBySide(20);
        for (int place : c.before)
            Click(place);
        // Drops the calls of the set-up clicks, so that only the tested click is compared.
        view.calls.clear();
        if (c.click == -2)
            Click(4, MouseButton::Right);
        else
            Click(c.click);
        EXPECT_EQ(model.FirstPick(), c.first);
        EXPECT_EQ(model.SecondPick(), c.second);
        EXPECT_EQ(view.calls, c.calls);
    }
}

// A second watcher of the game, as an accessibility layer or a computer player is.
class RecordingObserver : public GameObserver {
public:
    // Only a reference is kept, so the list must outlive the observer.
    explicit RecordingObserver(Calls& calls) : calls_(calls) {}
    void GameDealt() override { calls_.push_back("dealt"); }
    void CardTurned(int place) override { calls_.push_back("turned " + std::to_string(place)); }
    void CardsTurnedBack(int first, int second) override {
        calls_.push_back("back " + std::to_string(first) + " " + std::to_string(second));
    }
    void PairFound(int first, int second) override {
        calls_.push_back("pair " + std::to_string(first) + " " + std::to_string(second));
    }
    void PairMissed(int first, int second) override {
        calls_.push_back("miss " + std::to_string(first) + " " + std::to_string(second));
    }
    void TurnPassed(int player) override { calls_.push_back("turn " + std::to_string(player)); }
    void GameEnded() override { calls_.push_back("ended"); }

private:
    Calls& calls_;
};

// Observers hear each event after the view drew it, in the view's order; the end comes before
// the question whether to deal again, and a new deal after the answer.
TEST_F(GameModelTest, ObserversHearWhatHappenedAfterTheViewDrewIt) {
    // Faces 0 0 1 1. The observers are added after this deal, so the only "dealt" they hear is the
    // one that follows the Yes at the end.
    DealSideBySide(4, 2);
    Calls heard;
    RecordingObserver observer(heard);
    model.AddObserver(observer);
    // The observer writes into the view's record, so both orders show in one list.
    RecordingObserver interleaved(view.calls);
    model.AddObserver(interleaved);
    Click(0);
    Click(2); // a miss of the left player: the turn passes
    Click(2); // turns both back and picks 2 again
    Click(3); // the right player's pair
    // Must be in place before the last pair is found, since that click asks the question and deals
    // again within the same call.
    view.answers = {true};
    Click(0);
    Click(1); // the last pair: the end, then the new deal
    EXPECT_EQ(heard, (Calls{"turned 0", "turned 2", "miss 0 2", "turn 1", "back 0 2", "turned 2",
                            "turned 3", "pair 2 3", "turned 0", "turned 1", "pair 0 1", "ended",
                            "dealt"}));
    // Index of the first such entry. An entry that is absent gives the length of the list, so it
    // can never count as the earlier of two.
    const auto at = [this](const std::string& call) {
        return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
    };
    EXPECT_LT(at("draw 2 Open"), at("turned 2"));
    EXPECT_LT(at("draw 3 Found"), at("pair 2 3"));
    EXPECT_LT(at("winner right"), at("ended"));
    EXPECT_LT(at("ended"), at("ask Karten neu mischen?"));

    // After its removal the observer must not hear this deal, so the count stays at one.
    model.RemoveObserver(observer);
    model.NewGame();
    EXPECT_EQ(heard.back(), "dealt");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "dealt"), 1);
}

TEST_F(GameModelTest, MatchKeepsTurnMissPassesItOnlyWithTwoPlayers) {
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        DealSideBySide(20, players);
        Click(0);
        Click(1); // match
        EXPECT_EQ(model.Pairs(0), 1);
        EXPECT_EQ(model.CurrentPlayer(), 0);
        Click(2);
        Click(4); // miss
        // The match before it is not counted as a try: one match and one miss give 1.
        EXPECT_EQ(model.Tries(0), 1);
        EXPECT_EQ(model.CurrentPlayer(), players == 2 ? 1 : 0);
        EXPECT_EQ(model.Cards()[0], -1);
        EXPECT_EQ(model.Cards()[1], -1);
    }
}

// The marker follows the comparison of pairs: 5 to 5 is the centre, 6 to 4 the left and 3 to 7 the
// right.
TEST_F(GameModelTest, EndOfGamePlacesMarkerAndAsks) {
    struct Case {
        int leftPairs;
        const char* marker;
    };
    for (const Case& c :
         {Case{5, "winner centre"}, Case{6, "winner left"}, Case{3, "winner right"}}) {
        SCOPED_TRACE(c.marker);
        DealSideBySide(20, 2);
        // The left player finds leftPairs pairs, misses once, the right player finds the rest.
        for (int face = 0; face < c.leftPairs; ++face) {
            Click(2 * face);
            Click(2 * face + 1);
        }
        // The first two faces not yet found make the miss. With 5 left pairs these are places 10
        // and 12, and the turn passes to the right player, whose first click on 10 turns both back
        // and picks 10 again.
        const int spare = c.leftPairs == 10 ? 0 : 2 * c.leftPairs;
        Click(spare);
        Click(spare + 2);
        ASSERT_EQ(model.CurrentPlayer(), 1);
        view.answers = {false};
        for (int face = c.leftPairs; face < 10; ++face) {
            Click(2 * face);
            Click(2 * face + 1);
        }
        EXPECT_EQ(model.Pairs(0), c.leftPairs);
        EXPECT_EQ(model.Pairs(1), 10 - c.leftPairs);
        // Only the last four calls matter here: the marker comes before the question, and the
        // scores are written again after the No.
        const Calls tail(view.calls.end() - 4, view.calls.end());
        EXPECT_EQ(tail, (Calls{c.marker, "scores", "ask Karten neu mischen?", "scores"}));
        // With No the finished board stays and picks do nothing.
        view.calls.clear();
        Click(0);
        EXPECT_TRUE(view.calls.empty());
        EXPECT_TRUE(model.IsFinished());
    }
}

// Clicking the places in order finds a pair with every second click, so the twentieth ends the
// game. The zero pairs and the absence of -1 among the cards show that a new deal has replaced the
// finished board.
TEST_F(GameModelTest, OnePlayerGameEndsWithMarkerLeftAndYesDealsAgain) {
    DealSideBySide(20);
    view.answers = {true};
    for (int place = 0; place < 20; ++place)
        Click(place);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "winner left"), view.calls.end());
    EXPECT_FALSE(model.IsFinished());
    EXPECT_EQ(model.Pairs(0), 0);
    EXPECT_EQ(std::count(model.Cards().begin(), model.Cards().end(), -1), 0);
}

TEST_F(GameModelTest, CardCountChangeNeedsHalfAsManyPictures) {
    DealSideBySide(40);
    // A board of 20 cards needs 10 pictures, so 9 is just too few and 10 just enough. The refusal
    // must come before anything changes, which is why the error is the only call.
    view.facePictures = 9;
    model.NClick(20);
    EXPECT_EQ(view.calls, (Calls{"error Sie haben nicht genug Spielkarten!"}));
    EXPECT_EQ(model.CardCount(), 40);
    EXPECT_EQ(model.Cards()[0], 0); // the game in progress stays

    view.calls.clear();
    view.facePictures = 10;
    // Place 35 exists on 40 cards but not on 20, so the change has to reset the hover place to -1.
    model.SetHoverPlace(35);
    model.NClick(20);
    EXPECT_EQ(model.CardCount(), 20);
    EXPECT_EQ(model.Cards().size(), 20u);
    EXPECT_EQ(model.HoverPlace(), -1);
    EXPECT_EQ(view.calls.front(), "grid");
    EXPECT_EQ(view.calls.back(), "repaint");
}

TEST_F(GameModelTest, SameCardCountDealsAgainSamePlayerCountDoesNot) {
    DealSideBySide(20);
    model.NClick(20);
    EXPECT_EQ(view.calls.back(), "repaint");
    view.calls.clear();
    // One player is already set, so nothing may happen; otherwise a click on the current choice
    // would throw away the running game.
    model.N1SClick(1);
    EXPECT_TRUE(view.calls.empty());
    model.N1SClick(2);
    EXPECT_EQ(model.PlayerCount(), 2);
    EXPECT_EQ(view.calls.back(), "repaint");
}

// Places 2 and 3 are drawn again as found, while the open card 4 keeps its state and gets no draw
// call. Switching the option must not touch the picks or the score.
TEST_F(GameModelTest, RemovePairsRedrawsOnlyFoundPlaces) {
    DealSideBySide(20);
    Click(2);
    Click(3); // found
    Click(4); // open
    view.calls.clear();
    model.Wegnehmen1Click();
    EXPECT_TRUE(model.RemovePairs());
    EXPECT_EQ(view.calls, (Calls{"tick on", "draw 2 Found", "draw 3 Found"}));
    EXPECT_EQ(model.FirstPick(), 4);
    EXPECT_EQ(model.Pairs(0), 1);
}

} // namespace
