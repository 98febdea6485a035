// A GameView that records what the model asks of it, for tests of the rules.
#pragma once

#include "game/GameView.h"

#include <deque>
#include <string>
#include <vector>

// Appends one text per request to calls, in the order they come, so a test can compare the whole
// sequence as plain strings. A question takes its reply from the front of answers, while the
// picture count and the shuffle switch are fields a test sets beforehand; those two const queries
// leave no entry in calls.
class RecordingView : public GameView {
public:
    // Place 3 turned open is recorded as "draw 3 Open".
    void DrawTile(int place, TileState state) override {
        calls.push_back("draw " + std::to_string(place) + " " + Name(state));
    }
    void RepaintBoard() override { calls.push_back("repaint"); }
    void ShowScores() override { calls.push_back("scores"); }
    void SetUpFooter() override { calls.push_back("footer"); }
    void ShowWinner(WinnerSide side) override {
        calls.push_back(side == WinnerSide::Left    ? "winner left"
                        : side == WinnerSide::Right ? "winner right"
                                                    : "winner centre");
    }
    void SetRemovePairsTick(bool on) override { calls.push_back(on ? "tick on" : "tick off"); }
    void ChangeGrid() override { calls.push_back("grid"); }
    bool AskYesNo(const std::string& question) override {
        calls.push_back("ask " + question);
        // An empty queue answers no: with answers {true, false}, three questions get yes, no, no.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    void ShowError(const std::string& text) override { calls.push_back("error " + text); }
    int FacePictureCount() const override { return facePictures; }
    bool AutoShuffle() const override { return autoShuffle; }
    void ShuffleFacePictures() override { calls.push_back("shuffle"); }

    static std::string Name(TileState state) {
        return state == TileState::Back ? "Back" : state == TileState::Open ? "Open" : "Found";
    }

    std::vector<std::string> calls;
    std::deque<bool> answers;
    int facePictures = 50;
    bool autoShuffle = false;
};
