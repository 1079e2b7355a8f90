#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

// The host's game service: sign-in, scores, leaderboards and achievements.
class GameCenterPlatform : public eng::Ref {
public:
    using Callback = std::function<void()>;

    static GameCenterPlatform* getInstance();
    static inline GameCenterPlatform* _instance = nullptr;

    virtual int getTopScore() const { return topScore; }
    virtual void setTopScore(int score) { topScore = score; }
    virtual int getTmpRank() const { return tmpRank; }
    virtual void setTmpRank(int rank) { tmpRank = rank; }

    bool isConnected();
    void connectForcely();
    void submitScore(std::string leaderboardId, int score);
    void showLeaderboard(std::string leaderboardId);
    // The host's rank as it answered it ("" when it has none); the caller validates it.
    std::string getRank(std::string leaderboardId);
    // The rank as a number: -1 when the host has none or answers something that is not a plain
    // decimal number (logged once).
    int getRankNumber(std::string leaderboardId);
    static int parseRank(const std::string& text);
    std::string getTopScore(std::string leaderboardId);
    bool isGooglePlayServicesAvailable();
    void reConnectGameService();
    void unlockAchievement(std::string id);
    void incrementAchievement(std::string id, int steps);
    void showAchievements();
    void init();
    void onFinish();
    void onUnFinshed();
    void onGameCenterConnected();

    Callback finishCallback;
    Callback unFinishedCallback;
    int topScore = 88245;
    int tmpRank = -1;
    Callback connectedCallback;
    std::string javaClassPath = "org/hostapp/cpp/GameServiceLibrary";

private:
    GameCenterPlatform() = default;
};

// The hook for an in-app store review; starting one does nothing on this platform.
class StoreReviewDelegate : public eng::Ref {
public:
    static StoreReviewDelegate* getInstance();

    void StartReview() {}
    void onReviewSuccess();
    void onReviewCancel();
    void cleanReviewCallbacks();
    void onTestReviewSuccess(float);
    void onTestReviewCanceled(float);

    std::function<void()> reviewSuccessCallback;
    std::function<void()> reviewCancelCallback;

private:
    StoreReviewDelegate() = default;
};
