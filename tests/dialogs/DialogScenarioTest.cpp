// The dialogs inside the running game: the real `game` executable, headless, with the fake host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/screens/ScenarioRun.h"

namespace {

using screentest::Scenario;
using screentest::ScenarioResult;
using Events = std::vector<std::string>;

// The runner's window: 720 x 1440 design units, centre (360, 720); its clock starts here.
constexpr long kStartClock = 1767000000;
// The top bar's pause button, the settings dialog's replay (140 above the centre) and the
// yes/no buttons of the restart and quit questions (the small panel at 0.54 of the height).
const char* const kTapPause = "down 630 1290\nup 630 1290\nwait 1\n";
const char* const kTapReplay = "down 360 860\nup 360 860\nwait 1\n";
const char* const kTapYes = "down 215 642\nup 215 642\n";
const char* const kTapPlayOn = "down 505 642\nup 505 642\n";

Scenario resumedGame(const std::string& name, const std::string& host, const std::string& script) {
    Scenario s;
    s.name = "dialogs-" + name;
    s.hostConfig = host;
    s.script = script;
    s.args = {"--set", "toturialGuided=bool:true", "--set",
              "gameInfo=string:" + screentest::nineRowBoard(1234)};
    return s;
}

long storedLong(const ScenarioResult& r, const char* key) {
    const std::string text = r.setting(key);
    return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
}

// After `wait` seconds of play the player pauses, replays and confirms.
std::string confirmedRestartAt(int wait, int after) {
    return "wait " + std::to_string(wait) + "\n" + kTapPause + kTapReplay + kTapYes + "wait " +
           std::to_string(after) + "\n";
}

TEST(RestartScenario, BelowTheInterstitialLimitsTheGameRestartsAtOnce) {
    // No remote limits: a score limit of 0 lets every restart through at once.
    const ScenarioResult r = run(
        resumedGame("restart-below", "ads.full.load=ok\nads.full.loadDelay=1\n", confirmedRestartAt(20, 1)));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Events after = r.eventsFrom("restart_yes");
    ASSERT_FALSE(after.empty()) << r.log;
    EXPECT_NE(std::find(after.begin(), after.end(), "game_replay"), after.end());
    EXPECT_EQ(r.log.find("doShowInterstitialAd"), std::string::npos);
    EXPECT_EQ(storedLong(r, "cur_game_full_time"), -1) << "no interstitial, no time stamp";
}

TEST(RestartScenario, AboveTheLimitsAnInterstitialComesFirst) {
    // Both limits 100: the score (1234) passes and the last interstitial was never.
    const ScenarioResult r = run(resumedGame(
        "restart-above",
        "remote.classic_adi_cfg=100\nads.full.load=ok\nads.full.loadDelay=1\nads.full.closeDelay=2\n",
        confirmedRestartAt(20, 8)));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Events after = r.eventsFrom("restart_yes");
    ASSERT_FALSE(after.empty()) << r.log;
    EXPECT_NE(std::find(after.begin(), after.end(), "game_replay"), after.end());
    // The tap lands about 22.1 s in; 2 s of loading overlay, 2 s of ad, the 0.5 s close chain.
    const long stamp = storedLong(r, "cur_game_full_time") - kStartClock;
    EXPECT_GE(stamp, 26) << r.log;
    EXPECT_LE(stamp, 27) << r.log;
    EXPECT_EQ(r.log.find("no interstitial closed report"), std::string::npos);
}

TEST(RestartScenario, AnInterstitialThatNeverReportsClosedStillRestarts) {
    const ScenarioResult r = run(resumedGame(
        "restart-ad-never-closes",
        "remote.classic_adi_cfg=100\nads.full.load=ok\nads.full.loadDelay=1\nads.full.closeDelay=1000\n",
        confirmedRestartAt(20, 14)));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Events after = r.eventsFrom("restart_yes");
    EXPECT_NE(std::find(after.begin(), after.end(), "game_replay"), after.end()) << r.log;
    // 2 s of overlay, then the 10 s time-out stands in for the close.
    const long stamp = storedLong(r, "cur_game_full_time") - kStartClock;
    EXPECT_GE(stamp, 34) << r.log;
    EXPECT_LE(stamp, 35) << r.log;
    size_t lines = 0;
    for (size_t at = r.log.find("no interstitial closed report"); at != std::string::npos;
         at = r.log.find("no interstitial closed report", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u);
}

// Outside consent countries the round buttons sit 170 apart, 172 below the centre. After
// continue, taps where replay and yes were reach the game instead.
TEST(SettingsScenario, SwitchesAreStoredAndContinueCloses) {
    const std::string script = std::string("wait 3\n") + kTapPause +
                               "down 190 548\nup 190 548\nwait 1\n"    // sound
                               "down 360 548\nup 360 548\nwait 1\n"    // hints
                               "down 360 707\nup 360 707\nwait 1\n" +  // continue
                               kTapReplay +
                               kTapYes + "wait 1\n";
    const ScenarioResult r = run(resumedGame("settings-switches", "ads.full.load=fail\n", script));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("game_sound_off"), 1);
    EXPECT_EQ(r.setting("music"), "false");
    EXPECT_EQ(r.setting("sound"), "false");
    EXPECT_EQ(r.setting("game_tips_on"), "false");
    EXPECT_EQ(r.count("restart_yes"), 0);
}

TEST(BackKeyScenario, TwiceOpensTheQuitDialogAndClosesItAgain) {
    const ScenarioResult r = run(
        resumedGame("back-twice", "ads.full.load=fail\n", "wait 3\nkey back\nwait 1\nkey back\nwait 1\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("quit_ignore"), 1);
    EXPECT_EQ(r.count("quit_yes"), 0);
    EXPECT_EQ(r.count("quit_playon"), 0);
}

TEST(BackKeyScenario, PlayOnClosesAndQuitEndsTheGame) {
    const ScenarioResult r = run(resumedGame("back-play-on-then-quit", "ads.full.load=fail\n",
                                             std::string("wait 3\nkey back\nwait 1\n") + kTapPlayOn +
                                                 "wait 1\nkey back\nwait 1\n" + kTapYes + "wait 5\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Events quit = r.eventsFrom("quit_playon");
    ASSERT_FALSE(quit.empty()) << r.log;
    EXPECT_EQ(quit.back(), "quit_yes") << "nothing after the quit";
    EXPECT_EQ(r.count("quit_ignore"), 0);
}

// Games played to the over screen with the count and best preset; whether the rating prompt
// counted a showing tells whether it opened.
TEST(RatingScenario, PromptOpensAtTheGameCountsItShould) {
    struct Case {
        int playedBefore;
        int best;
        bool rated;
        bool prompt;
    } cases[] = {
        {0, 0, false, false},     // game 1
        {1, 9000, false, false},  // game 2
        {2, 6000, false, true},   // game 3 with a best of 5000 or more
        {2, 1000, false, false},  // game 3 with a lower best (this game's 1234 included)
        {3, 9000, false, false},  // game 4
        {6, 9000, false, false},  // game 7
        {7, 0, false, true},      // game 8
        {12, 0, false, true},     // game 13
        {7, 0, true, false},      // game 8 after a rating
    };
    for (const Case& c : cases) {
        const std::string name = "rate-" + std::to_string(c.playedBefore + 1) + "-" + std::to_string(c.best) +
                                 (c.rated ? "-rated" : "");
        Scenario s = resumedGame(name, "ads.reward.load=fail\nads.full.load=fail\n",
                                 std::string("wait 3\n") + screentest::kFinalMove + "wait 16\n");
        s.args.insert(s.args.end(), {"--set", "playTimes=int:" + std::to_string(c.playedBefore), "--set",
                                     "bestScoreNum=int:" + std::to_string(c.best)});
        if (c.rated) {
            s.args.insert(s.args.end(), {"--set", "rate_done=bool:true"});
        }
        const ScenarioResult r = run(s);
        ASSERT_EQ(r.exitCode, 0) << name << "\n" << r.log;
        ASSERT_EQ(r.setting("playTimes"), std::to_string(c.playedBefore + 1)) << name;
        EXPECT_EQ(!r.setting("rate_times").empty(), c.prompt)
            << name << " rate_times=" << r.setting("rate_times");
    }
}

}  // namespace
