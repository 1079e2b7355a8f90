/*
 * Checks what the player data loads, what it writes back and when. GameData is a singleton that
 * reads the settings store when it is created and then answers from memory. The tests therefore
 * destroy it, and often the store as well, to see what really reached the disk. Some setters write
 * only when the value changes and others write on every call, and both kinds are pinned down here.
 * The remote limits come from the host instead of the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "BridgeFixture.h"
#include "flow/GameData.h"
#include "platform/JavaClassPaths.h"

using eng::jni::JavaArgs;
using eng::jni::JavaResult;

namespace {

class PlayerData : public BridgeFixture {
protected:
    void SetUp() override {
        // The base comes first because it points the store at a new directory. The player data is
        // dropped afterwards, so that its next use loads from there.
        BridgeFixture::SetUp();
        GameData::destroyInstance();
    }
    void TearDown() override {
        // The player data goes before the base closes the store and deletes its directory.
        GameData::destroyInstance();
        BridgeFixture::TearDown();
    }
    // Fetched on every call because reopen() destroys the object, which would leave a kept
    // reference dangling.
    GameData& data() { return *GameData::getInstance(); }
    // As at the next start: the store and the player data are read afresh.
    void reopen() {
        GameData::destroyInstance();
        eng::UserDefault::destroyInstance();
    }
    eng::UserDefault& store() { return eng::UserDefault::getInstance(); }
};

TEST_F(PlayerData, FirstStartDefaultsWriteNothing) {
    EXPECT_EQ(data().getBestScoreNum(), 0);
    EXPECT_EQ(data().getGamePlayedTimes(), 0);
    EXPECT_TRUE(data().getIsTipsBtnOn());
    EXPECT_TRUE(data().getIsFirstRate());
    EXPECT_EQ(data().getFixedStep(), 0);
    EXPECT_EQ(data().getUseReviveTimes(), 0);
    EXPECT_EQ(data().getAdsClickNum(), 0);
    EXPECT_EQ(data().getCurGameFullTime(), 0);
    EXPECT_FLOAT_EQ(data().getGameBoardWidth(), 624);
    EXPECT_FLOAT_EQ(data().getGameBoardHeight(), 780);
    EXPECT_EQ(data().getCellVersion(), 1);
    EXPECT_FALSE(data().getIsGDPRShowed());
    EXPECT_FALSE(data().getHasLoadVedioAds());
    EXPECT_EQ(data().getPreAdsState(), 0);
    // Reading the defaults must not create any keys, so the store is still empty after all these
    // getters.
    EXPECT_TRUE(store().entries().empty());
}

// A damaged store (a hand edit, a value written as a double that read as INT_MIN) never shows
// a negative score or count.
TEST_F(PlayerData, NegativeScoresAndCountsInTheStoreReadAsZero) {
    const char* keys[] = {"bestScoreNum", "playTimes", "revive_before_score", "revive_later_add_score",
                          "use_revive_times"};
    for (const char* key : keys) {
        // Each round damages one key. The data is destroyed first and not touched until INT_MIN is
        // in the store, because the values are read only when it is created again.
        reopen();
        logs.clear();
        store().setIntegerForKey(key, INT_MIN);
        EXPECT_EQ(data().getBestScoreNum(), 0) << key;
        EXPECT_EQ(data().getGamePlayedTimes(), 0) << key;
        EXPECT_EQ(data().getReviveBeforeScore(), 0) << key;
        EXPECT_EQ(data().getReviveLaterAddScore(), 0) << key;
        EXPECT_EQ(data().getUseReviveTimes(), 0) << key;
        // Comparing the position with 0 means the line must begin with this text. One such line
        // for five getters shows that the repair is reported once, at load, and not on each read.
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [](const std::string& line) { return line.find("GameData::initData") == 0; }),
                  1)
            << key;
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [key](const std::string& line) {
            return line.find(key) != std::string::npos;
        })) << key;
        // Puts the key right again, so the next round has only its own key damaged.
        store().setIntegerForKey(key, 0);
    }
}

TEST_F(PlayerData, MarginIsATenthOfTheWindowHeight) {
    eng::Director::getInstance().getView().setDesignResolutionSize(720, 1280,
                                                                   eng::ResolutionPolicy::FIXED_WIDTH);
    // The height is read back after the resolution is set, so the test does not assume that it is
    // 1280.
    const float height = eng::Director::getInstance().getWinSize().height;
    EXPECT_FLOAT_EQ(data().getTouchBoardMarginBottom(), height * 0.1f);
}

TEST_F(PlayerData, FixedStepSurvivesARestart) {
    data().setFixedStep(7);
    reopen();
    EXPECT_EQ(data().getFixedStep(), 7);
}

TEST_F(PlayerData, EveryPersistentFieldSurvivesARestart) {
    data().setGamePlayedTimes(3);
    data().setBestScoreNum(900);
    data().setReviveBeforeScore(120);
    data().setReviveLaterAddScore(4);
    data().setUseReviveTimes(2);
    data().setIsFirstRate(false);
    data().setInAppReviewTimes(5);
    // This odd number is above 2^24, so it would come back changed if it were ever stored as a
    // float.
    data().setAdsClickNum(123010203);
    data().setCurGameUsedTime(61);
    data().setIsTipsBtnOn(false);
    data().setCurGameFullTime(1700000000);
    data().setCurScoreNum(55);  // per process
    reopen();
    EXPECT_EQ(data().getGamePlayedTimes(), 3);
    EXPECT_EQ(data().getBestScoreNum(), 900);
    EXPECT_EQ(data().getReviveBeforeScore(), 120);
    EXPECT_EQ(data().getReviveLaterAddScore(), 4);
    EXPECT_EQ(data().getUseReviveTimes(), 2);
    EXPECT_FALSE(data().getIsFirstRate());
    EXPECT_EQ(data().getInAppReviewTimes(), 5);
    EXPECT_EQ(data().getAdsClickNum(), 123010203);
    EXPECT_EQ(data().getCurGameUsedTime(), 61);
    EXPECT_FALSE(data().getIsTipsBtnOn());
    EXPECT_EQ(data().getCurGameFullTime(), 1700000000);
    // The 55 set above was kept in memory only, so a new start begins at 0.
    EXPECT_EQ(data().getCurScoreNum(), 0);
}

// Setting a write-on-change field to the value it holds leaves the store untouched; the
// always-written fields write their key even then.
TEST_F(PlayerData, WriteOnChangeRules) {
    data().setReviveBeforeScore(0);
    data().setReviveLaterAddScore(0);
    data().setIsFirstRate(true);
    data().setInAppReviewTimes(0);
    data().setAdsClickNum(0);
    data().setCurGameUsedTime(0);
    data().setIsTipsBtnOn(true);
    data().setFixedStep(0);
    data().setCurGameFullTime(0);
    // All nine values above equal the first-start defaults, so none of them counts as a change and
    // no key is written.
    EXPECT_TRUE(store().entries().empty());

    data().setBestScoreNum(0);
    data().setUseReviveTimes(0);
    data().setGamePlayedTimes(0);
    EXPECT_TRUE(store().hasKey("bestScoreNum"));
    EXPECT_TRUE(store().hasKey("use_revive_times"));
    EXPECT_TRUE(store().hasKey("playTimes"));
    // Only the three setters just called wrote a key, although each was given the value it already
    // held.
    EXPECT_EQ(store().entries().size(), 3u);

    // The in-memory value decides "changed": a key removed behind its back is not rewritten.
    data().setFixedStep(4);
    store().deleteValueForKey("fixedStep");
    // Memory still holds 4, so this is no change and the deleted key stays away.
    data().setFixedStep(4);
    EXPECT_FALSE(store().hasKey("fixedStep"));
}

TEST_F(PlayerData, PlayedTimesIsLoggedOnEveryCall) {
    data().setGamePlayedTimes(2);
    data().setGamePlayedTimes(2);
    // The value does not change on the second call, but the line is logged again.
    EXPECT_EQ(countLogs("GameData::playTimes::2"), 2u);
}

TEST_F(PlayerData, RemoteLimitsWithoutTheHostMethod) {
    EXPECT_EQ(data().getGameScoreLimit(), 0);
    // The next test shows that this limit is requested with a default of 1, yet without the method
    // the result is 0.
    EXPECT_EQ(data().getGameTimeLimit(), 0) << "a missing host method answers 0 whatever the default";
}

TEST_F(PlayerData, RemoteLimitsFromTheHost) {
    std::vector<int> defaults;
    // The handler hands back the default it is given, so each limit shows which default was sent
    // with it. Both limits are requested under the same name.
    host->registerMethod(javaclass::kFunctionLibrary, "getRemoteIntValue", javasig::kIntStringInt,
                         [&](const JavaArgs& args) {
                             EXPECT_EQ(std::get<std::string>(args.at(0)), "classic_adi_cfg");
                             defaults.push_back(std::get<int>(args.at(1)));
                             return JavaResult{std::get<int>(args.at(1))};
                         });
    EXPECT_EQ(data().getGameScoreLimit(), 0);
    EXPECT_EQ(data().getGameTimeLimit(), 1);
    // The score limit is requested first with 0, then the time limit with 1.
    EXPECT_EQ(defaults, (std::vector<int>{0, 1}));
    // Fetching the data again must send no further request, so the count stays at two.
    data();
    EXPECT_EQ(defaults.size(), 2u) << "read once per process";
}

}  // namespace
