/*
 * Runs ShakeAction on a node in a scene and checks that the offsets keep within the strength and
 * that the node returns exactly to its start, whether the action finishes or is stopped.
 */
#include <cmath>
#include <cstdlib>

#include "engine/nodes/Node.h"
#include "tests/engine/FrameFixture.h"
#include "ui/ShakeAction.h"

using namespace eng;

namespace {

class Shake : public FrameFixture {};

TEST_F(Shake, StaysWithinItsStrengthAndEndsExactlyAtItsStart) {
    // A fixed seed makes offsets drawn from std::rand() repeat between runs.
    std::srand(7);
    Node* board = Node::create();
    board->setPosition(123.5f, 456.25f);
    scene()->addChild(board);
    board->runAction(ShakeAction::create(0.3f, 7));
    float furthest = 0;
    for (int f = 0; f < 18; ++f) {
        step();
        Vec2 offset = board->getPosition() - Vec2(123.5f, 456.25f);
        ASSERT_LE(std::fabs(offset.x), 7.0f);
        ASSERT_LE(std::fabs(offset.y), 7.0f);
        furthest = std::max(furthest, std::max(std::fabs(offset.x), std::fabs(offset.y)));
    }
    EXPECT_GT(furthest, 1.0f) << "it did shake";
    // The exact position is checked only after this further step, which has to finish the action.
    step();
    EXPECT_EQ(board->getPosition(), Vec2(123.5f, 456.25f));
    EXPECT_EQ(board->getNumberOfRunningActions(), 0u);
}

TEST_F(Shake, StoppedEarlyItStillPutsTheTargetBack) {
    Node* board = Node::create();
    board->setPosition(10, 20);
    scene()->addChild(board);
    board->runAction(ShakeAction::createWithStrength(1.0f, 3, 0));
    step(20);
    EXPECT_EQ(board->getPositionY(), 20.0f) << "no vertical strength";
    // Twenty steps leave the one-second action unfinished, so the stop itself must restore the
    // position.
    board->stopAllActions();
    EXPECT_EQ(board->getPosition(), Vec2(10, 20));
}

}  // namespace
