// The text-scaling search: the start height, the steps of 2 toward zero, the widest line, and
// few measurements for a tall panel.
#include "controls/Panel3D.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every height measured after the first round lies on the steps of 2 from the start toward
// zero, and only the widest line is measured again.
void ExpectStepsOfTheWidestLine(const std::vector<std::pair<std::string, int>>& calls, int lines,
                                const std::string& widest) {
    ASSERT_GE(calls.size(), size_t(lines));
    const int start = calls[0].second;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& [line, height] = calls[i];
        if (i < size_t(lines)) {
            EXPECT_EQ(height, start) << "every line is measured at the start";
            continue;
        }
        EXPECT_EQ(line, widest) << "measured again: " << line;
        EXPECT_EQ((start - height) % 2, 0) << height;
        EXPECT_LT(std::abs(height), std::abs(start)) << height;
    }
}

} // namespace

TEST(TextScaleTest, ShrinksTheWidestLineInStepsOfTwo) {
    struct Case {
        const char* name;
        QStringList lines;
        QSize rect;
        std::function<int(const QString&, int)> width;
        int result;
        size_t calls; // 0: not counted
    };
    const auto constant = [](int w) { return [w](const QString&, int) { return w; }; };
    const Case cases[] = {
        {"a line exactly as wide does not shrink", {"a"}, {100, 50}, constant(100), 46, 1},
        {"shrinks until narrower",
         {"a"},
         {185, 50},
         [](const QString&, int h) { return 5 * h; },
         36,
         0},
        {"equal after a step is not yet narrower",
         {"a"},
         {100, 50},
         [](const QString&, int h) { return 2 * h + 12; },
         42,
         0},
        {"two lines start from half the height", {"a", "b"}, {100, 50}, constant(10), 23, 2},
        // From 700 down to 36 are 332 steps: a tall panel measures a handful of them.
        {"a tall panel", {"a"}, {185, 704}, [](const QString&, int h) { return 5 * h; }, 36, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> calls;
        const LineMeasure measure = [&](const QString& line, int h) {
            calls.emplace_back(line.toStdString(), h);
            return c.width(line, h);
        };
        EXPECT_EQ(ScaledFontHeight(c.lines, c.rect, measure), c.result) << c.name;
        if (c.calls > 0) {
            EXPECT_EQ(calls.size(), c.calls) << c.name;
        }
        EXPECT_LE(calls.size(), 12u) << c.name;
        ExpectStepsOfTheWidestLine(calls, int(c.lines.size()), "a");
    }
}

TEST(TextScaleTest, StopsOnceTheHeightLiesWithinFive) {
    struct Case {
        QSize rect;
        int start, result;
    };
    // Odd starts stop at 5; an even start steps from 6 to 4; negative heights move up.
    const Case cases[] = {
        {{10, 49}, 45, 5}, {{10, 50}, 46, 4}, {{10, -14}, -18, -4}, {{10, 8}, 4, 4}};
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> calls;
        const LineMeasure wide = [&](const QString& line, int h) {
            calls.emplace_back(line.toStdString(), h);
            return 1000;
        };
        EXPECT_EQ(ScaledFontHeight({"a"}, c.rect, wide), c.result);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().second, c.start);
        ExpectStepsOfTheWidestLine(calls, 1, "a");
    }
}

TEST(TextScaleTest, KeepsTheFirstWidestLineAfterShrinking) {
    std::vector<std::pair<std::string, int>> calls;
    // At full height "abcd" ties with "wxyz" and wins by coming first; later "wxyz" would be
    // the wider, but only "abcd" is measured again.
    const LineMeasure measure = [&](const QString& line, int h) {
        calls.emplace_back(line.toStdString(), h);
        return line == "wxyz" && h < 46 ? 1000 : int(line.size()) * h;
    };
    // Three lines in 142 pixels start from (142 - 4) div 3 = 46.
    EXPECT_EQ(ScaledFontHeight({"ab", "abcd", "wxyz"}, {170, 142}, measure), 42);
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[1], std::make_pair(std::string("abcd"), 46));
    ExpectStepsOfTheWidestLine(calls, 3, "abcd");
}

TEST(TextScaleTest, PanelStartsFromItsTextRectHeight) {
    for (bool scale : {true, false}) {
        TPanel3D panel;
        panel.resize(185, 54);
        panel.SetBevelOuter(TBevelCut::bvNone);
        panel.SetBorderWidth(2);
        panel.SetText({"Gemino"});
        std::vector<std::pair<std::string, int>> calls;
        panel.SetLineMeasure([&](const QString& line, int h) {
            calls.emplace_back(line.toStdString(), h);
            return 5 * h;
        });
        panel.SetTextScale(scale);
        panel.grab();
        if (!scale) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().second, 46); // (54 - 2 * 2 - 4) div 1
        ExpectStepsOfTheWidestLine(calls, 1, "Gemino");
    }
}
