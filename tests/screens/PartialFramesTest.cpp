// Whole runs drawn as a window with a kept picture draws them: each frame only where it differs
// from the frame before, on top of that frame's picture. Every such frame must equal the same
// frame drawn whole, pixel for pixel.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/screens/ScenarioRun.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;

struct Checked {
    long frames = -1;
    long inPart = -1;
    long differed = -1;
};

Checked checkedFrames(const ScenarioResult& r) {
    std::smatch m;
    Checked c;
    if (std::regex_search(
            r.log, m,
            std::regex("(\\d+) frames checked against whole ones \\((\\d+) drawn in part, \\d+ not "
                       "drawn\\), (\\d+) differed"))) {
        c.frames = std::stol(m[1]);
        c.inPart = std::stol(m[2]);
        c.differed = std::stol(m[3]);
    }
    return c;
}

// Two blocks stacked in the last column fall into the two rows' gaps when the block under them
// moves aside: two rows at once, with the praise picture and the shake.
const char* const kTwoRowBoard =
    "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
    "2&1&-1&0&2&0,2&2&-1&4&6&0;0";

TEST(PartialFrames, EqualWholeFramesOnEveryScreen) {
    struct Case {
        const char* name;
        std::string board;  // "" for a first start (the splash and the tutorial)
        std::string script;
        long inPart;  // at least this many frames are drawn in part
    };
    const Case cases[] = {
        // the splash, then the tutorial's hand moving over the board
        {"tutorial", "", "wait 6\n", 100},
        // a clear of two rows, its praise and shake, the rise, then moves on the board left
        {"clears", kTwoRowBoard,
         "wait 3\ndown 594 525\nmove 560 525\nmove 516 525\nup 516 525\nwait 3\n"
         "down 165 369\nmove 250 369\nmove 321 369\nup 321 369\nwait 3\n",
         60},
        // the board idle with its hint, the last move, the over screen counting up, then idle
        // with its pulsing play button and the light sweeping across it
        {"over", screentest::nineRowBoard(1234),
         std::string("wait 9\n") + screentest::kFinalMove + "wait 15\n", 500},
        // the over screen through a lost context and a pause that loses it
        {"over-lost-context", screentest::nineRowBoard(1234),
         std::string("wait 2\n") + screentest::kFinalMove +
             "wait 8\nlose-context\nwait 2\npause 1 lose-context\nwait 2\n",
         300},
        // the settings dialog over the board, then the quit dialog by the back key
        {"dialogs", kTwoRowBoard,
         "wait 3\ndown 632 1288\nup 632 1288\nwait 2\nkey back\nwait 1\nkey back\nwait 2\n", 10},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.name = std::string("partial-") + c.name;
        s.hostConfig = "ads.reward.load=fail\nads.full.load=fail\n";
        s.script = c.script;
        s.args = {"--check-partial-frames"};
        if (!c.board.empty())
            s.args.insert(s.args.end(),
                          {"--set", "toturialGuided=bool:true", "--set", "gameInfo=string:" + c.board});
        const ScenarioResult r = run(s);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.log;
        const Checked checked = checkedFrames(r);
        EXPECT_EQ(checked.differed, 0) << c.name << "\n" << r.log;
        // Frames drawn whole prove nothing about the partial path.
        EXPECT_GE(checked.inPart, c.inPart) << c.name << ": " << checked.frames << " frames checked";
    }
}

}  // namespace
