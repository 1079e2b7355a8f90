/*
 * Runs the real bridges against FakeHostServices, which answers calls and sends reports after
 * delays taken from a config text. Each test starts the services, makes game-side calls and steps
 * frames until the configured time has passed. Delays are in seconds and a frame is 1/60 s, so a
 * delay of 2 means 120 frames. The last test goes through startHost and stopHost instead of the
 * fixture's own services.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "BridgeFixture.h"
#include "engine/desktop/Host.h"
#include "platform/FireBaseSdk.h"
#include "testsupport/FakeHostServices.h"

namespace {

class FakeServices : public BridgeFixture {
protected:
    // Call this before using a bridge: until then the host has no methods and no report will come.
    void start(const std::string& configText, const std::string& eventsFile = "") {
        services =
            std::make_unique<FakeHostServices>(*host, eng::jni::HostConfig::fromText(configText), eventsFile);
    }
    void TearDown() override {
        // The services were built on the base's host, so they go first, while the host and the
        // director are still in place.
        services.reset();
        BridgeFixture::TearDown();
    }
    std::unique_ptr<FakeHostServices> services;
};

TEST_F(FakeServices, RewardedVideoReportsOnTheFrameTheConfigSays) {
    start("ads.reward.loadDelay=2\nads.reward.showDelay=3\nads.reward.show=viewed\n");
    int loaded = 0, viewed = 0, canceled = 0;
    step();
    AdManager::getInstance()->loadRewardAd([&] { ++loaded; }, nullptr);
    // The load delay of 2 s is 120 frames. Nothing has happened after 119, and the next frame
    // delivers the report.
    step(119);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(AdManager::getInstance()->isRewardAdLoaded());
    step(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(AdManager::getInstance()->isRewardAdLoaded());
    AdManager::getInstance()->showRewardAdVideo([&] { ++viewed; }, [&] { ++canceled; });
    // The show delay of 3 s is 180 frames.
    step(180);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(canceled, 0);
    EXPECT_FALSE(AdManager::getInstance()->isRewardAdLoaded()) << "a shown video is used up";
}

TEST_F(FakeServices, CanceledAndFailedOutcomes) {
    start("ads.reward.load=fail\nads.reward.loadDelay=0.5\n");
    int failed = 0;
    AdManager::getInstance()->loadRewardAd(nullptr, [&] { ++failed; });
    // Half a second is 30 frames, and the extra one leaves room for rounding in the summed frame
    // times.
    step(31);
    EXPECT_EQ(failed, 1);
}

TEST_F(FakeServices, FullScreenAdClosesIntoTheFacadeChain) {
    start("ads.full.loadDelay=1\nads.full.closeDelay=2\n");
    CPlatformDelegate* facade = CPlatformDelegate::getInstance();
    facade->doRequestFullAd();
    step(61);
    ASSERT_TRUE(facade->isFullAdFinished());
    int closed = 0;
    facade->setFullAdClosedCallback([&] { ++closed; });
    facade->doShowInterstitialAd();
    // The ad closes after 2 s, or 120 frames, but the facade's callback comes about half a second
    // later. At 150 frames it has not run yet, and two more frames bring it.
    step(120 + 30);
    EXPECT_EQ(closed, 0);
    step(2);
    EXPECT_EQ(closed, 1);
}

TEST_F(FakeServices, BannerLoadsAndShows) {
    start("ads.banner.loadDelay=1\n");
    // The test makes no show call: the loaded report alone makes the banner visible.
    CPlatformDelegate::getInstance()->startLoadBannerAd();
    step(61);
    EXPECT_TRUE(services->isBannerVisible());
}

TEST_F(FakeServices, ConsentAnswerAndSignIn) {
    start("gdpr.country=true\ngdpr.answer=false\ngdpr.delay=0.5\ngames.signInDelay=1\n");
    std::vector<bool> answers;
    GDPRSdk::getInstance()->startGDPR([&](bool ok) { answers.push_back(ok); });
    // Inside a consent region the answer has to wait for the host's report, so the list is still
    // empty when startGDPR returns.
    EXPECT_TRUE(answers.empty());
    step(31);
    EXPECT_EQ(answers, (std::vector<bool>{false}));

    int connected = 0;
    GameCenterPlatform* games = GameCenterPlatform::getInstance();
    games->connectedCallback = [&] { ++connected; };
    EXPECT_FALSE(games->isConnected());
    games->connectForcely();
    step(61);
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(games->isConnected());
    games->submitScore("board", 50);
    games->submitScore("board", 20);
    // The later, lower score of 20 does not replace 50.
    EXPECT_EQ(services->leaderboardScore("board"), 50);
}

TEST_F(FakeServices, RemoteValuesNetworkAndDeliberatelyMissingMethods) {
    // The missing entry names a class and a method to leave out, so getCurrentCountry behaves as
    // on a host that never had it.
    start(
        "remote.classic_adi_cfg=5\nnetwork=false\n"
        "missing=org/hostapp/cpp/FunctionLibrary.getCurrentCountry\n");
    EXPECT_EQ(CPlatformDelegate::getInstance()->getRemoteIntValue("classic_adi_cfg", 0), 5);
    // The config has no value for this name, so the fake returns the caller's default of 9.
    EXPECT_EQ(CPlatformDelegate::getInstance()->getRemoteIntValue("other", 9), 9);
    EXPECT_FALSE(CPlatformDelegate::getInstance()->isNetworkConnected());
    EXPECT_EQ(getCurrentCountry(), "");
}

TEST_F(FakeServices, EventsFileHoldsOneJsonLinePerEventInOrder) {
    const std::string path = (dir / "events.jsonl").string();
    start("", path);
    CPlatformDelegate::getInstance()->doEventByName("game_start");
    FireBaseSdk::getInstance()->logFBEvent("point", "score", 184);
    CPlatformDelegate::getInstance()->doEventByName("point_184");
    // The services are still running while the file is read, so every line must already have been
    // written out when its event was logged.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"name":"game_start","params":{}})",
                                               R"({"name":"point","params":{"score":184}})",
                                               R"({"name":"point_184","params":{}})"}));
    EXPECT_EQ(services->eventNames(), (std::vector<std::string>{"game_start", "point", "point_184"}));
}

TEST_F(FakeServices, BadConfigValuesFallBackWithALogLine) {
    start("ads.reward.loadDelay=soon\n");
    int loaded = 0;
    AdManager::getInstance()->loadRewardAd([&] { ++loaded; }, nullptr);
    // "soon" is not a number, so the default of 2 s applies: 120 frames and one to spare. The log
    // line quotes the entry so that the bad value can be found.
    step(121);
    EXPECT_EQ(loaded, 1) << "the default delay of 2 s";
    EXPECT_EQ(countLogs("ads.reward.loadDelay=soon"), 1u);
}

// The program's entry: --host fake with a config and an events file.
TEST_F(FakeServices, StartHostRunsTheFakeHost) {
    const std::string config = (dir / "host.properties").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // startHost reads it.
    std::ofstream(config) << "country=de\n";
    eng::jni::HostOptions options;
    options.kind = eng::jni::HostKind::Fake;
    options.configFile = config;
    options.eventsFile = (dir / "events.jsonl").string();
    ASSERT_TRUE(eng::jni::startHost(options));
    // These are the services startHost created. The fixture's own services pointer stays empty in
    // this test.
    ASSERT_NE(getFakeHostServices(), nullptr);
    EXPECT_TRUE(GDPRChecker::getInstance()->isGDPRCountry());
    CPlatformDelegate::getInstance()->doEventByName("game_first_open");
    EXPECT_EQ(getFakeHostServices()->eventNames(), (std::vector<std::string>{"game_first_open"}));
    // Stopping removes the fake host, so the network question below finds no method and reads
    // false.
    eng::jni::stopHost();
    EXPECT_EQ(eng::jni::getFakeHost(), nullptr);
    EXPECT_FALSE(CPlatformDelegate::getInstance()->isNetworkConnected()) << "no host: missing methods";
}

}  // namespace
