// The phone host and the headless runner play the same seed and script to the same result: every
// analytics event (name and parameters, in order) and every stored setting. The runner's services
// are the in-process fake host; the phone host's are the desktop host's Java classes, driven by
// the JVM through libgame.so's entry points from its own GL and UI threads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/phone-host/PhoneHostRun.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;

struct Case {
    const char* name;
    std::string hostConfig;
    std::string script;
    std::vector<std::string> extraArgs;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

Scenario resumedGame(const Case& c) {
    Scenario s;
    s.name = std::string("same-") + c.name;
    s.hostConfig = c.hostConfig;
    s.script = c.script;
    s.args = {"--set", "toturialGuided=bool:true", "--set",
              "gameInfo=string:" + screentest::nineRowBoard(1234)};
    s.args.insert(s.args.end(), c.extraArgs.begin(), c.extraArgs.end());
    return s;
}

std::string threeRevivesScript() {
    std::ifstream file(GAME_TEST_DATA_DIR "/screens/three-revives-script.txt");
    std::stringstream script;
    script << file.rdbuf();
    return script.str();
}

// A rewarded video ready a second after it is asked for; the next one loads after each is shown.
const char* const kVideos =
    "ads.reward.load=ok\nads.reward.loadDelay=1\nads.reward.show=viewed\nads.reward.showDelay=1\n"
    "ads.reward.reload=true\nads.full.load=fail\n";
const char* const kTapRevive = "down 360 445\nup 360 445\n";
// The pause button, the settings dialog's replay, the restart dialog's yes.
const char* const kConfirmedRestart =
    "down 632 1288\nup 632 1288\nwait 1\ndown 360 864\nup 360 864\nwait 1\ndown 214 654\nup 214 654\n";

class SameAsRunner : public testing::TestWithParam<Case> {};

TEST_P(SameAsRunner, EventsAndSettings) {
    const Case& c = GetParam();
    const Scenario scenario = resumedGame(c);
    const ScenarioResult runner = screentest::run(scenario);
    const ScenarioResult phone = phonehosttest::runPhoneHost(scenario);
    ASSERT_EQ(runner.exitCode, 0) << runner.log;
    ASSERT_EQ(phone.exitCode, 0) << phone.log;
    ASSERT_GT(runner.events.size(), 5u) << runner.log;
    EXPECT_EQ(phone.events, runner.events);
    // Whole lines: the parameters too.
    EXPECT_EQ(phonehosttest::readBytes(phone.folder + "/events.jsonl"),
              phonehosttest::readBytes(runner.folder + "/events.jsonl"));
    const std::string settings = phonehosttest::readBytes(runner.folder + "/settings.json");
    ASSERT_TRUE(runner.settings.IsObject()) << settings;
    EXPECT_EQ(phonehosttest::readBytes(phone.folder + "/settings.json"), settings);
}

INSTANTIATE_TEST_SUITE_P(
    Games, SameAsRunner,
    testing::Values(
        // A first game to the over screen: no video, no full-screen ad.
        Case{"over-screen",
             "ads.reward.load=fail\nads.full.load=fail\n",
             std::string("wait 3\n") + screentest::kFinalMove + "wait 8\n",
             {}},
        // The revive offer taken: the video plays and the game goes on.
        Case{"revive",
             kVideos,
             std::string("wait 18\n") + screentest::kFinalMove + "wait 5\n" + kTapRevive + "wait 5\n",
             {}},
        // Three revives in one game, the fourth over ends it.
        Case{"three-revives", kVideos, threeRevivesScript(), {}},
        // A confirmed restart above the score limit: the interstitial first, then a new game.
        Case{"restart",
             "ads.reward.load=fail\nremote.classic_adi_cfg=1000\n",
             std::string("wait 12\n") + kConfirmedRestart + "wait 7\n",
             {}}),
    [](const testing::TestParamInfo<Case>& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

}  // namespace
