#include "game/ComputerPlayer.h"
#include "GameModelTestAccess.h"
#include "RecordingView.h"
#include "game/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Memory = ComputerPlayer::Memory;

class ComputerPlayerTest : public ::testing::Test {
protected:
    // A new deal with every pair side by side: places 2k and 2k + 1 hold face k.
    void DealSideBySide(int cardCount) {
        model.SetCardCount(cardCount);
        model.NewGame();
        for (int p = 0; p < cardCount; ++p)
            SetFace(p, p / 2);
        view.calls.clear();
    }

    void SetFace(int place, int face) {
        GameModelTestAccess::Cards(model)[static_cast<size_t>(place)] = face;
        GameModelTestAccess::DealtFaces(model)[static_cast<size_t>(place)] = face;
    }

    void Click(int place) {
        model.SetHoverPlace(place);
        model.PBMouseUp(MouseButton::Left);
    }

    void ClickAll(const std::vector<int>& places) {
        for (int place : places)
            Click(place);
    }

    RecordingView view;
    Random random;
    // Moves on at each call, so every deal (and every reseeding of the computer) differs.
    std::uint32_t time = 36000000;
    Clock clock = [this] { return time++; };
    GameModel model{view, random, clock};
};

// The share of cards still remembered some moves after they were seen: two cards are seen in
// the first move, then one more move of other cards follows per move of age.
struct AgeCase {
    ComputerStrength strength;
    int age;
    double least;
    double most;
};

class RememberedShare : public ComputerPlayerTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(RememberedShare, FallsWithTheMovesSinceACardWasSeen) {
    const AgeCase c = GetParam();
    ComputerPlayer computer(model, c.strength, clock);
    constexpr int games = 400;
    int remembered = 0;
    for (int game = 0; game < games; ++game) {
        DealSideBySide(100);
        for (int move = 0; move <= c.age; ++move)
            ClickAll({4 * move, 4 * move + 2}); // faces 2 move and 2 move + 1: a miss
        remembered += computer.RememberedFace(0) == 0;
        remembered += computer.RememberedFace(2) == 1;
    }
    const double share = remembered / (2.0 * games);
    EXPECT_GE(share, c.least);
    EXPECT_LE(share, c.most);
}

// "schwer" keeps nearly all it saw, "leicht" forgets most of it within a few moves.
INSTANTIATE_TEST_SUITE_P(Strengths, RememberedShare,
                         ::testing::Values(AgeCase{ComputerStrength::Schwer, 0, 0.90, 1.0},
                                           AgeCase{ComputerStrength::Schwer, 20, 0.80, 1.0},
                                           AgeCase{ComputerStrength::Mittel, 0, 0.70, 0.90},
                                           AgeCase{ComputerStrength::Mittel, 5, 0.35, 0.60},
                                           AgeCase{ComputerStrength::Leicht, 0, 0.65, 0.85},
                                           AgeCase{ComputerStrength::Leicht, 4, 0.0, 0.30}));

// What it turns after the other player's moves (seen, on a side-by-side deal of 20 cards):
// its own first pick, or the first pick given; then its second.
struct ChoiceCase {
    const char* name;
    std::vector<int> seen;
    int givenFirst;                 // -1: its own
    std::vector<int> firstAllowed;  // empty: any
    bool partner;                   // the second pick is the first pick's partner
    std::vector<int> secondAllowed; // else one of these (empty: any)
};

bool Contains(const std::vector<int>& places, int place) {
    return std::find(places.begin(), places.end(), place) != places.end();
}

std::vector<int> AllBut(const std::set<int>& left) {
    std::vector<int> places;
    for (int p = 0; p < 20; ++p)
        if (!left.count(p))
            places.push_back(p);
    return places;
}

