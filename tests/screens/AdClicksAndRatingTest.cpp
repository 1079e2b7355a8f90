// The day's ad clicks as the game scene counts and stores them, and when the over screen opens
// the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "flow/GameLayer.h"
#include "flow/NewGameOverLayer.h"
#include "platform/AdManager.h"
#include "platform/CAdsDelegate.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/RateDataMgr.h"
#include "ui/RateLayer_Intercept.h"

namespace {
// Drives the real game scene and over screen through the fixture's store, clock and event list,
// and checks what they count, save and show. Ad clicks are sent by calling the ad delegate's
// callback by hand; the results are read from the recorded events and from one packed integer, day
// * 1000000 + banner * 10000 + full * 100 + reward. The rating tests set a play count and best
// score, open the over screen and look for the prompt among its children. The game's singletons
// outlive a test, so saved values are written first and the singletons then dropped, to be built
// again from them.
class AdClicks : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The click counts are static, so those of an earlier test would otherwise be added to
        // this one's.
        GameLayer::resetClickCounts();
        store().setBoolForKey("toturialGuided", true);
        // Dropped before loading, so the board comes from this test's store and not from an
        // instance an earlier test left.
        GameLayerData::purgeInstance();
        GameLayerData::getInstance()->loadGameInfo();
    }
    void TearDown() override {
        // Both managers live on after the test; cleared here, their callbacks cannot reach a layer
        // that is gone.
        CAdsDelegate::getInstance()->adsClickedCallback = nullptr;
        AdManager::getInstance()->bannerClickedCallback = nullptr;
        GameLayer::resetClickCounts();
        ScreensFixture::TearDown();
    }
    GameLayer* openGame() {
        GameLayer* layer = GameLayer::create();
        scene()->addChild(layer);
        step();
        return layer;
    }
    // Calls the callback without checking that it is set, so the tests run loadAds() on an open
    // game first.
    void click(const char* kind, int times) {
        for (int i = 0; i < times; ++i)
            CAdsDelegate::getInstance()->adsClickedCallback(kind);
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }
    // Read from the engine's clock, not the system's, so it follows advance(); call it again after
    // moving the clock.
    static int today() { return eng::Clock::get().dayOfYear(); }
};

TEST_F(AdClicks, TheTenthBannerClickOfTheDayStopsBannersAndEveryLaterOneReportsAgain) {
    GameLayer* layer = openGame();
    layer->loadAds();
    click("banner", 9);
    EXPECT_EQ(count("ad_banner_click"), 9);
    EXPECT_EQ(count("ad_banner_complete"), 0);
    click("banner", 1);
    EXPECT_EQ(count("ad_banner_complete"), 1);
    click("banner", 1);
    EXPECT_EQ(count("ad_banner_click"), 11);
    EXPECT_EQ(count("ad_banner_complete"), 2);
    // On day 100, eleven banner clicks give 100110000.
    EXPECT_EQ(GameData::getInstance()->getAdsClickNum(), today() * 1000000 + 11 * 10000);
    EXPECT_EQ(store().getIntegerForKey("ads_click_num"), today() * 1000000 + 11 * 10000);
}

TEST_F(AdClicks, ANewDayStartsCountingAgain) {
    GameLayer* layer = openGame();
    layer->loadAds();
    click("full", 3);
    EXPECT_EQ(GameData::getInstance()->getAdsClickNum(), today() * 1000000 + 3 * 100);
    // A whole day on, so today() below is the new day and the three full clicks, 300 in the code,
    // must be gone from it.
    eng::Clock::get().advance(24 * 3600);
    layer->loadAds();
    click("reward", 1);
    EXPECT_EQ(GameData::getInstance()->getAdsClickNum(), today() * 1000000 + 1);
}

TEST_F(AdClicks, TheStoredCountsCarryOverToTheNextStartOfTheSameDay) {
    // Nine banner clicks are already stored, so a single click makes the tenth and completes the
    // day; the 2 full and 5 reward clicks must come through unchanged.
    store().setIntegerForKey("ads_click_num", today() * 1000000 + 9 * 10000 + 2 * 100 + 5);
    GameData::destroyInstance();
    GameLayer* layer = openGame();
    layer->loadAds();
    click("banner", 1);
    EXPECT_EQ(count("ad_banner_complete"), 1);
    EXPECT_EQ(GameData::getInstance()->getAdsClickNum(), today() * 1000000 + 10 * 10000 + 2 * 100 + 5);
}

TEST_F(AdClicks, ACountPast99StaysAt99InTheStoredCode) {
    // The full count has two digits: 99 * 100 plus another 100 would be 10000, which reads as one
    // banner click and no full ones.
    store().setIntegerForKey("ads_click_num", today() * 1000000 + 99 * 100);
    GameData::destroyInstance();
    GameLayer* layer = openGame();
    layer->loadAds();
    click("full", 1);
    // Unpacked, the day and the banner count are still what they were.
    const int code = GameData::getInstance()->getAdsClickNum();
    EXPECT_EQ(code / 1000000, today());
    EXPECT_EQ(code / 10000 % 100, 0);
    EXPECT_EQ(code / 100 % 100, 99);
}

