// Frames where nothing visible changed are neither drawn nor reported as changed; everything
// the engine changes that shows asks for the next frame to be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Redraw.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/FrameFixture.h"

using namespace eng;

namespace {

// Counts the pictures drawn, starting from a scene whose first one is already done, so each test
// begins with nothing waiting to be drawn.
class RedrawTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        director().setDrawFunction([this](Scene&) { ++draws; });
        step();  // the scene's first picture
        draws = 0;
    }
    void TearDown() override {
        // The draw function holds this fixture's address, and the setting for unchanged frames
        // belongs to the shared director, so both are undone before the next test.
        director().setDrawFunction(nullptr);
        director().setDrawUnchangedFrames(false);
        FrameFixture::TearDown();
    }
    // Steps one frame; whether it was drawn (and reported changed, which must agree).
    bool drawn() {
        const int before = draws;
        const bool changed = director().mainLoop(kFrame);
        // Holds only while unchanged frames are left undrawn. The test that has them drawn calls
        // mainLoop itself, since there a frame is drawn and still reported unchanged.
        EXPECT_EQ(changed, draws > before);
        EXPECT_EQ(changed, director().didLastFrameChange());
        return changed;
    }
    int draws = 0;
};

TEST_F(RedrawTest, AnIdleSceneIsDrawnOnceThenNotAgainWhileTimePassesForItsTimers) {
    int fired = 0;
    scene()->scheduleOnce([&](float) { ++fired; }, 0.5f, "quiet");
    scene()->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++fired; })));
    // 60 frames are 1 s, past both the action at 0.25 s and the timer at 0.5 s.
    for (int i = 0; i < 60; ++i)
        EXPECT_FALSE(drawn()) << "frame " << i;
    EXPECT_EQ(fired, 2) << "timers and actions advance in undrawn frames";
    EXPECT_EQ(draws, 0);
}

TEST_F(RedrawTest, AMovingNodeIsDrawnEveryFrameUntilItStops) {
    Sprite* sprite = Sprite::create();
    scene()->addChild(sprite);
    // The new sprite takes up this frame, so the frames below are drawn for the move alone.
    EXPECT_TRUE(drawn());
    sprite->runAction(MoveBy::create(0.1f, Vec2(60, 0)));  // six frames
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(drawn()) << "frame " << i;
    // The move reached its end on the sixth frame, so the seventh has nothing new to show.
    EXPECT_FALSE(drawn());
}

TEST_F(RedrawTest, UnchangedFramesAreDrawnWhenAskedButStillReportedUnchanged) {
    director().setDrawUnchangedFrames(true);
    EXPECT_FALSE(director().mainLoop(kFrame));
    EXPECT_EQ(draws, 1);
}

TEST_F(RedrawTest, EveryVisibleChangeAsksForAFrameAndSettingTheSameValueDoesNot) {
    // 2 x 2 pixels of four bytes each make the 16. The temporary vector lives until the call
    // returns, so its pointer is valid for as long as the call runs.
    Texture2D* texture = Texture2D::createWithRGBA(std::vector<uint8_t>(16, 255).data(), 2, 2, true);
    Sprite* sprite = Sprite::createWithTexture(texture);
    Sprite* other = Sprite::create();
    Label* label = Label::createWithSystemFont("100", "sans", 20);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    ClippingRectangleNode* panel = ClippingRectangleNode::create(Rect(0, 0, 10, 10));
    ASSERT_NE(label, nullptr);
    for (Node* n : std::vector<Node*>{sprite, other, label, bar, panel})
        scene()->addChild(n);
    sprite->setPosition(5, 5);
    // Draws all the changes made so far, so that the first case is judged by its own change alone.
    // The position set above is the one that case moves away from.
    drawn();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    // Order matters, because the cases share the nodes and each starts from what the earlier ones
    // left. The "same" cases rely on the value set before them, the sprite is shown again before
    // its later changes, and other gains and loses a child before it leaves the scene. The new
    // scene comes last because it takes the nodes off the screen. The texture pixels case touches
    // no node, yet must ask for a frame because a sprite shows that texture.
    const std::vector<Case> cases = {
        {"position", [&] { sprite->setPosition(6, 5); }, true},
        {"same position", [&] { sprite->setPosition(6, 5); }, false},
        {"rotation", [&] { sprite->setRotation(30); }, true},
        {"scale", [&] { sprite->setScale(2); }, true},
        {"same scale", [&] { sprite->setScale(2); }, false},
        {"anchor", [&] { sprite->setAnchorPoint(Vec2(0, 0)); }, true},
        {"hidden", [&] { sprite->setVisible(false); }, true},
        {"hidden again", [&] { sprite->setVisible(false); }, false},
        {"shown", [&] { sprite->setVisible(true); }, true},
        {"opacity", [&] { sprite->setOpacity(100); }, true},
        {"same opacity", [&] { sprite->setOpacity(100); }, false},
        {"colour",
         [&] {
             sprite->setColor(Color3B{1, 2, 3});
         },
         true},
        {"z-order", [&] { sprite->setLocalZOrder(3); }, true},
        {"flip", [&] { sprite->setFlippedX(true); }, true},
        {"texture rectangle", [&] { sprite->setTextureRect(Rect(0, 0, 1, 1)); }, true},
        {"same texture rectangle", [&] { sprite->setTextureRect(Rect(0, 0, 1, 1)); }, false},
        {"texture pixels", [&] { texture->updateWithRGBA(std::vector<uint8_t>(16, 9).data(), 2, 2); }, true},
        {"child added", [&] { other->addChild(Node::create()); }, true},
        {"child removed", [&] { other->removeAllChildren(); }, true},
        {"removed from the scene", [&] { other->removeFromParent(); }, true},
        {"label text", [&] { label->setString("101"); }, true},
        {"same label text", [&] { label->setString("101"); }, false},
        {"label colour", [&] { label->setTextColor(Color4B(9, 9, 9, 255)); }, true},
        {"progress", [&] { bar->setPercentage(40); }, true},
        {"clipping region", [&] { panel->setClippingRegion(Rect(0, 0, 5, 5)); }, true},
        {"nothing", [] {}, false},
        {"new scene", [&] { director().replaceScene(Scene::create()); }, true},
    };
    for (const Case& c : cases) {
        // One change and one frame per case. A drawn frame uses up the request, so the next case
        // starts with none pending.
        c.change();
        EXPECT_EQ(drawn(), c.shows) << c.what;
    }
}

}  // namespace
