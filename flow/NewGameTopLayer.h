#pragma once

#include "engine/nodes/Layer.h"

class IntBox;
class MySprite;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

// The bar above the board: best and current score, the pause button. Owns the score
// arithmetic of a running game: adds the board's points, stores score and best, counts the
// numbers up, posts "new_best" once per game and sends the score milestones.
class NewGameTopLayer : public eng::Layer {
public:
    static NewGameTopLayer* create(const eng::Size& size);
    bool initWithSize(const eng::Size& size);
    ~NewGameTopLayer() override;

    virtual int getCurScoreNum() const { return curScoreNum; }
    virtual void setCurScoreNum(int value) { curScoreNum = value; }
    virtual int getCurBestScoreNum() const { return curBestScoreNum; }
    virtual void setCurBestScoreNum(int value) { curBestScoreNum = value; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool over) { isGameOver = over; }
    virtual bool getIsMenuOpened() const { return isMenuOpened; }
    virtual void setIsMenuOpened(bool opened) { isMenuOpened = opened; }
    virtual bool getIsNewRecord() const { return isNewRecord; }
    virtual void setIsNewRecord(bool record) { isNewRecord = record; }

    void onScoreUpdated(eng::Ref* object);
    void onGameOverNotified(eng::Ref* object);
    void onGameReviveNotified(eng::Ref* object);
    void onGameRestart(eng::Ref* object);
    void onPauseCallback(MySprite* button);
    void onExit() override;

    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Label* getBestLabel() const { return bestLabel; }
    int getTargetScoreNum() const { return targetScoreNum; }
    int getScoreStep() const { return scoreStep; }

    // The "point_%d" milestones a gain from `oldScore` to `newScore` reports, in order.
    static void forEachMilestone(int oldScore, int newScore, bool firstGame, void (*send)(const char*, int));

    NewGameTopLayer();

private:
    void initView();
    void countTick(float);

    int curScoreNum = 0;
    int curBestScoreNum = 0;
    bool isGameOver = false;
    bool isMenuOpened = false;
    bool isNewRecord = false;
    int targetScoreNum = 0;
    int scoreStep = 0;
    int bestStep = 0;
    int startBestScoreNum = 0;
    eng::Sprite* bestBox = nullptr;  // children, not retained
    eng::Sprite* scoreBox = nullptr;
    eng::Label* bestLabel = nullptr;
    eng::Label* scoreLabel = nullptr;

public:
    // Where a number may lie in its capsule (clear of the rim and the cup), in the box's space.
    struct NumberSpan {
        float partX = 0;  // where the bar puts it
        float left = 0, right = 0;
    };

private:
    NumberSpan bestSpan, scoreSpan;
};
