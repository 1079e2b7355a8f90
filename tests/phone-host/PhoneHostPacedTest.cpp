// The phone host paced as an app is: its GL thread draws continuously at 60 Hz in real time and
// the UI thread's touches and back key arrive while it draws. Whatever the frames' timing, the
// game answers them: the back key opens the quit dialog and closes it, a drag moves a block and
// its turn ends saved.
#include <gtest/gtest.h>

#include <string>

#include "tests/phone-host/PhoneHostRun.h"

namespace {

TEST(PhoneHostPaced, TouchesAndTheBackKeyArriveWhileFramesRun) {
    screentest::Scenario s;
    s.name = "paced";
    s.hostConfig = "ads.reward.load=fail\nads.full.load=fail\n";
    // Row 8's block moved two columns right, then the quit dialog opened and closed.
    s.script =
        std::string("wait 3\n") + screentest::kFinalMove + "wait 1\nkey back\nwait 0.5\nkey back\nwait 0.5\n";
    s.args = {"--set", "toturialGuided=bool:true", "--set",
              "gameInfo=string:" + screentest::nineRowBoard(1234)};
    const screentest::ScenarioResult r = phonehosttest::runPhoneHost(s, true);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("quit_ignore"), 1) << r.log;
    EXPECT_EQ(r.events.back(), "quit_ignore");
    // The move's turn is saved: row 8's block two columns further right, lifted a row by the rise.
    const std::string info = r.setting("gameInfo");
    EXPECT_NE(info.find(",3&3&9&2&5&0,"), std::string::npos) << info;
    EXPECT_EQ(info.find("3&3&9&0&3&0"), std::string::npos) << info;
}

}  // namespace
