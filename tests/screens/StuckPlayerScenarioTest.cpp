// Ways a player used to be left stuck, each played through the headless runner and the fake
// host as a player would meet it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/ScenarioRun.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;

// Tutorial step 0: the three-wide block in row 1 (columns 0 to 2) belongs two columns right.
// Grabbed at its middle: 48 + 117 across, 330 + 78 + 39 up in the headless window.
const char* const kWrongTutorialDrop = "down 165 447\nmove 204 447\nmove 243 447\nup 243 447\n";
const char* const kRightTutorialDrop = "down 165 447\nmove 243 447\nmove 321 447\nup 321 447\n";

TEST(TutorialLock, AQuickRegrabDuringTheSlideBackLeavesTheTutorialPlayable) {
    // The wrong drop slides back over 3 frames; the block is touched again on each of them and
    // dragged to the right place after the slide has ended.
    for (int frames : {1, 2, 3}) {
        Scenario s;
        s.name = "tutorial-regrab-" + std::to_string(frames);
        s.script = std::string("wait 4\n") + kWrongTutorialDrop + "wait " + std::to_string(frames / 60.0) +
                   "\ndown 165 447\nwait 0.1\nmove 243 447\nmove 321 447\nup 321 447\nwait 1\n" +
                   kRightTutorialDrop + "wait 2\n";
        const ScenarioResult r = run(s);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        // The right drop fills row 0: the clear's points start the game's score.
        EXPECT_EQ(r.count("game_start"), 1) << frames << " frame(s)\n" << r.log;
    }
}

}  // namespace
