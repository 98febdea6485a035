// How strong the computer opponent plays: games on the real game model between a random player,
// each strength and a perfect memory, printed as a table of win rates and tries per pair found.
// A plain program, not a Google Benchmark: what it measures is play, not time.
//
//     gemino_computer_bench [GAMES]     (10000 games per pairing and board size by default)
#include "game/ComputerPlayer.h"
#include "game/GameModel.h"
#include "game/GameView.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The model's view, drawing nothing; a finished game is not dealt again.
class SilentView : public GameView {
public:
    void DrawTile(int, TileState) override {}
    void RepaintBoard() override {}
    void ShowScores() override {}
    void SetUpFooter() override {}
    void ShowWinner(WinnerSide) override {}
    void SetRemovePairsTick(bool) override {}
    void ChangeGrid() override {}
    bool AskYesNo(const std::string&) override { return false; }
    void ShowError(const std::string&) override {}
    int FacePictureCount() const override { return 50; }
    bool AutoShuffle() const override { return false; }
    void ShuffleFacePictures() override {}
};

struct Kind {
    const char* name;
    ComputerPlayer::Memory memory;
};

const std::array<Kind, 5> Kinds{{
    {"random", ComputerPlayer::NoMemory},
    {"leicht", ComputerPlayer::MemoryOf(ComputerStrength::Leicht)},
    {"mittel", ComputerPlayer::MemoryOf(ComputerStrength::Mittel)},
    {"schwer", ComputerPlayer::MemoryOf(ComputerStrength::Schwer)},
    {"perfect", ComputerPlayer::PerfectMemory},
}};

// The games of one pairing, counted per kind (not per seat).
struct Score {
    int wins[2] = {0, 0};
    int ties = 0;
    long tries[2] = {0, 0};
    long pairs[2] = {0, 0};
};

void Pick(GameModel& model, int place) {
    model.SetHoverPlace(place);
    model.PBMouseUp(MouseButton::Left);
    // A pick the model ignores would repeat for ever.
    if (place < 0 || model.StateOf(place) == TileState::Back) {
        std::fprintf(stderr, "the model refused the pick of place %d\n", place);
        std::exit(1);
    }
}

// Kind a and kind b play games games; a moves first in the even games, b in the odd ones.
Score Play(int cards, const Kind& a, const Kind& b, int games, std::mt19937& times) {
    SilentView view;
    Random random;
    const Clock clock = [&times] { return static_cast<std::uint32_t>(times()); };
    GameModel model(view, random, clock);
    model.SetCardCount(cards);
    model.SetPlayerCount(2);
    ComputerPlayer players[2] = {{model, a.memory, clock}, {model, b.memory, clock}};
    Score score;
    for (int game = 0; game < games; ++game) {
        const int left = game % 2; // the kind on the left seat, who moves first
        model.NewGame();
        while (!model.IsFinished()) {
            ComputerPlayer& mover = players[model.CurrentPlayer() == 0 ? left : 1 - left];
            Pick(model, mover.FirstPickPlace());
            Pick(model, mover.SecondPickPlace());
        }
        for (int seat = 0; seat < 2; ++seat) {
            const int kind = seat == 0 ? left : 1 - left;
            score.tries[kind] += model.Tries(seat);
            score.pairs[kind] += model.Pairs(seat);
        }
        const int leftPairs = model.Pairs(0);
        const int rightPairs = model.Pairs(1);
        if (leftPairs == rightPairs)
            ++score.ties;
        else
            ++score.wins[leftPairs > rightPairs ? left : 1 - left];
    }
    return score;
}

double Percent(int part, int games) {
    return 100.0 * part / games;
}

struct Target {
    const char* what;
    int kind;     // whose rate
    int opponent; // against whom
    bool wins;    // the kind's wins (else its losses)
    double least; // per cent
};

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (games <= 0) {
        std::fprintf(stderr, "usage: %s [GAMES]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 times(20240525u); // the clock: one fixed sequence, so each run plays alike
    constexpr int kinds = static_cast<int>(Kinds.size());
    bool allHold = true;

    for (int cards : {20, 40, 100}) {
        Score scores[kinds][kinds]; // [stronger][weaker], the stronger as a, the weaker as b
        long tries[kinds] = {};
        long pairs[kinds] = {};
        for (int strong = 1; strong < kinds; ++strong) {
            for (int weak = 0; weak < strong; ++weak) {
                const Score s = Play(cards, Kinds[strong], Kinds[weak], games, times);
                scores[strong][weak] = s;
                tries[strong] += s.tries[0];
                pairs[strong] += s.pairs[0];
                tries[weak] += s.tries[1];
                pairs[weak] += s.pairs[1];
            }
        }

        std::printf("%d cards, %d games per pairing, the first move alternating\n\n", cards, games);
        std::printf("tries (misses, as the footer counts them) per pair found, over all games:\n");
        for (int k = 0; k < kinds; ++k)
            std::printf("  %-8s %5.2f\n", Kinds[k].name, static_cast<double>(tries[k]) / pairs[k]);
        std::printf("\n  %-18s %8s %8s %8s\n", "pairing", "wins", "losses", "ties");
        for (int strong = 1; strong < kinds; ++strong) {
            for (int weak = 0; weak < strong; ++weak) {
                const Score& s = scores[strong][weak];
                const std::string pairing =
                    std::string(Kinds[strong].name) + " - " + Kinds[weak].name;
                std::printf("  %-18s %7.1f%% %7.1f%% %7.1f%%\n", pairing.c_str(),
                            Percent(s.wins[0], games), Percent(s.wins[1], games),
                            Percent(s.ties, games));
            }
        }
        std::printf("\n");

        if (cards != 40)
            continue;
        const Target targets[] = {
            {"leicht beats random", 1, 0, true, 60.0},
            {"mittel beats leicht", 2, 1, true, 70.0},
            {"schwer beats mittel", 3, 2, true, 70.0},
            {"leicht loses to mittel", 1, 2, false, 50.0},
            {"schwer loses to perfect", 3, 4, false, 30.0},
        };
        std::printf("targets on 40 cards:\n");
        for (const Target& t : targets) {
            const bool strongFirst = t.kind > t.opponent;
            const Score& s = strongFirst ? scores[t.kind][t.opponent] : scores[t.opponent][t.kind];
            const int own = strongFirst ? 0 : 1;
            const int count = t.wins ? s.wins[own] : s.wins[1 - own];
            const double rate = Percent(count, games);
            const bool holds = t.least == 50.0 ? rate > t.least : rate >= t.least;
            allHold = allHold && holds;
            std::printf("  %-24s %s %4.0f %%: %5.1f %%  %s\n", t.what,
                        t.least == 50.0 ? "> " : ">=", t.least, rate, holds ? "holds" : "MISSED");
        }
        std::printf("\n");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f s\n", seconds);
    return allHold ? 0 : 1;
}
