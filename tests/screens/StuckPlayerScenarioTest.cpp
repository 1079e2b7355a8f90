// Ways a player used to be left stuck, each played through the headless runner and the fake
// host as a player would meet it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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

Scenario resumedGame(const std::string& name, const std::string& host, const std::string& script) {
    Scenario s;
    s.name = name;
    s.hostConfig = host;
    s.script = script;
    s.args = {"--set", "toturialGuided=bool:true", "--set",
              "gameInfo=string:" + screentest::nineRowBoard(1234)};
    return s;
}

// The revive button, 275 below the dialog's centre in the middle of the window.
const char* const kTapRevive = "down 360 445\nup 360 445\n";

TEST(RewardedVideo, AVideoThatNeverReportsEndsTheGameOnceAfterItsGuard) {
    // The video loads (asked for 15 s after the scene opened) and plays, but no report ever comes.
    const ScenarioResult r = run(resumedGame(
        "reward-never-reports",
        "ads.reward.load=ok\nads.reward.loadDelay=1\nads.reward.show=never\nads.full.load=fail\n",
        std::string("wait 18\n") + screentest::kFinalMove + "wait 5\n" + kTapRevive + "wait 70\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.eventsFrom("relive_new_yes_0"),
              (std::vector<std::string>{"relive_new_yes_0", "duration_m_0", "game_over", "first_game_over",
                                        "first_game_over_1000", "first_over_1000", "over_classic_entry",
                                        "ad_fullscreen_blank", "ad_fullscreen_blank_not_ready"}));
    EXPECT_EQ(r.count("relive_new_reward_cancel_0"), 0) << "nothing was cancelled";
    EXPECT_NE(r.log.find("no report of the rewarded video"), std::string::npos);
    EXPECT_EQ(r.setting("playTimes"), "1");
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(StagedAdLoading, AGameSceneLeftBeforeTheRewardedStepAsksForItInTheNextScene) {
    // The game ends 8.6 s after its scene opened: the banner (5 s) and full-screen (10 s) steps
    // run, the over screen opens before the rewarded step (15 s), and play again opens a new scene.
    const ScenarioResult r = run(resumedGame(
        "staged-ads-left-early", "ads.full.load=fail\n",
        std::string("wait 10\n") + screentest::kFinalMove + "wait 10\ndown 360 573\nup 360 573\nwait 8\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.count("over_classic_entry"), 1);
    EXPECT_EQ(countOf(r.log, "GameLayer::loadAds => startLoadBannerAd"), 1);
    EXPECT_EQ(countOf(r.log, "GameLayer::loadAds => doRequestFullAd"), 1);
    EXPECT_EQ(countOf(r.log, "GameLayer::loadAds => requestAds 3"), 1) << r.log;
}

TEST(RewardedVideo, ThreeRevivesInOneGameThenTheFourthGameOverOpensTheOverScreen) {
    // The fake host loads the next video once a shown one has reported, as a phone's ad SDK does.
    std::ifstream file(GAME_TEST_DATA_DIR "/screens/three-revives-script.txt");
    std::stringstream script;
    script << file.rdbuf();
    ASSERT_FALSE(script.str().empty());
    const ScenarioResult r =
        run(resumedGame("three-revives",
                        "ads.reward.load=ok\nads.reward.loadDelay=1\nads.reward.show=viewed\n"
                        "ads.reward.showDelay=1\nads.reward.reload=true\nads.full.load=fail\n",
                        script.str()));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    std::vector<std::string> offers;
    for (const std::string& e : r.events)
        if (e.rfind("relive_", 0) == 0 || e == "game_over" || e == "over_classic_entry")
            offers.push_back(e);
    EXPECT_EQ(offers,
              (std::vector<std::string>{"relive_new_show_0", "relive_new_yes_0", "relive_new_success_0",
                                        "relive_new_show_1", "relive_new_yes_1", "relive_new_success_1",
                                        "relive_new_show_2", "relive_new_yes_2", "relive_new_success_2",
                                        "game_over", "over_classic_entry"}));
    EXPECT_EQ(r.setting("use_revive_times"), "0");
    EXPECT_EQ(r.setting("playTimes"), "1");
}

}  // namespace
