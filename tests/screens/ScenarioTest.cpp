// Whole games through the headless runner and the fake host: every event and every stored
// value, reproducible to the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/ScenarioRun.h"

namespace {
using screentest::Scenario;
using screentest::ScenarioResult;
using Events = std::vector<std::string>;

// No rewarded video and no full-screen ad will ever load.
const char* const kNoAds = "ads.reward.load=fail\nads.full.load=fail\n";

Scenario resumedGame(const std::string& name, int score, const std::string& host, const std::string& script) {
    Scenario s;
    s.name = name;
    s.hostConfig = host;
    s.script = script;
    s.args = {"--set", "toturialGuided=bool:true", "--set",
              "gameInfo=string:" + screentest::nineRowBoard(score)};
    return s;
}

TEST(FirstGame, EndsOnTheOverScreenWithoutVideoOrFullScreenAd) {
    const ScenarioResult r = run(resumedGame("first-game", 1234, kNoAds,
                                             std::string("wait 3\n") + screentest::kFinalMove + "wait 8\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.eventsFrom("relive_no_ads"),
              (Events{"relive_no_ads", "duration_m_0", "game_over", "first_game_over", "first_game_over_1000",
                      "first_over_1000", "over_classic_entry", "ad_fullscreen_blank",
                      "ad_fullscreen_blank_not_ready"}));
    EXPECT_EQ(r.setting("playTimes"), "1");
    EXPECT_EQ(r.setting("bestScoreNum"), "1234");
    // The over screen cleared the saved board: the next start is a new game.
    EXPECT_EQ(r.setting("gameInfo"), "");
    EXPECT_EQ(r.setting("use_revive_times"), "0");
}

// The rewarded video is asked for 15 s after the game scene opens and is ready a second later.
const char* const kVideoReady =
    "ads.reward.load=ok\nads.reward.loadDelay=1\nads.reward.show=viewed\nads.reward.showDelay=1\n"
    "ads.full.load=fail\n";
// The revive button, 275 below the dialog's centre in the middle of the window.
const char* const kTapRevive = "down 360 445\nup 360 445\n";

TEST(Revive, AWatchedVideoResumesTheGameAndSavesTheBoard) {
    const ScenarioResult r = run(resumedGame(
        "revive-granted", 1234, kVideoReady,
        std::string("wait 18\n") + screentest::kFinalMove + "wait 5\n" + kTapRevive + "wait 5\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.eventsFrom("relive_new_show_0"),
              (Events{"relive_new_show_0", "relive_new_yes_0", "relive_new_success_0"}));
    EXPECT_EQ(r.count("game_over"), 0);
    EXPECT_EQ(r.setting("use_revive_times"), "1");
    // The saved board is a running game again, with the top rows gone.
    const std::string info = r.setting("gameInfo");
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.substr(0, 5), "1234;");
    EXPECT_EQ(info.substr(info.size() - 2), ";0");
    EXPECT_EQ(info.find("&9&"), std::string::npos) << info;
}

TEST(Revive, ACancelledVideoEndsTheGameBeforeItsCancelEvent) {
    const ScenarioResult r = run(resumedGame(
        "revive-cancelled", 1234,
        "ads.reward.load=ok\nads.reward.loadDelay=1\nads.reward.show=canceled\n"
        "ads.reward.showDelay=1\nads.full.load=fail\n",
        std::string("wait 18\n") + screentest::kFinalMove + "wait 5\n" + kTapRevive + "wait 4\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.eventsFrom("relive_new_show_0"),
              (Events{"relive_new_show_0", "relive_new_yes_0", "duration_m_0", "game_over", "first_game_over",
                      "first_game_over_1000", "relive_new_reward_cancel_0", "first_over_1000",
                      "over_classic_entry", "ad_fullscreen_blank", "ad_fullscreen_blank_not_ready"}));
    EXPECT_EQ(r.setting("playTimes"), "1");
}

TEST(Revive, AfterTheThirdRevivalTheNextOverOffersNothing) {
    Scenario s = resumedGame("third-revive", 1234, kVideoReady,
                             std::string("wait 18\n") + screentest::kFinalMove + "wait 6\n");
    s.args.insert(s.args.end(), {"--set", "use_revive_times=int:3"});
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("relive_new_show_3"), 0);
    // A video is ready, so this is no "no ads" case either.
    EXPECT_EQ(r.count("relive_no_ads"), 0);
    EXPECT_EQ(r.count("game_over"), 1);
    EXPECT_EQ(r.count("over_classic_entry"), 1);
    EXPECT_EQ(r.setting("use_revive_times"), "0");
}

TEST(Revive, ClosingTheOfferEndsTheGame) {
    // The close button takes taps from 3 s after the dialog opened.
    const ScenarioResult r = run(resumedGame("revive-closed", 1234, kVideoReady,
                                             std::string("wait 18\n") + screentest::kFinalMove +
                                                 "wait 8.5\ndown 600 1033\nup 600 1033\nwait 2\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.eventsFrom("relive_new_show_0"),
              (Events{"relive_new_show_0", "duration_m_0", "game_over", "first_game_over",
                      "first_game_over_1000", "relive_new_ignore_0", "first_over_adv_1000",
                      "over_classic_entry", "ad_fullscreen_blank", "ad_fullscreen_blank_not_ready"}));
}

TEST(FullScreenAd, AnAdThatNeverReportsClosedStillLeadsToTheOverScreen) {
    // The full-screen ad loads (asked for at 10 s) but its close report would come only after
    // 100 s: the over screen opens on its own time-out instead, once.
    const ScenarioResult r = run(
        resumedGame("full-ad-no-close", 1234,
                    "ads.reward.load=fail\nads.full.load=ok\nads.full.loadDelay=1\nads.full.closeDelay=100\n",
                    std::string("wait 12\n") + screentest::kFinalMove + "wait 10\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("game_over"), 1);
    EXPECT_EQ(r.count("over_classic_entry"), 0) << "the ad is still on screen";
    const ScenarioResult later = run(
        resumedGame("full-ad-no-close-later", 1234,
                    "ads.reward.load=fail\nads.full.load=ok\nads.full.loadDelay=1\nads.full.closeDelay=100\n",
                    std::string("wait 12\n") + screentest::kFinalMove + "wait 25\n"));
    ASSERT_EQ(later.exitCode, 0) << later.log;
    EXPECT_EQ(later.count("over_classic_entry"), 1);
    EXPECT_EQ(later.count("ad_fullscreen_blank"), 0);
    EXPECT_NE(later.log.find("no closed report of the full-screen ad"), std::string::npos);
}

// The pause button, the settings dialog's replay, the restart dialog's yes.
const char* const kConfirmedRestart =
    "down 632 1288\nup 632 1288\nwait 1\ndown 360 864\nup 360 864\nwait 1\n"
    "down 214 654\nup 214 654\n";

TEST(Restart, AboveTheScoreLimitTheInterstitialComesFirstBelowItTheGameRestartsAtOnce) {
    // One remote value serves both limits: 1000 points and 1000 s since the last restart ad.
    for (int limit : {1000, 2000}) {
        Scenario s = resumedGame(
            "restart-" + std::to_string(limit), 1234,
            "ads.reward.load=fail\nremote.classic_adi_cfg=" + std::to_string(limit) + "\n",
            std::string("wait 12\n") + kConfirmedRestart + "wait 1\nscreenshot overlay.png\nwait 6\n");
        const ScenarioResult r = run(s);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(r.count("restart_yes"), 1) << limit;
        EXPECT_EQ(r.count("game_replay"), 1) << limit;
        EXPECT_EQ(r.events.back(), "game_replay") << limit;
        // A fresh game: its first rows are saved with no points.
        EXPECT_EQ(r.setting("gameInfo").substr(0, 2), "0;") << limit;
        EXPECT_EQ(r.setting("use_revive_times"), "0");
        // Only the interstitial stamps the time of the last restart ad.
        EXPECT_EQ(r.setting("cur_game_full_time").empty(), limit == 2000) << limit;
    }
}

TEST(BackKey, OpensTheQuitDialogThenClosesIt) {
    const ScenarioResult r =
        run(resumedGame("back-key", 1234, kNoAds, "wait 3\nkey back\nwait 0.5\nkey back\nwait 0.5\n"));
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("quit_ignore"), 1);
    EXPECT_EQ(r.events.back(), "quit_ignore");
}

TEST(Splash, FirstAndSecondStart) {
    Scenario first;
    first.name = "splash-starts";
    first.script = "wait 3\n";
    first.args = {"--settings", "store.db"};
    const ScenarioResult one = run(first);
    ASSERT_EQ(one.exitCode, 0) << one.log;
    EXPECT_EQ(one.events, (Events{"game_first_open", "game_open_online", "game_loading", "open_at_09"}));
    EXPECT_EQ(one.setting("game_first_open"), "false");

    Scenario second = first;
    second.freshFolder = false;
    const ScenarioResult two = run(second);
    ASSERT_EQ(two.exitCode, 0) << two.log;
    EXPECT_EQ(two.events, (Events{"game_open_online", "game_loading", "open_at_09"}));
}

TEST(Splash, AfterTheTutorialNoFirstOpenEvenWithoutTheKey) {
    Scenario s;
    s.name = "splash-after-tutorial";
    s.script = "wait 3\n";
    s.args = {"--set", "toturialGuided=bool:true"};
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.count("game_first_open"), 0);
    EXPECT_EQ(r.setting("game_first_open"), "");
}

TEST(Splash, OfflineStartStillReachesTheGame) {
    Scenario s;
    s.name = "splash-offline";
    s.script = "wait 3\n";
    s.hostConfig = "network=false\n";
    s.args = {"--set", "toturialGuided=bool:true"};
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.events, (Events{"game_open_offline", "game_loading", "open_at_09", "game_playing",
                                "game_play_offline"}));
}

TEST(Splash, TheTermsStandInTheWayUntilAccepted) {
    Scenario s;
    s.name = "splash-terms";
    s.script = "wait 3\n";
    s.hostConfig = "country=de\n";
    s.args = {"--set", "toturialGuided=bool:true"};
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // The game scene never opened behind the dialog.
    EXPECT_EQ(r.events, (Events{"game_open_online", "game_loading", "open_at_09"}));

    // Its accept button (in the middle, 556 up): the game opens and later starts skip it.
    s.name = "splash-terms-accepting";
    s.script = "wait 3\ndown 360 556\nup 360 556\nwait 1\n";
    const ScenarioResult accepting = run(s);
    ASSERT_EQ(accepting.exitCode, 0) << accepting.log;
    EXPECT_EQ(accepting.count("game_playing"), 1);
    EXPECT_EQ(accepting.setting("gdpr_accept"), "true");

    s.name = "splash-terms-accepted";
    s.script = "wait 3\n";
    s.args.insert(s.args.end(), {"--set", "gdpr_accept=bool:true"});
    const ScenarioResult accepted = run(s);
    ASSERT_EQ(accepted.exitCode, 0) << accepted.log;
    EXPECT_EQ(accepted.count("game_playing"), 1);
}

TEST(Splash, LoadsOneEntryPerFrame) {
    Scenario s;
    s.name = "splash-pacing";
    s.script = "wait 2\n";
    const ScenarioResult r = run(s);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    int steps = 0;
    for (size_t at = r.log.find("SplashLayer::updateProgress >> "); at != std::string::npos;
         at = r.log.find("SplashLayer::updateProgress >> ", at + 1))
        ++steps;
    EXPECT_EQ(steps, 84);
    EXPECT_NE(r.log.find("SplashLayer::updateProgress >> 99.00"), std::string::npos);
    EXPECT_EQ(r.log.find("SplashLayer::updateProgress >> 100"), std::string::npos);
}

}  // namespace