TEST_F(ComputerPlayerTest, ChoicesFromAPerfectMemory) {
    const std::vector<int> evens{0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
    const std::vector<int> odds{1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
    const ChoiceCase cases[] = {
        // The last miss (4, 1) is still open; the pick turns it back first.
        {"a known pair is taken", {0, 2, 4, 1}, -1, {0, 1}, true, {}},
        {"a turned card's known match is taken", {0, 2}, 3, {}, true, {}},
        {"its own unknown card is completed", evens, -1, odds, true, {}},
        {"without a known match a second unknown card", {0, 2}, 5, {}, false, AllBut({0, 2, 5})},
        {"unknown cards first", {0, 2, 4, 6}, -1, AllBut({0, 2, 4, 6}), false, {}},
    };
    ComputerPlayer computer(model, ComputerPlayer::PerfectMemory, clock);
    for (const ChoiceCase& c : cases) {
        for (int deal = 0; deal < 30; ++deal) {
            SCOPED_TRACE(c.name);
            DealSideBySide(20);
            ClickAll(c.seen);
            const int first = c.givenFirst != -1 ? c.givenFirst : computer.FirstPickPlace();
            ASSERT_TRUE(c.firstAllowed.empty() || Contains(c.firstAllowed, first)) << first;
            Click(first);
            const int second = computer.SecondPickPlace();
            EXPECT_NE(second, first);
            if (c.partner) {
                EXPECT_EQ(second, first ^ 1) << first;
            } else {
                EXPECT_TRUE(c.secondAllowed.empty() || Contains(c.secondAllowed, second)) << second;
            }
        }
    }
}

// The two picks of every move of whole games between two computers: the first a card it can
// turn (face down, or the miss the pick turns back), the second a face-down card.
struct WholeGameCase {
    Memory memory;
    int cards;
};

class WholeGames : public ComputerPlayerTest,
                   public ::testing::WithParamInterface<WholeGameCase> {};

TEST_P(WholeGames, NeverPickAFoundOrOpenCardNorOnePlaceTwice) {
    const WholeGameCase c = GetParam();
    model.SetCardCount(c.cards);
    model.SetPlayerCount(2);
    ComputerPlayer left(model, c.memory, clock);
    ComputerPlayer right(model, ComputerStrength::Mittel, clock);
    for (int game = 0; game < 20; ++game) {
        model.NewGame();
        int moves = 0;
        while (!model.IsFinished()) {
            ASSERT_LT(++moves, 20 * c.cards) << "the game does not end";
            ComputerPlayer& mover = model.CurrentPlayer() == 0 ? left : right;
            const int openMiss[2] = {model.FirstPick(), model.SecondPick()};
            const int first = mover.FirstPickPlace();
            ASSERT_GE(first, 0);
            ASSERT_LT(first, c.cards);
            ASSERT_NE(model.StateOf(first), TileState::Found);
            ASSERT_TRUE(model.StateOf(first) == TileState::Back || first == openMiss[0] ||
                        first == openMiss[1]);
            Click(first);
            ASSERT_EQ(model.FirstPick(), first);
            const int second = mover.SecondPickPlace();
            ASSERT_GE(second, 0);
            ASSERT_LT(second, c.cards);
            ASSERT_EQ(model.StateOf(second), TileState::Back) << first << " then " << second;
            Click(second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Memories, WholeGames,
    ::testing::Values(WholeGameCase{ComputerPlayer::NoMemory, 20},
                      WholeGameCase{ComputerPlayer::MemoryOf(ComputerStrength::Leicht), 40},
                      WholeGameCase{ComputerPlayer::MemoryOf(ComputerStrength::Mittel), 60},
                      WholeGameCase{ComputerPlayer::MemoryOf(ComputerStrength::Schwer), 80},
                      WholeGameCase{ComputerPlayer::PerfectMemory, 100},
                      WholeGameCase{Memory{1.0, 0.0, 1.0}, 20}));

// Every pick of two whole games in a row between "leicht" (left) and "schwer" (right) on 40
// cards.
std::vector<std::vector<int>> PlayedPicks(const Clock& clock) {
    RecordingView view;
    Random random;
    GameModel model(view, random, clock);
    model.SetCardCount(40);
    model.SetPlayerCount(2);
    ComputerPlayer left(model, ComputerStrength::Leicht, clock);
    ComputerPlayer right(model, ComputerStrength::Schwer, clock);
    std::vector<std::vector<int>> games;
    for (int game = 0; game < 2; ++game) {
        model.NewGame();
        std::vector<int>& picks = games.emplace_back();
        while (!model.IsFinished() && picks.size() < 2000) {
            ComputerPlayer& mover = model.CurrentPlayer() == 0 ? left : right;
            for (int pick = 0; pick < 2; ++pick) {
                picks.push_back(pick == 0 ? mover.FirstPickPlace() : mover.SecondPickPlace());
                model.SetHoverPlace(picks.back());
                model.PBMouseUp(MouseButton::Left);
            }
        }
        EXPECT_TRUE(model.IsFinished());
    }
    return games;
}

TEST(ComputerPlayerReplay, AFixedClockReplaysTheSameGame) {
    const auto games = PlayedPicks([] { return 45296789u; });
    EXPECT_GE(games[0].size(), 40u);
    // Each deal seeds it again, after all the draws of the game before.
    EXPECT_EQ(games[1], games[0]);
    EXPECT_EQ(PlayedPicks([] { return 45296789u; }), games);
    // Its draws do come from the clock: another time plays another game.
    EXPECT_NE(PlayedPicks([] { return 45296790u; })[0], games[0]);
}

// The deal and the computer are seeded from the same clock, mostly in the same millisecond;
// its first unknown card must not be where the deal put its first pair.
TEST(ComputerPlayerReplay, FirstPicksDoNotFollowTheDeal) {
    RecordingView view;
    Random random;
    std::uint32_t time = 1000;
    const Clock clock = [&time] { return time; };
    GameModel model(view, random, clock);
    ComputerPlayer computer(model, ComputerStrength::Mittel, clock);
    constexpr int deals = 400;
    std::map<int, int> firstFaces;
    for (int deal = 0; deal < deals; ++deal, time += 7919) {
        model.NewGame();
        view.calls.clear();
        ++firstFaces[model.Cards()[static_cast<size_t>(computer.FirstPickPlace())]];
    }
    // Each of the 10 faces about 40 times.
    int most = 0;
    for (const auto& [face, n] : firstFaces)
        most = std::max(most, n);
    EXPECT_LT(most, deals * 15 / 100);
    EXPECT_EQ(firstFaces.size(), 10u);
}

// Going for a remembered place (q, whose match the first pick 0 shows), it turns a neighbour
// with the chance given: only left, right, above or below, within the board, never a found card.
struct NeighbourCase {
    int place;
    std::vector<int> foundPairs; // found before, two places each (side by side)
    std::set<int> neighbours;
};

TEST_F(ComputerPlayerTest, ConfusesARememberedPlaceOnlyWithItsNeighbours) {
    // 40 cards: 8 columns, 5 rows.
    const NeighbourCase cases[] = {
        {19, {}, {18, 20, 11, 27}}, {19, {10, 11, 26, 27}, {18, 20}},
        {16, {}, {17, 8, 24}},      {23, {}, {22, 15, 31}},
        {39, {}, {38, 31}},
    };
    const Memory confusing{1.0, 0.0, 0.4};
    ComputerPlayer computer(model, confusing, clock);
    constexpr int trials = 1000;
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.place);
        std::map<int, int> picks;
        for (int trial = 0; trial < trials; ++trial) {
            DealSideBySide(40);
            // Face 0 at places 0 and q.
            SetFace(1, c.place / 2);
            SetFace(c.place, 0);
            ClickAll(c.foundPairs);
            ClickAll({c.place, 2, 0}); // sees q in a miss, then turns 0 as if its first pick
            ++picks[computer.SecondPickPlace()];
        }
        EXPECT_NEAR(picks[c.place], trials * 0.6, trials * 0.05);
        int confused = 0;
        for (const auto& [place, n] : picks) {
            if (place == c.place)
                continue;
            EXPECT_TRUE(c.neighbours.count(place)) << place;
            confused += n;
        }
        const double each = trials * 0.4 / static_cast<double>(c.neighbours.size());
        for (int n : c.neighbours)
            EXPECT_NEAR(picks[n], each, each * 0.35) << n;
        EXPECT_EQ(confused + picks[c.place], trials);
    }
}

TEST_F(ComputerPlayerTest, ANewDealAndAFoundPairLeaveItsMemory) {
    ComputerPlayer computer(model, ComputerPlayer::PerfectMemory, clock);
    DealSideBySide(20);
    ClickAll({0, 2, 4, 6, 0, 1});
    EXPECT_EQ(computer.RememberedFace(0), -1);
    EXPECT_EQ(computer.RememberedFace(1), -1);
    EXPECT_EQ(computer.RememberedFace(2), 1);
    EXPECT_EQ(computer.RememberedFace(4), 2);
    EXPECT_EQ(computer.RememberedFace(6), 3);

    model.NewGame();
    for (int p = 0; p < 20; ++p)
        EXPECT_EQ(computer.RememberedFace(p), -1) << p;

    ClickAll({3, 5});
    EXPECT_NE(computer.RememberedFace(3), -1);
    computer.ClearMemory();
    EXPECT_EQ(computer.RememberedFace(3), -1);
    EXPECT_EQ(computer.RememberedFace(5), -1);
}

TEST_F(ComputerPlayerTest, ABiggerBoardIsANewDealWithMorePlacesToRemember) {
    ComputerPlayer computer(model, ComputerPlayer::PerfectMemory, clock);
    DealSideBySide(20);
    ClickAll({3, 5});
    model.NClick(40);
    EXPECT_EQ(model.CardCount(), 40);
    for (int p = 0; p < 40; ++p)
        EXPECT_EQ(computer.RememberedFace(p), -1) << p;
    ClickAll({31, 39});
    EXPECT_EQ(computer.RememberedFace(31), model.DealtFaces()[31]);
    EXPECT_EQ(computer.RememberedFace(39), model.DealtFaces()[39]);
}

} // namespace
