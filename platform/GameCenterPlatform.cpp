/*
 * Passes score, leaderboard and achievement requests to the host's game service and runs the
 * game's functions when the host reports back. Questions such as the rank are answered by the Java
 * call itself, while sign-in and finish reports arrive later and run functions the game has stored
 * in public fields. A rank comes as text and is checked here before it is used as a number.
 * StoreReviewDelegate holds a separate pair of functions for the outcome of a review.
 */
#include "platform/GameCenterPlatform.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/jni/JavaCalls.h"
#include "platform/CallbackSlots.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

GameCenterPlatform* GameCenterPlatform::getInstance() {
    if (!_instance) {
        _instance = new GameCenterPlatform();  // lives until the process ends
        _instance->init();
    }
    return _instance;
}

// Calling this again puts topScore and tmpRank back to their starting values and drops whatever
// the setters stored.
void GameCenterPlatform::init() {
    javaClassPath = javaclass::kGameServiceLibrary;
    topScore = 88245;
    tmpRank = -1;
}

bool GameCenterPlatform::isConnected() {
    return callBool(javaClassPath, "isConnected", javasig::kBoolVoid);
}
void GameCenterPlatform::connectForcely() {
    callVoid(javaClassPath, "connectForcely", javasig::kVoidVoid);
}

void GameCenterPlatform::submitScore(std::string leaderboardId, int score) {
    callVoid(javaClassPath, "submitScore", javasig::kVoidStringInt, {leaderboardId, score});
}

void GameCenterPlatform::showLeaderboard(std::string leaderboardId) {
    callVoid(javaClassPath, "showLeaderboard", javasig::kVoidString, {leaderboardId});
}

// The Java method has a different name from this one; the string must follow the Java side.
std::string GameCenterPlatform::getRank(std::string leaderboardId) {
    return callString(javaClassPath, "getLeaderboardRank", javasig::kStringString, {leaderboardId});
}

// Takes digits only, so a sign, a space or a separator gives -1. Zero and leading zeros pass:
// "007" gives 7.
int GameCenterPlatform::parseRank(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return -1;  // nine digits always fit an int
    int rank = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        // Shifts the earlier digits one place left and adds the new one: "120" goes 1, 12, 120.
        rank = rank * 10 + (c - '0');
    }
    return rank;
}

// An empty answer gives -1 without a log line, since it only means that the host has no rank. An
// answer such as "1,204" also gives -1 but is logged.
int GameCenterPlatform::getRankNumber(std::string leaderboardId) {
    const std::string answer = getRank(std::move(leaderboardId));
    const int rank = parseRank(answer);
    // Shared by all leaderboards for the whole run, so a bad answer for one board also silences
    // the message for the others.
    static bool reported = false;
    if (rank < 0 && !answer.empty() && !reported) {
        reported = true;
        eng::log("GameCenterPlatform::getRankNumber: ignoring the rank \"%s\", not a number", answer.c_str());
    }
    return rank;
}

// Asks the host and returns its text. The overload without arguments returns the local topScore
// field, which this call neither reads nor updates.
std::string GameCenterPlatform::getTopScore(std::string leaderboardId) {
    return callString(javaClassPath, "getTopScore", javasig::kStringString, {leaderboardId});
}

bool GameCenterPlatform::isGooglePlayServicesAvailable() {
    return callBool(javaClassPath, "isGooglePlayServicesAvailable", javasig::kBoolVoid);
}

void GameCenterPlatform::reConnectGameService() {
    callVoid(javaClassPath, "reConnectGameService", javasig::kVoidVoid);
}

void GameCenterPlatform::unlockAchievement(std::string id) {
    callVoid(javaClassPath, "unlockAchievement", javasig::kVoidString, {id});
}

void GameCenterPlatform::incrementAchievement(std::string id, int steps) {
    callVoid(javaClassPath, "incrementAchievement", javasig::kVoidStringInt, {id, steps});
}

void GameCenterPlatform::showAchievements() {
    callVoid(javaClassPath, "showAchievement", javasig::kVoidVoid);
}
void GameCenterPlatform::onFinish() {
    runKept(finishCallback);
}
void GameCenterPlatform::onUnFinshed() {
    runKept(unFinishedCallback);
}
void GameCenterPlatform::onGameCenterConnected() {
    runKept(connectedCallback);
}

StoreReviewDelegate* StoreReviewDelegate::getInstance() {
    static StoreReviewDelegate instance;
    return &instance;
}

void StoreReviewDelegate::onReviewSuccess() {
    runKept(reviewSuccessCallback);
}
void StoreReviewDelegate::onReviewCancel() {
    runKept(reviewCancelCallback);
}

// The delegate lives until the process ends, so a function left here would outlast the objects it
// captured.
void StoreReviewDelegate::cleanReviewCallbacks() {
    reviewSuccessCallback = nullptr;
    reviewCancelCallback = nullptr;
}

// The key and target must equal those the timer was scheduled with. The timer is removed before
// the callback runs, so a repeating one fires once and the callback may schedule it again.
void StoreReviewDelegate::onTestReviewSuccess(float) {
    eng::Director::getInstance().getScheduler().unschedule("onTestReviewSuccess", this);
    runKept(reviewSuccessCallback);
}

void StoreReviewDelegate::onTestReviewCanceled(float) {
    eng::Director::getInstance().getScheduler().unschedule("onTestReviewCanceled", this);
    runKept(reviewCancelCallback);
}
