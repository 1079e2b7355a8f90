/*
 * Keeps one GameData per process and ties its fields to keys in the settings store. The first
 * getInstance() builds the object and runs initData(), which loads the stored values, gives the
 * per-process ones their starting values and asks the platform for two limits. From then on the
 * fields are the working copy: each setter here updates its field and its key together through the
 * write helpers, so reading a value needs no store access.
 */
#include "flow/GameData.h"

#include <memory>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "platform/CPlatformDelegate.h"

namespace {
// These names are the saved format: if one is changed, the value a player already has is no longer
// found and the default is read instead.
constexpr const char* kPlayTimes = "playTimes";
constexpr const char* kBestScore = "bestScoreNum";
constexpr const char* kReviveBeforeScore = "revive_before_score";
constexpr const char* kReviveLaterAddScore = "revive_later_add_score";
constexpr const char* kUseReviveTimes = "use_revive_times";
constexpr const char* kIsFirstRate = "is_first_rate";
constexpr const char* kInAppReviewTimes = "in_app_review_times";
constexpr const char* kAdsClickNum = "ads_click_num";
constexpr const char* kCurGameUsedTime = "cur_game_used_time";
constexpr const char* kTipsOn = "game_tips_on";
constexpr const char* kFixedStep = "fixedStep";
constexpr const char* kCurGameFullTime = "cur_game_full_time";
constexpr const char* kRemoteLimits = "classic_adi_cfg";

// Deletes the singleton when the process's static objects are destroyed.
std::unique_ptr<GameData>& instanceHolder() {
    static std::unique_ptr<GameData> holder;
    return holder;
}

eng::UserDefault& store() {
    return eng::UserDefault::getInstance();
}

// Writes even when the value is unchanged, unlike the two helpers below, which skip an equal value
// and so spare the store a write.
void writeInt(int& field, int value, const char* key) {
    field = value;
    store().setIntegerForKey(key, value);
}

void writeIntIfChanged(int& field, int value, const char* key) {
    if (field == value)
        return;
    writeInt(field, value, key);
}

void writeBoolIfChanged(bool& field, bool value, const char* key) {
    if (field == value)
        return;
    field = value;
    store().setBoolForKey(key, value);
}
}  // namespace

GameData* GameData::getInstance() {
    auto& holder = instanceHolder();
    if (!holder) {
        // The holder owns the object before initData() runs, so a getInstance() call made during
        // loading gets this same object instead of building a second one.
        holder.reset(new GameData());
        holder->initData();
    }
    return holder.get();
}

// Deletes the object, so a pointer kept from an earlier getInstance() must not be used afterwards.
void GameData::destroyInstance() {
    instanceHolder().reset();
}

void GameData::initData() {
    gameBoardWidth = 624;
    gameBoardHeight = 780;
    // A tenth of the window height, 128 for a height of 1280; GameLayer::initView() raises it when
    // the banner needs more room.
    touchBoardMarginBottom = eng::Director::getInstance().getWinSize().height * 0.1f;
    curScoreNum = 0;
    cellVersion = 1;
    hasLoadVedioAds = false;
    isGDPRShowed = false;
    preAdsState = 0;

    const eng::UserDefault& settings = store();
    // Scores and counts are never negative; a damaged store reads as 0 (the value is left in
    // the store until the next write).
    auto count = [&settings](const char* key) {
        // A missing key gives 0; a stored -5 is logged and gives 0 as well.
        const int value = settings.getIntegerForKey(key, 0);
        if (value >= 0)
            return value;
        eng::log("GameData::initData %s is %d in the store, read as 0", key, value);
        return 0;
    };
    bestScoreNum = count(kBestScore);
    gamePlayedTimes = count(kPlayTimes);
    fixedStep = settings.getIntegerForKey(kFixedStep, 0);
    reviveBeforeScore = count(kReviveBeforeScore);
    reviveLaterAddScore = count(kReviveLaterAddScore);
    useReviveTimes = count(kUseReviveTimes);
    isFirstRate = settings.getBoolForKey(kIsFirstRate, true);
    inAppReviewTimes = settings.getIntegerForKey(kInAppReviewTimes, 0);
    // A packed code rather than a plain count, so it is read as it stands; GameLayer::loadAds()
    // splits it into day and counts.
    adsClickNum = settings.getIntegerForKey(kAdsClickNum, 0);
    curGameUsedTime = settings.getIntegerForKey(kCurGameUsedTime, 0);
    curGameFullTime = settings.getIntegerForKey(kCurGameFullTime, 0);
    isTipsBtnOn = settings.getBoolForKey(kTipsOn, true);

    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    // One remote entry holds both limits, picked by index: 0 for the score, 1 for the time.
    gameScoreLimit = platform->getRemoteIntValue(kRemoteLimits, 0);
    gameTimeLimit = platform->getRemoteIntValue(kRemoteLimits, 1);
}

void GameData::setGamePlayedTimes(int value) {
    writeInt(gamePlayedTimes, value, kPlayTimes);
    eng::log("GameData::playTimes::%d", gamePlayedTimes);
}

// Accepts a lower value too; GameLayer compares the scores before it calls this.
void GameData::setBestScoreNum(int value) {
    writeInt(bestScoreNum, value, kBestScore);
}
void GameData::setReviveBeforeScore(int value) {
    writeIntIfChanged(reviveBeforeScore, value, kReviveBeforeScore);
}

void GameData::setReviveLaterAddScore(int value) {
    writeIntIfChanged(reviveLaterAddScore, value, kReviveLaterAddScore);
}

void GameData::setUseReviveTimes(int value) {
    writeInt(useReviveTimes, value, kUseReviveTimes);
}
void GameData::setIsFirstRate(bool value) {
    writeBoolIfChanged(isFirstRate, value, kIsFirstRate);
}
void GameData::setInAppReviewTimes(int value) {
    writeIntIfChanged(inAppReviewTimes, value, kInAppReviewTimes);
}
void GameData::setAdsClickNum(int value) {
    writeIntIfChanged(adsClickNum, value, kAdsClickNum);
}
void GameData::setCurGameUsedTime(int value) {
    writeIntIfChanged(curGameUsedTime, value, kCurGameUsedTime);
}
void GameData::setIsTipsBtnOn(bool value) {
    writeBoolIfChanged(isTipsBtnOn, value, kTipsOn);
}
void GameData::setFixedStep(int value) {
    writeIntIfChanged(fixedStep, value, kFixedStep);
}
void GameData::setCurGameFullTime(int value) {
    writeIntIfChanged(curGameFullTime, value, kCurGameFullTime);
}
