/*
 * Pins down on which frame actions fire and which values they reach, mostly with steps of 1/60 s.
 * Tests run actions on the scene or on a node inside it, advance with step(), and compare frame
 * counts or node properties. An action first advances in the frame after it was run, and time left
 * over from one part of a sequence or repeat carries into the next. Stopping, removal and waiting
 * outside the scene are covered as well.
 */
#include <cmath>
#include <vector>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
#include "tests/engine/FrameFixture.h"

using namespace eng;

namespace {

// Supplies the two helpers the tests share: a frame count relative to a start, and a plain node
// already in the scene, whose actions therefore run.
class ActionTiming : public FrameFixture {
protected:
    // Frames after the one in which the action was started.
    int since(uint64_t start) const { return static_cast<int>(frame() - start); }

    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionTiming, DelayThenCallFiresOnTheFrameThatCrossesTheDelay) {
    struct Case {
        float delay;
        int expectedFrame;
    };
    // The frame is the delay times 60, rounded up: 0.13 * 60 = 7.8 gives 8. Exact multiples must
    // not slip a frame through float summing, so 0.3 gives 18 and not 19, and a zero delay still
    // waits for the first step.
    for (Case c : {Case{0.3f, 18}, Case{0.1f, 6}, Case{0.13f, 8}, Case{1.0f / 60, 1}, Case{0.0f, 1}}) {
        int firedAfter = -1;
        uint64_t start = frame();
        scene()->runAction(Sequence::create(DelayTime::create(c.delay),
                                            CallFunc::create([&] { firedAfter = since(start); })));
        // Runs far past the longest delay, so the callback has used the locals it refers to before
        // this pass of the loop ends.
        step(70);
        EXPECT_EQ(firedAfter, c.expectedFrame) << "delay " << c.delay;
    }
}

TEST_F(ActionTiming, ChainedStepsAddUpWithoutLosingFrames) {
    // 0.2 s move, then 0.13 s wait, then 0.1 s wait: the calls land at 0.33 s and 0.43 s.
    Node* node = addNode();
    std::vector<int> calls;
    uint64_t start = frame();
    node->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(78, 0)), DelayTime::create(0.13f),
                                     CallFunc::create([&] { calls.push_back(since(start)); }),
                                     DelayTime::create(0.1f),
                                     CallFunc::create([&] { calls.push_back(since(start)); })));
    step(40);
    // 0.33 * 60 = 19.8 lands on frame 20 and 0.43 * 60 = 25.8 on frame 26. A frame lost at each
    // hand-over would push both later.
    EXPECT_EQ(calls, (std::vector<int>{20, 26}));
    EXPECT_EQ(node->getPosition(), Vec2(78, 0));
}

TEST_F(ActionTiming, InstantStepsOfOneFrameRunInOrder) {
    std::vector<int> order;
    scene()->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }),
                                        CallFunc::create([&] { order.push_back(2); }),
                                        Spawn::create(CallFunc::create([&] { order.push_back(3); }),
                                                      CallFunc::create([&] { order.push_back(4); })),
                                        CallFunc::create([&] { order.push_back(5); })));
    EXPECT_TRUE(order.empty()) << "an action starts stepping in the frame after it was run";
    // A single step has to run the whole chain, with the spawned pair in order between its
    // neighbours.
    step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ActionTiming, EaseInFollowsPowerOfTime) {
    Node* node = addNode();
    node->runAction(EaseIn::create(MoveTo::create(1.0f, Vec2(100, 0)), 0.25f));
    for (int f = 1; f <= 60; ++f) {
        step();
        // With a power below 1 the move starts fast: frame 1 is already near 35.9 and frame 30
        // near 84.1, where a linear move would be at 1.7 and 50.
        float expected = 100.0f * std::pow(f / 60.0f, 0.25f);
        ASSERT_NEAR(node->getPositionX(), expected, 0.01f) << "frame " << f;
    }
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPhaseWithUnevenFrames) {
    int calls = 0;
    scene()->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    // Frames of 0.07 s do not divide the 0.1 s period, so each call comes late by a different
    // amount. Were the excess dropped at each repeat, a call would take two frames and 15 frames
    // would give 7 calls instead of 10.
    for (int i = 0; i < 14; ++i)
        step(1, 0.07f);
    EXPECT_EQ(calls, 9);  // 0.98 s
    step(1, 0.07f);
    EXPECT_EQ(calls, 10);  // 1.05 s: a drifting repeat would have lost a call by now
}

