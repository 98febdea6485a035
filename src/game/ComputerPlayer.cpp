#include "game/ComputerPlayer.h"

#include "game/CardCounts.h"

#include <cassert>
#include <cmath>

namespace {

// Longer than any game lasts: a card that is never forgotten.
constexpr std::int32_t Forever = 1'000'000'000;

int ColumnsOf(int cardCount) {
    for (const CardCountGrid& grid : CardCountGrids)
        if (grid.cards == cardCount)
            return grid.columns;
    assert(false && "a card count without a board");
    return cardCount;
}

// The deal seeds the game's generator from the same clock, most often in the same millisecond;
// with that seed the first draws here would be the deal's own and lead straight to a pair never
// seen. The clock's value is scrambled (a 32-bit integer hash) into a seed of its own.
std::uint32_t Scrambled(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

} // namespace

// Tuned with gemino_computer_bench (10 000 games per pairing, two players, the first move
// alternating). Tries are misses per pair found on 40 cards: a random player about 17.8, a
// perfect memory 0.4. Any memory beats chance by far, so the strengths are spread mainly by how
// soon they forget: "leicht" (3.7) keeps a quarter of what it saw three moves ago, meant for a
// child or a grandparent to beat; "mittel" (1.4) keeps about half of it five moves later;
// "schwer" (0.5) nearly never forgets, yet wins only a quarter of its games against a perfect
// memory. Each beats the one below it in more than 97 % of the games on 40 cards (83 % and more
// on 20). The mix-ups of neighbours are a person's kind of mistake and cost a share of games:
// the same memory without them wins about 50 % against it with them and loses 35 % ("leicht",
// "mittel") or 41 % ("schwer").
ComputerPlayer::Memory ComputerPlayer::MemoryOf(ComputerStrength strength) {
    switch (strength) {
    case ComputerStrength::Leicht:
        return {0.75, 0.30, 0.10};
    case ComputerStrength::Mittel:
        return {0.80, 0.10, 0.08};
    case ComputerStrength::Schwer:
        return {0.95, 0.005, 0.03};
    }
    return NoMemory;
}

ComputerPlayer::ComputerPlayer(GameModel& model, ComputerStrength strength, Clock clock)
    : ComputerPlayer(model, MemoryOf(strength), std::move(clock)) {}

ComputerPlayer::ComputerPlayer(GameModel& model, Memory memory, Clock clock)
    : model_(model), memory_(memory), clock_(std::move(clock)) {
    random_.SetSeed(Scrambled(clock_()));
    ClearMemory();
    model_.AddObserver(*this);
}

ComputerPlayer::~ComputerPlayer() {
    model_.RemoveObserver(*this);
}

void ComputerPlayer::ClearMemory() {
    remembered_.assign(model_.Cards().size(), Remembered{});
    move_ = 0;
}

int ComputerPlayer::RememberedFace(int place) const {
    return Knows(place) ? remembered_[static_cast<size_t>(place)].face : -1;
}

void ComputerPlayer::GameDealt() {
    random_.SetSeed(Scrambled(clock_()));
    ClearMemory();
}

void ComputerPlayer::CardTurned(int place) {
    // A move begins with its first pick; cards seen before it have lived one move longer.
    if (model_.SecondPick() == -1)
        ++move_;
    if (Chance(memory_.remember))
        remembered_[static_cast<size_t>(place)] = {model_.DealtFaces()[static_cast<size_t>(place)],
                                                   move_ + DrawLifetime()};
}

void ComputerPlayer::PairFound(int first, int second) {
    remembered_[static_cast<size_t>(first)] = {};
    remembered_[static_cast<size_t>(second)] = {};
}

int ComputerPlayer::FirstPickPlace() {
    assert(model_.FirstPick() == -1 || model_.SecondPick() != -1);
    const int pairPlace = KnownPairPlace();
    if (pairPlace != -1)
        return PerhapsANeighbour(pairPlace, -1);
    return UnknownPlace(-1);
}

int ComputerPlayer::SecondPickPlace() {
    const int first = model_.FirstPick();
    assert(first != -1 && model_.SecondPick() == -1);
    const int match = RememberedMatch(first);
    if (match != -1)
        return PerhapsANeighbour(match, first);
    return UnknownPlace(first);
}

bool ComputerPlayer::Chance(double chance) {
    constexpr std::uint32_t steps = 1u << 16;
    return random_.Next(steps) < chance * steps;
}

// Forgetting with the same chance at each move is a lifetime drawn once when the card is seen:
// it is still known k moves later with the chance (1 - forget)^k (a geometric distribution).
std::int32_t ComputerPlayer::DrawLifetime() {
    if (memory_.forget <= 0.0)
        return Forever;
    if (memory_.forget >= 1.0)
        return 0;
    constexpr std::uint32_t steps = 1u << 24;
    const double u = (random_.Next(steps) + 1.0) / steps; // in (0, 1]
    const double moves = std::floor(std::log(u) / std::log1p(-memory_.forget));
    return moves < Forever ? static_cast<std::int32_t>(moves) : Forever;
}

bool ComputerPlayer::Knows(int place) const {
    if (place < 0 || place >= static_cast<int>(remembered_.size()))
        return false;
    const Remembered& r = remembered_[static_cast<size_t>(place)];
    return r.face != -1 && r.untilMove >= move_;
}

// Face down, or open only as the miss the next pick turns back; never found, never the move's
// first pick again.
bool ComputerPlayer::CanTurn(int place, int firstPick) const {
    return model_.Cards()[static_cast<size_t>(place)] != -1 && place != firstPick;
}

// One place of the first pair it remembers both cards of, or -1.
int ComputerPlayer::KnownPairPlace() const {
    std::vector<int> placeOfFace(model_.Cards().size() / 2, -1);
    for (int place = 0; place < static_cast<int>(remembered_.size()); ++place) {
        if (!Knows(place) || !CanTurn(place, -1))
            continue;
        int& other = placeOfFace[static_cast<size_t>(remembered_[static_cast<size_t>(place)].face)];
        if (other != -1)
            return other;
        other = place;
    }
    return -1;
}

// The other place it remembers the first pick's face at, or -1.
int ComputerPlayer::RememberedMatch(int firstPick) const {
    const int face = model_.DealtFaces()[static_cast<size_t>(firstPick)];
    for (int place = 0; place < static_cast<int>(remembered_.size()); ++place)
        if (Knows(place) && CanTurn(place, firstPick) &&
            remembered_[static_cast<size_t>(place)].face == face)
            return place;
    return -1;
}

// A place it can turn and remembers nothing of; when it remembers them all, any it can turn.
int ComputerPlayer::UnknownPlace(int firstPick) {
    std::vector<int> unknown;
    std::vector<int> turnable;
    for (int place = 0; place < static_cast<int>(model_.Cards().size()); ++place) {
        if (!CanTurn(place, firstPick))
            continue;
        turnable.push_back(place);
        if (!Knows(place))
            unknown.push_back(place);
    }
    return Any(unknown.empty() ? turnable : unknown);
}

int ComputerPlayer::PerhapsANeighbour(int place, int firstPick) {
    if (!Chance(memory_.confuse))
        return place;
    const int count = static_cast<int>(model_.Cards().size());
    const int columns = ColumnsOf(count);
    std::vector<int> neighbours;
    const auto consider = [&](int p) {
        if (CanTurn(p, firstPick))
            neighbours.push_back(p);
    };
    if (place % columns > 0)
        consider(place - 1);
    if (place % columns < columns - 1)
        consider(place + 1);
    if (place >= columns)
        consider(place - columns);
    if (place + columns < count)
        consider(place + columns);
    return neighbours.empty() ? place : Any(neighbours);
}

int ComputerPlayer::Any(const std::vector<int>& places) {
    if (places.empty())
        return -1;
    return places[random_.Next(static_cast<std::uint32_t>(places.size()))];
}
