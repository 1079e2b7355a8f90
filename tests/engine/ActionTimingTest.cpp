#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

using namespace eng;

TEST(ActionTiming, DelayThenCallFiresOnTheFrameThatCrossesTheDelay) {
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(Scene::create());
    director.mainLoop(1.0f / 60);
    int firedOn = -1;
    director.getRunningScene()->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([&] { firedOn = static_cast<int>(director.getTotalFrames()); })));
    uint64_t start = director.getTotalFrames();
    for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
    EXPECT_EQ(firedOn - static_cast<int>(start), 18);
    director.reset();
}
