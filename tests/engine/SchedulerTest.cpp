/*
 * Checks on which frame timers fire, how they repeat, pause and are cancelled, and how work from
 * another thread reaches the frame thread. Each test schedules on the running scene or a node in
 * it, steps exact 1/60 s frames and compares run counts or frame numbers, so a time in seconds
 * times 60 gives the frame expected.
 */
#include <thread>
#include <vector>

#include "tests/engine/FrameFixture.h"

using namespace eng;

namespace {

class SchedulerTiming : public FrameFixture {};

TEST_F(SchedulerTiming, RepeatNRunsNPlusOneTimesAtTheRightFrames) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // With a delay the first run comes when the delay is over, without one after a full interval.
    // 0.05 s is frame 3, and 6 frames for each further 0.1 s give 9 and 15; 0.2 s is frame 12, and
    // 0.5 s later is 42. An interval of 0 runs on each frame.
    const Case cases[] = {
        {0.1f, 2, 0.05f, {3, 9, 15}},
        {0.1f, 0, 0.0f, {6}},
        {0.0f, 3, 0.0f, {1, 2, 3, 4}},
        {0.5f, 1, 0.2f, {12, 42}},
    };
    for (const Case& c : cases) {
        std::vector<int> runs;
        uint64_t start = frame();
        scene()->schedule([&](float) { runs.push_back(static_cast<int>(frame() - start)); }, c.interval,
                          c.repeat, c.delay, "timer0");
        step(120);
        EXPECT_EQ(runs, c.frames) << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                  << c.delay;
        // The timer has to be gone by now: the next round uses the same key, and the callback
        // refers to runs, which ends with this round.
        EXPECT_FALSE(scene()->isScheduled("timer0"));
    }
}

TEST_F(SchedulerTiming, ScheduleOnceFiresOnceAndCanBeCancelled) {
    int fired = 0;
    scene()->scheduleOnce([&](float) { ++fired; }, 0.2f, "once");
    EXPECT_TRUE(scene()->isScheduled("once"));
    // 0.2 s is 12 frames: nothing after 11, the one run on the next.
    step(11);
    EXPECT_EQ(fired, 0);
    step();
    EXPECT_EQ(fired, 1);
    step(60);
    EXPECT_EQ(fired, 1);

    scene()->scheduleOnce([&](float) { ++fired; }, 0.2f, "cancelled");
    step(5);
    scene()->unschedule("cancelled");
    step(60);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTiming, ATimerFiresAtMostOncePerFrameAndKeepsItsPhase) {
    int fired = 0;
    scene()->schedule([&](float) { ++fired; }, 0.1f, "tick");
    step(1, 1.0f);  // a long hitch: one run, not ten
    EXPECT_EQ(fired, 1);
    // The long frame ended on a multiple of 0.1 s, so the next run is due 6 frames later.
    step(6);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTiming, ReschedulingAKeyReplacesTheTimer) {
    std::vector<char> runs;
    scene()->scheduleOnce([&](float) { runs.push_back('a'); }, 0.1f, "k");
    scene()->scheduleOnce([&](float) { runs.push_back('b'); }, 0.2f, "k");
    step(30);
    EXPECT_EQ(runs, std::vector<char>{'b'});
}

TEST_F(SchedulerTiming, CallbacksMayUnscheduleEachOtherInTheSameFrame) {
    int first = 0;
    int second = 0;
    scene()->schedule(
        [&](float) {
            ++first;
            // This callback was added first and runs first, so it removes the other before that
            // has run even once.
            scene()->unschedule("second");
        },
        "first");
    scene()->schedule([&](float) { ++second; }, "second");
    step(3);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTiming, TimersOfANodePauseWhileItIsOutOfTheScene) {
    Node* node = Node::create();
    scene()->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "every frame");
    step(2);
    EXPECT_EQ(fired, 2);
    // The test's own reference keeps the node alive while it has no parent. Removed without
    // cleanup, the node keeps its timer, which goes on once it is back in the scene.
    node->retain();
    node->removeFromParentAndCleanup(false);
    step(5);
    EXPECT_EQ(fired, 2);
    scene()->addChild(node);
    step(1);
    EXPECT_EQ(fired, 3);
    node->removeFromParent();  // with cleanup: gone for good
    scene()->addChild(node);
    step(3);
    EXPECT_EQ(fired, 3);
    node->release();
}

TEST_F(SchedulerTiming, FunctionsQueuedFromAnotherThreadRunOnTheNextFrameOnTheFrameThread) {
    std::thread::id frameThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        director().getScheduler().performFunctionInFrameThread([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        });
    });
    // After the join the function is surely queued, so the count of 0 below shows that queueing
    // alone doesn't run it.
    worker.join();
    EXPECT_EQ(runs, 0);
    step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, frameThread);
    step(3);
    EXPECT_EQ(runs, 1);
}

}  // namespace
