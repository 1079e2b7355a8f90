#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventListener.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/UiFrameFixture.h"
#include "ui/MySprite.h"

namespace {

// A 100 x 50 button centred at (200, 200): it covers x 150..250, y 175..225.
constexpr eng::Vec2 kCentre{200, 200};
constexpr eng::Vec2 kOutside{400, 400};

class MySpriteTest : public UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        // Whatever the buttons let through lands here.
        _below = eng::EventListenerTouchOneByOne::create();
        _below->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++belowBegan;
            return true;
        };
        eng::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_below, 1);
    }

    MySprite* addButton(EClickEffect effect) {
        MySprite* button = MySprite::createEmpty(
            eng::Size(100, 50), [this](MySprite*) { ++clicks; }, effect);
        button->setPosition(kCentre);
        scene()->addChild(button);
        return button;
    }

    int clicks = 0;
    int belowBegan = 0;

private:
    eng::EventListenerTouchOneByOne* _below = nullptr;
};

TEST_F(MySpriteTest, TapShrinksThenFiresAfterTheReleaseAnimation) {
    MySprite* button = addButton(kClickEffectScale);
    button->setScale(2.0f);
    press(kCentre);
    EXPECT_TRUE(button->isTouchStarted());
    step(3);  // 0.05 s
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.9f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.9f);
    release(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getCallbackActiveTimes(), 1);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
    EXPECT_FALSE(button->isTouchStarted());
    EXPECT_EQ(belowBegan, 0) << "a claimed touch is swallowed";
}

TEST_F(MySpriteTest, TintButtonFiresOnTheReleaseFrame) {
    MySprite* button = addButton(kClickEffectTint);
    press(kCentre);
    EXPECT_EQ(button->getColor(), (eng::Color3B{166, 166, 166}));
    release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
}

TEST_F(MySpriteTest, DragOutRestoresAtOnceAndNeverFires) {
    MySprite* button = addButton(kClickEffectScale);
    press(kCentre);
    step(3);
    move(kOutside);
    step();  // the 0.01 s return
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FALSE(button->isTouchStarted());
    move(kCentre);  // back inside: still cancelled
    release(kCentre);
    step(5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getCallbackActiveTimes(), 0);
}

TEST_F(MySpriteTest, CancelRestoresAtOnceWithoutFiring) {
    MySprite* button = addButton(kClickEffectScale);
    press(kCentre);
    step(2);
    cancel();
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FALSE(button->isTouchStarted());
    step(5);
    EXPECT_EQ(clicks, 0);
    // The next tap works.
    tap(kCentre);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MySpriteTest, SecondTapDuringTheReleaseAnimationIsRefused) {
    MySprite* button = addButton(kClickEffectScale);
    press(kCentre);
    release(kCentre);
    // The release animation (0.01 s) runs in this frame's action step, after input.
    press(kCentre);
    EXPECT_EQ(belowBegan, 1) << "the refused press passes through";
    release(kCentre);
    step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getCallbackActiveTimes(), 1);
    tap(kCentre);
    step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MySpriteTest, OneShotButtonIgnoresTheSecondTapEntirely) {
    MySprite* button = addButton(kClickEffectTint);
    button->setIsOnlyOnceClick(true);
    tap(kCentre);
    step(3);
    press(kCentre);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE) << "no feedback";
    EXPECT_FALSE(button->isTouchStarted());
    EXPECT_EQ(belowBegan, 1);
    release(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MySpriteTest, CalledBeginFiresAfterThePressAndNotOnRelease) {
    MySprite* button = addButton(kClickEffectScale);
    button->setCalledBegin(true);
    press(kCentre);
    step(2);
    EXPECT_EQ(clicks, 0);
    step();  // 0.05 s after the press
    EXPECT_EQ(clicks, 1);
    release(kCentre);
    step(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getCallbackActiveTimes(), 0);
}

TEST_F(MySpriteTest, HiddenThenShownIsEnabledAgain) {
    MySprite* button = addButton(kClickEffectNone);
    button->setEnabled(false);
    tap(kCentre);
    button->setVisible(false);
    tap(kCentre);
    step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isEnabled());
    button->setVisible(true);
    EXPECT_TRUE(button->isEnabled());
    tap(kCentre);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MySpriteTest, ButtonWithoutCallbackIgnoresTouches) {
    MySprite* button = addButton(kClickEffectScale);
    button->setCallback({});
    press(kCentre);
    EXPECT_FALSE(button->isTouchStarted());
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MySpriteTest, EnlargedTouchAreaAcceptsTapsBesideThePicture) {
    MySprite* button = addButton(kClickEffectNone);
    button->setTouchAreaSizeScale(2.0f);  // 200 x 100 around the centre: x 100..300, y 150..250
    struct Case {
        eng::Vec2 at;
        bool fires;
    };
    for (const Case& c : {Case{{290, 240}, true}, Case{{100, 150}, true}, Case{{300, 250}, true},
                          Case{{301, 200}, false}, Case{{200, 149}, false}}) {
        const int before = clicks;
        tap(c.at);
        step(2);
        EXPECT_EQ(clicks - before, c.fires ? 1 : 0) << c.at.x << "," << c.at.y;
    }
    // Shrinking works the same way.
    button->setTouchAreaSizeScale(0.5f, 1.0f);  // x 175..225
    const int before = clicks;
    tap({160, 200});
    tap({224, 200});
    step(2);
    EXPECT_EQ(clicks - before, 1);
}