// The revives a new game scene starts with, by what the saved board says.
TEST_F(AdClicks, ANewGameAfterAFinishedSaveStartsWithNoRevivesUsed) {
    struct Case {
        const char* gameInfo;
        int expected;
    } cases[] = {
        {"40;2&1&0&0&2&0;1&2&-1&3&4&0;1", 0},  // a finished game: cleared, a new game
        {"40;2&1&0&0&2&0;1&2&-1&3&4&0;0", 2},  // a running game resumed after two revives
    };
    for (const Case& c : cases) {
        // Both keys are stored before the singletons are dropped, and the board is loaded before
        // the scene opens, since the scene picks its revives by it.
        store().setStringForKey("gameInfo", c.gameInfo);
        store().setIntegerForKey("use_revive_times", 2);
        GameData::destroyInstance();
        GameLayerData::purgeInstance();
        GameLayerData::getInstance()->loadGameInfo();
        GameLayer* layer = openGame();
        EXPECT_EQ(layer->getReviveTimes(), c.expected) << c.gameInfo;
        EXPECT_EQ(store().getIntegerForKey("use_revive_times"), c.expected) << c.gameInfo;
        // Taken out of the scene so the next case runs with its own layer alone.
        layer->removeFromParent();
        step();
    }
}

TEST_F(AdClicks, ThePlayCountStopsAtTheLargestInt) {
    GameLayer* layer = openGame();
    // One more game would overflow a signed int, which is undefined in C++; the count must stay
    // put and the refusal be logged.
    GameData::getInstance()->setGamePlayedTimes(INT_MAX);
    logs.clear();
    layer->gameOver(false);
    EXPECT_EQ(GameData::getInstance()->getGamePlayedTimes(), INT_MAX);
    EXPECT_EQ(store().getIntegerForKey("playTimes"), INT_MAX);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
        return line.find("playTimes + 1 out of range") != std::string::npos;
    }));
}

class RatingCadence : public ScreensFixture {
protected:
    void TearDown() override {
        RateDataMgr::destroyInstance();
        ScreensFixture::TearDown();
    }
    // Opens the over screen as after a finished game and tells whether the prompt is among its
    // direct children. RateDataMgr is made anew on every call, but GameData stays, so the game
    // count last prompted at carries over between calls of one test.
    bool promptAfterGame(int playedTimes, int best) {
        RateDataMgr::destroyInstance();
        GameData::getInstance()->setGamePlayedTimes(playedTimes);
        GameData::getInstance()->setBestScoreNum(best);
        GameData::getInstance()->setCurScoreNum(30);
        eng::Director::getInstance().replaceScene(NewGameOverLayer::createScene(false));
        // The step lets the director switch scenes; the wait gives the new screen a second to
        // bring up its prompt.
        step();
        wait(1.0f);
        auto* layer = scene()->getChildByName<NewGameOverLayer*>("NewGameOverLayer");
        if (!layer)
            return false;
        for (eng::Node* child : layer->getChildren())
            if (dynamic_cast<RateLayer_Intercept*>(child))
                return true;
        return false;
    }
};

TEST_F(RatingCadence, ThePromptComesAfterGames3With5000Then8And13) {
    EXPECT_TRUE(promptAfterGame(3, 5000));
    EXPECT_FALSE(promptAfterGame(3, 4999));
    // The best score is well above 5000 here, so the play count alone must hold the prompt back.
    for (int n : {1, 2, 4, 5, 6, 7, 9})
        EXPECT_FALSE(promptAfterGame(n, 9000)) << n;
    EXPECT_TRUE(promptAfterGame(8, 0));
    EXPECT_TRUE(promptAfterGame(13, 0));
}

TEST_F(RatingCadence, TheScreenRemembersTheGameCountItPromptedAt) {
    EXPECT_FALSE(promptAfterGame(9, 0));
    EXPECT_EQ(GameData::getInstance()->getShowRatePlayedTimes(), 0);
    EXPECT_TRUE(promptAfterGame(8, 0));
    EXPECT_EQ(GameData::getInstance()->getShowRatePlayedTimes(), 8);
    // A game without a prompt leaves the remembered count at 8 instead of moving it to 9.
    EXPECT_FALSE(promptAfterGame(9, 0));
    EXPECT_EQ(GameData::getInstance()->getShowRatePlayedTimes(), 8);
}

TEST_F(RatingCadence, NotOnceThePlayerHasRated) {
    // Eight games prompt even with a best score of 0, so the stored flag alone makes the
    // difference here.
    store().setBoolForKey(RateDataMgr::kDoneKey, true);
    EXPECT_FALSE(promptAfterGame(8, 0));
}
}  // namespace
