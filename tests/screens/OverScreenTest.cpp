// The over screen in a running scene: the count-up, its sound, the play button.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "flow/NewGameOverLayer.h"
#include "tests/screens/ScreensFixture.h"
#include "testsupport/RecordingAudioBackend.h"

namespace {
// Tests open the layer with open(), let time pass with wait(), then read the layer's shown score
// and the sound calls recorded so far.
class OverScreenScene : public ScreensFixture {
protected:
    // The score is stored before the scene is created, and a frame is stepped so that scene() is
    // the new one when the child is looked up by name.
    NewGameOverLayer* open(int score, bool record) {
        GameData::getInstance()->setCurScoreNum(score);
        eng::Director::getInstance().replaceScene(NewGameOverLayer::createScene(record));
        step();
        return scene()->getChildByName<NewGameOverLayer*>("NewGameOverLayer");
    }
    // Keeps the recorded order and drops other operations. A stop carries no file, so it reads
    // "stopEffect " with a trailing space. Without a recorder the list is empty.
    std::vector<std::string> soundCalls() {
        eng::RecordingAudioBackend* recorder = eng::AudioEngine::getInstance().getRecorder();
        std::vector<std::string> calls;
        if (!recorder)
            return calls;
        for (const eng::AudioCall& call : recorder->calls())
            if (call.op == "playEffect" || call.op == "stopEffect")
                calls.push_back(call.op + " " + call.file);
        return calls;
    }
};

TEST_F(OverScreenScene, AThousandCountsUpIn40TicksAndItsSoundStopsAfterASecond) {
    NewGameOverLayer* layer = open(1000, false);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getScoreLabel(), nullptr);
    wait(0.34f);
    EXPECT_GT(layer->getShownScore(), 0);
    EXPECT_LT(layer->getShownScore(), 1000);
    // The step is 1000 / 40 = 25, so a value caught in the middle of the count is a multiple of
    // 25.
    EXPECT_EQ(layer->getShownScore() % 25, 0);
    wait(0.4f);
    EXPECT_EQ(layer->getScoreLabel()->getString(), "1000");
    wait(0.5f);
    EXPECT_EQ(soundCalls(), (std::vector<std::string>{"playEffect audio/scoreUpdate.mp3", "stopEffect "}));
}

TEST_F(OverScreenScene, TheLargestScoreCountsUpToItselfWithoutWrapping) {
    // The step is a fortieth of the score, rounded up: 1001 / 40 = 25.025 gives 26. Forty steps of
    // 53687092 make 2147483680, which is 33 more than an int holds, so the last step has to end on
    // the score itself.
    EXPECT_EQ(NewGameOverLayer::countStep(INT_MAX), 53687092);
    EXPECT_EQ(NewGameOverLayer::countStep(1000), 25);
    EXPECT_EQ(NewGameOverLayer::countStep(1001), 26);
    NewGameOverLayer* layer = open(INT_MAX, false);
    ASSERT_NE(layer, nullptr);
    wait(1.0f);
    EXPECT_EQ(layer->getShownScore(), INT_MAX);
    EXPECT_EQ(layer->getScoreLabel()->getString(), "2147483647");
}

TEST_F(OverScreenScene, LeavingDuringTheCountUpStopsItsSound) {
    open(5000, false);
    wait(0.3f);
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    step();
    // The exact list also proves that the stop comes once.
    EXPECT_EQ(soundCalls(), (std::vector<std::string>{"playEffect audio/scoreUpdate.mp3", "stopEffect "}));
}

TEST_F(OverScreenScene, ClearsTheSavedBoardAtOnce) {
    store().setStringForKey("gameInfo", "40;2&1&0&0&2&0;1&2&-1&3&4&0;1");
    GameLayerData::getInstance()->loadGameInfo();
    open(40, false);
    // The default "unset" tells a stored empty string from a missing key.
    EXPECT_EQ(store().getStringForKey("gameInfo", "unset"), "");
}

TEST_F(OverScreenScene, ANewBestBuildsTheScoreViewAfterTheCelebration) {
    NewGameOverLayer* layer = open(1234, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getScoreLabel(), nullptr);
    wait(2.0f);
    EXPECT_EQ(layer->getScoreLabel(), nullptr);
    wait(0.2f);
    ASSERT_NE(layer->getScoreLabel(), nullptr);
    const std::vector<std::string> calls = soundCalls();
    // front() on an empty vector is undefined, so this must stop the test first.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "playEffect audio/overNewRecord.mp3");
}
}  // namespace