TEST_F(MySpriteTest, NonSwallowingButtonCancelsOnDragAlongItsAxisOnly) {
    struct Case {
        bool vertical;
        eng::Vec2 dragTo;
        bool fires;
    };
    for (const Case& c :
         {Case{true, {200, 211}, false}, Case{true, {200, 210}, true}, Case{true, {240, 200}, true},
          Case{false, {240, 200}, false}, Case{false, {200, 220}, true}}) {
        MySprite* button = addButton(kClickEffectNone);
        button->setIsSwallowTouch(false);
        button->setIsSwallowVertical(c.vertical);
        const int before = clicks;
        press(kCentre);
        move(c.dragTo);
        release(c.dragTo);
        step(2);
        EXPECT_EQ(clicks - before, c.fires ? 1 : 0)
            << (c.vertical ? "vertical " : "horizontal ") << c.dragTo.x << "," << c.dragTo.y;
        button->removeFromParent();
    }
    EXPECT_EQ(belowBegan, 5) << "a button that does not swallow lets the touch on";
}

TEST_F(MySpriteTest, SwallowingButtonIgnoresTheDragRule) {
    addButton(kClickEffectNone);
    press(kCentre);
    move({200, 224});
    release({200, 224});
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MySpriteTest, TouchOnCallbackGetsTheWorldLocation) {
    MySprite* button = addButton(kClickEffectNone);
    std::vector<eng::Vec2> touched;
    button->setTouchOnCallback([&touched](const eng::Vec2& at) { touched.push_back(at); });
    press({210, 190});
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], (eng::Vec2{210, 190}));
}

TEST_F(MySpriteTest, CallbackMayRemoveTheButton) {
    MySprite* button = MySprite::createEmpty(
        eng::Size(100, 50),
        [this](MySprite* self) {
            ++clicks;
            self->removeFromParent();
        },
        kClickEffectScale);
    button->setPosition(kCentre);
    scene()->addChild(button);
    tap(kCentre);
    step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(MySpriteTest, LeavingTheSceneMidPressDoesNotJamTheButton) {
    MySprite* button = addButton(kClickEffectScale);
    button->retain();
    press(kCentre);
    step(2);
    button->removeFromParent();  // the release never comes to this button
    cancel();
    EXPECT_FALSE(button->isTouchStarted());
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    scene()->addChild(button);
    button->release();
    tap(kCentre);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MySpriteTest, PressedAndReleasedFramesShowWhenCached) {
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    eng::Texture2D* texture = eng::Texture2D::createWithRGBA(pixels, 2, 1, true);
    eng::SpriteFrame* normal = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 1, 1));
    eng::SpriteFrame* pressed = eng::SpriteFrame::createWithTexture(texture, eng::Rect(1, 0, 1, 1));
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFrame(normal, "test_btn/normal.png");
    frames.addSpriteFrame(pressed, "test_btn/pressed.png");

    MySprite* button = zek_CreateMySprite(
        "test_btn/normal.png", [this](MySprite*) { ++clicks; }, kClickEffectNone);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "test_btn/normal.png");
    EXPECT_EQ(button->getTouchAreaSize(), (eng::Size{1, 1}));
    button->setTouchAreaSizeScale(40);
    button->setClickSpr("test_btn/pressed.png");
    button->setBtnSpr("test_btn/normal.png");
    button->setPosition(kCentre);
    scene()->addChild(button);
    press(kCentre);
    EXPECT_EQ(button->getSpriteFrame(), pressed);
    release(kCentre);
    EXPECT_EQ(button->getSpriteFrame(), normal);
    step();
    EXPECT_EQ(clicks, 1);

    frames.removeSpriteFrameByName("test_btn/normal.png");
    frames.removeSpriteFrameByName("test_btn/pressed.png");
}

TEST_F(MySpriteTest, CreatorsRefuseMissingPictures) {
    EXPECT_EQ(zek_CreateMySprite(
                  "", [](MySprite*) {}, kClickEffectNone),
              nullptr);
    EXPECT_EQ(zek_CreateMySprite(
                  "no/such/picture.png", [](MySprite*) {}, kClickEffectNone),
              nullptr);
    EXPECT_EQ(MySprite::createWithSpriteFrameName(
                  "no/such/frame.png", [](MySprite*) {}, kClickEffectNone),
              nullptr);
    MySprite* empty = MySprite::createEmpty(
        eng::Size(30, 20), [](MySprite*) {}, kClickEffectScaleScreen);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEnabled());
    EXPECT_EQ(empty->getClickEffect(), kClickEffectScaleScreen);
    EXPECT_EQ(empty->getAnchorPoint(), eng::Vec2::ANCHOR_MIDDLE);
    empty->setPosition(100, 100);
    const eng::Rect box = empty->rect();
    EXPECT_EQ(box.origin, (eng::Vec2{85, 90}));
    EXPECT_EQ(box.size, (eng::Size{30, 20}));
}

}  // namespace
