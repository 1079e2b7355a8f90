/*
 * Declares the one object through which the game reads and changes its settings and shared values.
 * Getters return plain fields, so they are cheap enough to call anywhere. Setters defined in
 * GameData.cpp also save the value, while those with a body here change memory only and are
 * forgotten when the process ends.
 */
#pragma once

#include <string>

// The player's persistent counters and switches over the settings store, the values shared by
// the game scene, the board and the dialogs for this process, and the two remote limits.
// Persistent setters write their key at once.
class GameData {
public:
    // Creates and loads the object on first use. The singleton keeps ownership, so callers must
    // not delete the pointer.
    static GameData* getInstance();
    // Tests: the next getInstance() reads the store afresh.
    static void destroyInstance();
    virtual ~GameData() = default;

    // Run by getInstance() on creation. Calling it again rereads the store and also resets
    // per-process values, the current score among them.
    void initData();

    virtual int getGamePlayedTimes() const { return gamePlayedTimes; }
    virtual void setGamePlayedTimes(int value);
    virtual int getBestScoreNum() const { return bestScoreNum; }
    virtual void setBestScoreNum(int value);
    virtual int getReviveBeforeScore() const { return reviveBeforeScore; }
    virtual void setReviveBeforeScore(int value);
    virtual int getReviveLaterAddScore() const { return reviveLaterAddScore; }
    virtual void setReviveLaterAddScore(int value);
    // Revives used in the current game. GameLayer copies it at start-up, saves it after each
    // revive and sets it to 0 when a game ends with all three used.
    virtual int getUseReviveTimes() const { return useReviveTimes; }
    virtual void setUseReviveTimes(int value);
    virtual bool getIsFirstRate() const { return isFirstRate; }
    virtual void setIsFirstRate(bool value);
    virtual int getInAppReviewTimes() const { return inAppReviewTimes; }
    virtual void setInAppReviewTimes(int value);
    // Day and three click counts packed by GameLayer::packClickCode(), so it must not be
    // incremented directly.
    virtual int getAdsClickNum() const { return adsClickNum; }
    virtual void setAdsClickNum(int value);
    virtual int getCurGameUsedTime() const { return curGameUsedTime; }
    virtual void setCurGameUsedTime(int value);
    virtual bool getIsTipsBtnOn() const { return isTipsBtnOn; }
    virtual void setIsTipsBtnOn(bool value);
    virtual int getFixedStep() const { return fixedStep; }
    virtual void setFixedStep(int value);
    virtual int getCurGameFullTime() const { return curGameFullTime; }
    virtual void setCurGameFullTime(int value);

    // Both limits come from the remote configuration; a value set here lasts until initData() runs
    // again.
    virtual int getGameScoreLimit() const { return gameScoreLimit; }
    virtual void setGameScoreLimit(int value) { gameScoreLimit = value; }
    virtual int getGameTimeLimit() const { return gameTimeLimit; }
    virtual void setGameTimeLimit(int value) { gameTimeLimit = value; }

    virtual int getCurScoreNum() const { return curScoreNum; }
    virtual void setCurScoreNum(int value) { curScoreNum = value; }
    virtual float getGameBoardWidth() const { return gameBoardWidth; }
    virtual void setGameBoardWidth(float value) { gameBoardWidth = value; }
    virtual float getGameBoardHeight() const { return gameBoardHeight; }
    virtual void setGameBoardHeight(float value) { gameBoardHeight = value; }
    virtual float getTouchBoardMarginBottom() const { return touchBoardMarginBottom; }
    virtual void setTouchBoardMarginBottom(float value) { touchBoardMarginBottom = value; }
    virtual int getCellVersion() const { return cellVersion; }
    virtual void setCellVersion(int value) { cellVersion = value; }
    // Set once a revive offer found a rewarded video ready; from then on GameLayer no longer
    // reports that none was available.
    virtual bool getHasLoadVedioAds() const { return hasLoadVedioAds; }
    virtual void setHasLoadVedioAds(bool value) { hasLoadVedioAds = value; }
    // Bit mask of the ad requests made in this process: 1 banner, 2 full-screen, 4 rewarded. A
    // value of 5 means only the full-screen request is outstanding, and 7 means all are done.
    virtual int getPreAdsState() const { return preAdsState; }
    virtual void setPreAdsState(int value) { preAdsState = value; }
    virtual bool getIsGDPRShowed() const { return isGDPRShowed; }
    virtual void setIsGDPRShowed(bool value) { isGDPRShowed = value; }
    // The games-played count at which the rating prompt was last shown (this process only).
    virtual int getShowRatePlayedTimes() const { return showRatePlayedTimes; }
    virtual void setShowRatePlayedTimes(int value) { showRatePlayedTimes = value; }

private:
    // Private, so that getInstance() stays the one way to get an object with its values loaded.
    GameData() = default;

    int gamePlayedTimes = 0;
    int bestScoreNum = 0;
    int reviveBeforeScore = 0;
    int reviveLaterAddScore = 0;
    int useReviveTimes = 0;
    bool isFirstRate = true;
    int inAppReviewTimes = 0;
    int adsClickNum = 0;
    int curGameUsedTime = 0;
    bool isTipsBtnOn = true;
    int fixedStep = 0;
    int curGameFullTime = 0;

    int gameScoreLimit = 0;
    int gameTimeLimit = 1;

    int curScoreNum = 0;
    float gameBoardWidth = 624;
    float gameBoardHeight = 780;
    float touchBoardMarginBottom = 0;
    int cellVersion = 1;
    bool hasLoadVedioAds = false;
    int preAdsState = 0;
    bool isGDPRShowed = false;
    // Not touched by initData(), so this initializer is what gives it its starting value.
    int showRatePlayedTimes = 0;
};
