// Whole runs with every frame drawn: a frame the engine reports unchanged (and would neither
// draw nor show in a window) must look exactly like the one before it. A change the engine
// forgot to report shows up here as a frame that differs.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/screens/ScenarioRun.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;

struct Checked {
    long unchanged = -1;
    long differed = -1;
};

Checked checkedFrames(const ScenarioResult& r) {
    std::smatch m;
    Checked c;
    if (std::regex_search(r.log, m, std::regex("(\\d+) unchanged frames checked, (\\d+) differed"))) {
        c.unchanged = std::stol(m[1]);
        c.differed = std::stol(m[2]);
    }
    return c;
}

Scenario checkedRun(const std::string& name, const std::string& script, bool resumed) {
    Scenario s;
    s.name = "unchanged-" + name;
    s.hostConfig = "ads.reward.load=fail\nads.full.load=fail\n";
    s.script = script;
    s.args = {"--check-unchanged-frames"};
    if (resumed)
        s.args.insert(s.args.end(), {"--set", "toturialGuided=bool:true", "--set",
                                     "gameInfo=string:" + screentest::nineRowBoard(1234)});
    return s;
}

TEST(UnchangedFrames, LookTheSameAsTheFrameBeforeThemOnEveryScreen) {
    struct Case {
        const char* name;
        std::string script;
        bool resumed;
        long stillFrames;  // at least this many frames are still (the tutorial's hand keeps moving)
    };
    const Case cases[] = {
        // the splash, then the first game's tutorial
        {"tutorial", "wait 6\n", false, 10},
        // the board idle long enough for the hint, a move, the rows' clear, the over screen
        {"over", std::string("wait 9\n") + screentest::kFinalMove + "wait 10\n", true, 200},
        // the pause button's settings dialog, opened and idle, then the quit dialog by the back key
        {"dialogs",
         "wait 3\ndown 632 1288\nup 632 1288\nwait 2\nkey back\nwait 1\nkey back\nwait 1\n"
         "key back\nwait 1\n",
         true, 200},
    };
    for (const Case& c : cases) {
        const ScenarioResult r = run(checkedRun(c.name, c.script, c.resumed));
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.log;
        const Checked checked = checkedFrames(r);
        EXPECT_EQ(checked.differed, 0) << c.name << "\n" << r.log;
        // If nothing were ever reported unchanged, the check would prove nothing.
        EXPECT_GE(checked.unchanged, c.stillFrames) << c.name;
    }
}

}  // namespace
