// The app's lifecycle as the phone host plays it around libgame.so: a GL context lost (at once,
// or while in the background, as a phone loses it) is rebuilt and the frames after it are the
// frames of a run without the loss, pixel for pixel; ten seconds in the background move no game
// time (no hint, no end-of-game wait and no ad time-out comes early). Each case is a pair of
// phone host runs compared byte for byte: the screenshot is what the surface holds after the
// last frame, so the first shot after a new context follows a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/phone-host/PhoneHostRun.h"

namespace {
using phonehosttest::readBytes;
using phonehosttest::runPhoneHost;
using screentest::Scenario;
using screentest::ScenarioResult;

const char* const kNoAds = "ads.reward.load=fail\nads.full.load=fail\n";
// One frame. The first frame after a resume counts no time.
const char* const kOneFrame = "wait 0.0167\n";

Scenario resumedGame(const std::string& name, const std::string& board, const std::string& host,
                     const std::string& script) {
    Scenario s;
    s.name = name;
    s.hostConfig = host;
    s.script = script;
    s.args = {"--set", "toturialGuided=bool:true", "--set", "gameInfo=string:" + board};
    return s;
}

void expectSameShots(const ScenarioResult& plain, const ScenarioResult& other,
                     const std::vector<std::string>& shots) {
    for (const std::string& shot : shots) {
        const std::string a = readBytes(plain.folder + "/" + shot);
        const std::string b = readBytes(other.folder + "/" + shot);
        ASSERT_FALSE(a.empty()) << shot << "\n" << plain.log;
        ASSERT_FALSE(b.empty()) << shot << "\n" << other.log;
        EXPECT_TRUE(a == b) << shot << " differs: " << plain.folder << " and " << other.folder;
    }
}

// A board whose two bottom rows clear at once when the last column's blocks fall.
const std::string kTwoRowBoard =
    "1234;4&1&0&0&4&0,3&2&0&4&7&0,4&3&1&0&4&0,3&4&1&4&7&0,2&5&2&6&8&0,1&6&3&7&8&0,1&1&4&7&8&0;"
    "2&1&-1&0&2&0,2&2&-1&4&6&0;0";
const char* const kClearingMove = "wait 3\ndown 594 525\nmove 560 525\nmove 516 525\nup 516 525\n";
const char* const kOpenSettings = "wait 3\ndown 632 1288\nup 632 1288\nwait 1\n";

struct LossCase {
    const char* name;
    std::string board;
    std::string before;  // the script up to the loss
};

void checkLoss(const LossCase& c) {
    const std::string after = std::string(kOneFrame) + "screenshot now.png\nwait 0.5\nscreenshot later.png\n";
    const std::string name = std::string("context-") + c.name;
    const ScenarioResult plain = runPhoneHost(resumedGame(name, c.board, kNoAds, c.before + after));
    const ScenarioResult lost =
        runPhoneHost(resumedGame(name + "-lost", c.board, kNoAds, c.before + "lose-context\n" + after));
    ASSERT_EQ(plain.exitCode, 0) << plain.log;
    ASSERT_EQ(lost.exitCode, 0) << lost.log;
    ASSERT_NE(lost.log.find("GLObjects: the GL context was lost"), std::string::npos) << lost.log;
    EXPECT_NE(lost.log.find(", 0 lost)"), std::string::npos) << "every file decoded again";
    expectSameShots(plain, lost, {"now.png", "later.png"});
    EXPECT_EQ(plain.events, lost.events);

    // In the background, as a phone loses it: pixels saved at the pause, the context gone, a new
    // one after the resume. Its first frame counts no time: the picture of the last frame before.
    const ScenarioResult stillPlain =
        runPhoneHost(resumedGame(name + "-still", c.board, kNoAds, c.before + "screenshot now.png\n"));
    const ScenarioResult paused =
        runPhoneHost(resumedGame(name + "-paused", c.board, kNoAds,
                                 c.before + "pause 10 lose-context\n" + kOneFrame + "screenshot now.png\n"));
    ASSERT_EQ(stillPlain.exitCode, 0) << stillPlain.log;
    ASSERT_EQ(paused.exitCode, 0) << paused.log;
    ASSERT_NE(paused.log.find("GLObjects: the GL context was lost"), std::string::npos) << paused.log;
    expectSameShots(stillPlain, paused, {"now.png"});
}

TEST(PhoneHostContextLoss, InTheMiddleOfAClear) {
    checkLoss({"clear", kTwoRowBoard, std::string(kClearingMove) + "wait 0.4\n"});
}

TEST(PhoneHostContextLoss, OnTheOverScreen) {
    checkLoss({"over", screentest::nineRowBoard(1234),
               std::string("wait 3\n") + screentest::kFinalMove + "wait 9.6\n"});
}

TEST(PhoneHostContextLoss, WithADialogOpen) {
    checkLoss({"dialog", screentest::nineRowBoard(1234), kOpenSettings});
}

struct PauseCase {
    const char* name;
    std::string board;
    std::string host;
    std::string before;         // up to the pause
    std::vector<double> shots;  // seconds after the pause point, a screenshot at each
};

// Ten seconds in the background, against the same run without them.
void checkPause(const PauseCase& c) {
    std::string plainScript = c.before, pausedScript = c.before + "pause 10\n" + kOneFrame;
    std::vector<std::string> shots;
    double at = 0;
    for (double t : c.shots) {
        const std::string shot = std::to_string(int(t * 100)) + ".png";
        const std::string step = "wait " + std::to_string(t - at) + "\nscreenshot " + shot + "\n";
        plainScript += step;
        pausedScript += step;
        shots.push_back(shot);
        at = t;
    }
    const std::string name = std::string("pause-") + c.name;
    const ScenarioResult plain = runPhoneHost(resumedGame(name, c.board, c.host, plainScript));
    const ScenarioResult paused = runPhoneHost(resumedGame(name + "-paused", c.board, c.host, pausedScript));
    ASSERT_EQ(plain.exitCode, 0) << plain.log;
    ASSERT_EQ(paused.exitCode, 0) << paused.log;
    expectSameShots(plain, paused, shots);
    EXPECT_EQ(plain.events, paused.events);
    EXPECT_EQ(readBytes(plain.folder + "/events.jsonl"), readBytes(paused.folder + "/events.jsonl"));
}

TEST(PhoneHostPause, DuringTheHintsIdleWait) {
    // A tap on a block starts the hint's five idle seconds; the pause falls in them.
    checkPause(
        {"hint", kTwoRowBoard, kNoAds, "wait 3\ndown 594 525\nup 594 525\nwait 1\n", {2, 3.5, 3.8, 4.2, 5}});
}

TEST(PhoneHostPause, DuringTheWaitAfterTheGameEnds) {
    // 3.5 s after the last move's "over", the game's end (no video to offer).
    checkPause({"over-wait",
                screentest::nineRowBoard(1234),
                kNoAds,
                std::string("wait 3\n") + screentest::kFinalMove + "wait 1\n",
                {2.4, 2.6, 4.0}});
}

TEST(PhoneHostPause, DuringTheFullScreenAdsTimeOut) {
    // The ad never reports closed: the over screen opens on the game's own 15 s time-out.
    checkPause({"ad-timeout",
                screentest::nineRowBoard(1234),
                "ads.reward.load=fail\nads.full.load=ok\nads.full.loadDelay=1\nads.full.closeDelay=100\n",
                std::string("wait 12\n") + screentest::kFinalMove + "wait 8\n",
                {10.0, 11.5, 11.75, 12.0, 12.25, 12.5, 13.0}});
}

}  // namespace
