// One frame of update (actions, timers, autorelease pool; no drawing) of a scene of 1,000 nodes
// with 300 running actions; the CPU column is the frame thread's own CPU time.
#include <benchmark/benchmark.h>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {

void buildScene(int nodes, int actions) {
    Director& director = Director::getInstance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
    // A board-like tree: 100 groups of 10 blocks.
    for (int g = 0; g < nodes / 10; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 9; ++i) {
            Node* block = Node::create();
            block->setPosition(static_cast<float>(i * 78), static_cast<float>(g * 78));
            group->addChild(block);
            if (g * 9 + i < actions) {
                // Long-running mixes of the game's action kinds so none finishes during the run.
                auto* move = Sequence::create(EaseIn::create(MoveBy::create(0.3f, Vec2(0, 78)), 0.25f),
                                              MoveBy::create(0.3f, Vec2(0, -78)), DelayTime::create(0.1f),
                                              CallFunc::create([] {}));
                block->runAction(RepeatForever::create(move));
            }
        }
    }
}

void BM_FrameUpdate(benchmark::State& state) {
    buildScene(1000, static_cast<int>(state.range(0)));
    Director& director = Director::getInstance();
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
        // Each frame of a real game autoreleases a few objects.
        for (int i = 0; i < 8; ++i)
            Node::create();
    }
    state.counters["actions"] = static_cast<double>(director.getActionManager().getNumberOfRunningActions());
    director.reset();
}
BENCHMARK(BM_FrameUpdate)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