TEST_F(ActionTiming, RepeatRunsExactlyItsCount) {
    int calls = 0;
    Node* node = addNode();
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds of 0.05 s take 9 frames; the rest leaves time for an unwanted fourth. The
    // finished action must also be gone from the node.
    step(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, StoppingMidSequenceRunsNothingLater) {
    Node* node = addNode();
    bool later = false;
    // Stops its own sequence from inside one of its steps, so the next instant step must not run
    // in that frame, nor may the separate delayed sequence below run later.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { later = true; })));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { later = true; })));
    step(60);
    EXPECT_FALSE(later);

    bool tagged = false;
    Action* action =
        node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { tagged = true; })));
    action->setTag(7);
    // Three frames are 0.05 s, so the 0.2 s delay is still running when the action is looked up
    // and stopped.
    step(3);
    EXPECT_EQ(node->getActionByTag(7), action);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Half a second goes well past the moment at which the call would have come.
    step(30);
    EXPECT_FALSE(tagged);
}

TEST_F(ActionTiming, RemoveSelfEndsTheNodesOtherActions) {
    Node* node = addNode();
    // Removal drops the scene's reference; this one keeps the node valid for the checks after it.
    node->retain();
    bool after = false;
    // The last call belongs to the same sequence as the removal, so leaving the scene must cut off
    // the very action that caused it.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; })));
    step(10);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(after);
    node->release();
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* node = Node::create();
    // No parent holds the node yet, so the test keeps its own reference through the frames before
    // it is added.
    node->retain();
    node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    step(10);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene()->addChild(node);
    // Six frames are exactly the 0.1 s of the move, so reaching 10 here shows that the action ran
    // its full course after entry.
    step(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    node->release();
}

TEST_F(ActionTiming, IntervalActionsReachTheirEndValues) {
    Node* node = addNode();
    // Starts below full opacity so that the halfway value of 100 proves the fade begins at the
    // current opacity and not at 255.
    node->setOpacity(200);
    node->runAction(Spawn::create(ScaleTo::create(0.2f, 2.0f, 3.0f), RotateBy::create(0.2f, 30),
                                  FadeOut::create(0.2f), TintTo::create(0.2f, 10, 20, 30)));
    // Half of the 12 frames in 0.2 s: scale 1 to 2 stands at 1.5 and the rotation at 15.
    step(6);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 15.0f, 1e-4);
    EXPECT_EQ(node->getOpacity(), 100);
    step(6);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    node->runAction(
        Sequence::create(Hide::create(), ScaleBy::create(0.1f, 0.5f), RotateTo::create(0.1f, -20)));
    // The two 0.1 s steps take 12 frames, with one to spare. ScaleBy multiplies, so 2.0 * 0.5
    // gives 1.0, while RotateTo goes from 30 to the absolute angle -20.
    step(13);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), -20.0f);
}

// A node that merely stores the percentage, so the test can read what the progress actions set
// through the PercentageTarget interface.
struct ProgressNode : Node, PercentageTarget {
    float percentage = 0;
    float getPercentage() const override { return percentage; }
    void setPercentage(float p) override { percentage = p; }
};

TEST_F(ActionTiming, ProgressActionsDriveAPercentage) {
    auto* bar = new ProgressNode();
    bar->autorelease();
    scene()->addChild(bar);
    bar->percentage = 20;
    bar->runAction(Sequence::create(ProgressTo::create(0.5f, 70), ProgressFromTo::create(0.5f, 100, 0)));
    // 15 of 30 frames: halfway from 20 to 70 is 45.
    step(15);
    EXPECT_NEAR(bar->percentage, 45.0f, 1e-3);
    // One frame before the end, the value is a single frame's share, 50 / 30, short of 70.
    step(14);
    EXPECT_NEAR(bar->percentage, 70.0f - 50.0f / 30, 1e-3);
    step();  // the first ends and the second starts within the frame
    EXPECT_NEAR(bar->percentage, 100.0f, 1e-3);
    step(30);
    EXPECT_FLOAT_EQ(bar->percentage, 0.0f);
}

}  // namespace
