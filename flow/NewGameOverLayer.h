#pragma once

#include "ui/BasicLayer.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

// The over screen: the final score counting up, the best, a celebration after a new best, and
// play again, leaderboard, rate and share. Clears the saved board so the next game is new.
class NewGameOverLayer : public BasicLayer {
public:
    static eng::Scene* createScene(bool isNewRecord);
    bool init() override;
    ~NewGameOverLayer() override;

    virtual bool getIsNewRecord() const { return isNewRecord; }
    virtual void setIsNewRecord(bool record) { isNewRecord = record; }

    void onEnter() override;
    void onExit() override;

    // The leaderboard a score of `score` belongs to.
    static const char* leaderboardFor(int score);
    // The leaderboard to show, from the rank text of the high board and the best score.
    static const char* leaderboardToShow(const std::string& highRank, int best);
    // Whether the rating prompt is considered after the n-th finished game.
    static bool isRatingGame(int playedTimes, int best);
    // The count-up's step and tick interval for a score.
    static int countStep(int score);
    static float countInterval(int score);

    eng::Label* getScoreLabel() const { return scoreLabel; }
    int getShownScore() const { return shownScore; }

    NewGameOverLayer() = default;

private:
    void submitScore(int score);
    void runCelebration();
    void buildScoreView();
    void buildButtons();
    void countTick(float);
    void onClickReplay();
    void onClickRank();
    void onClickRate();
    void onClickShare();

    int shownScore = 0;
    int countStepValue = 1;
    eng::Label* scoreLabel = nullptr;  // child, not retained
    int soundId = -1;
    bool isNewRecord = false;
    bool viewBuilt = false;
};
