#include <gtest/gtest.h>

#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/UiFrameFixture.h"
#include "ui/SelectSwitcher.h"
#include "ui/ZekScale9.h"
#include "ui/zekNodeFrame.h"
#include "ui/zekUIProgressBar.h"

namespace {

class WidgetTest : public UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/kit");
    }
    void TearDown() override {
        UiFrameFixture::TearDown();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
    }
    static eng::SpriteFrame* addFrame(const std::string& name, int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 255);
        eng::Texture2D* texture = eng::Texture2D::createWithRGBA(pixels.data(), width, height, true);
        eng::SpriteFrame* frame = eng::SpriteFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        eng::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }
    std::string _savedRoot;
};

TEST_F(WidgetTest, ProgressBarWithoutForegroundIgnoresPercentages) {
    zekUIProgressBar* bar = zekUIProgressBar::create("", "bar_bg.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getForeground(), nullptr);
    ASSERT_NE(bar->getBackground(), nullptr);
    EXPECT_EQ(bar->getContentSize(), (eng::Size{80, 20}));
    bar->setPercentage(70);
    bar->animToVal(1.0f, 90);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getBackground()->getPercentage(), 100);
}

TEST_F(WidgetTest, ProgressBarDirectionsSetMidpointAndRate) {
    zekUIProgressBar* bar = zekUIProgressBar::create("bar_fg.png", "bar_bg.png");
    struct Case {
        zekUIProgressBar::eProgressDirection direction;
        eng::Vec2 midpoint;
        eng::Vec2 rate;
    };
    for (const Case& c : {Case{zekUIProgressBar::LEFT_TO_RIGHT, {0, 0}, {1, 0}},
                          Case{zekUIProgressBar::RIGHT_TO_LEFT, {1, 0}, {1, 0}},
                          Case{zekUIProgressBar::TOP_TO_BOTTOM, {0, 1}, {0, 1}},
                          Case{zekUIProgressBar::BOTTOM_TO_TOP, {0, 0}, {0, 1}}}) {
        bar->setPercentage(30);
        bar->setDirection(c.direction);
        for (eng::ProgressTimer* timer : {bar->getForeground(), bar->getBackground()}) {
            EXPECT_EQ(timer->getMidpoint(), c.midpoint) << c.direction;
            EXPECT_EQ(timer->getBarChangeRate(), c.rate) << c.direction;
        }
        EXPECT_EQ(bar->getPercentage(), 30);
    }
    EXPECT_EQ(bar->getForeground()->getType(), eng::ProgressTimer::Type::BAR);
}

TEST_F(WidgetTest, ProgressBarAnimatesThenRunsTheCompletion) {
    zekUIProgressBar* bar = zekUIProgressBar::create("bar_fg.png", "bar_bg.png");
    scene()->addChild(bar);
    bar->setPercentage(20);
    int done = 0;
    bar->animToVal(0.5f, 80, eng::CallFunc::create([&done] { ++done; }));
    step(15);  // 0.25 s
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
    step(15);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    EXPECT_EQ(done, 1);
    // A new animation replaces a running one.
    bar->animFromValToVal(1.0f, 0, 100);
    step(3);
    bar->animToVal(0.1f, 10);
    step(10);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 10);
}

TEST_F(WidgetTest, ReplacingAPictureKeepsThePercentage) {
    zekUIProgressBar* bar = zekUIProgressBar::create("bar_fg.png", "bar_bg.png");
    bar->setPercentage(40);
    eng::ProgressTimer* old = bar->getForeground();
    bar->setProgress("button.png");
    EXPECT_NE(bar->getForeground(), old);
    EXPECT_EQ(bar->getChildrenCount(), 2u);
    EXPECT_EQ(bar->getPercentage(), 40);
}

TEST_F(WidgetTest, Scale9SpriteKeepsItsSizeUnlessBothSidesAreGiven) {
    struct Case {
        eng::Size preferred;
        eng::Size expected;
    };
    for (const Case& c : {Case{{0, 50}, {80, 20}}, Case{{120, 0}, {80, 20}}, Case{{120, 50}, {120, 50}}}) {
        eng::Scale9Sprite* sprite = zek_CreateScale9Sprite("bar_bg.png", c.preferred);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.expected) << c.preferred.width << "x" << c.preferred.height;
    }
    addFrame("kit_test/nine.png", 12, 12);
    eng::Scale9Sprite* fromFrame = zek_CreateScale9Sprite("kit_test/nine.png", {30, 40});
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("kit_test/nine.png"));
    EXPECT_EQ(fromFrame->getContentSize(), (eng::Size{30, 40}));
}

TEST_F(WidgetTest, NodeFrameSizesBothLayersToTheNode) {
    zekNodeFrame* frame = zekNodeFrame::create({200, 100}, "bar_bg.png", "bar_fg.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), (eng::Size{200, 100}));
    ASSERT_NE(frame->getBackground(), nullptr);
    ASSERT_NE(frame->getOverlay(), nullptr);
    EXPECT_EQ(frame->getBackground()->getContentSize(), (eng::Size{200, 100}));
    EXPECT_EQ(frame->getBackground()->getLocalZOrder(), -10);
    EXPECT_EQ(frame->getOverlay()->getLocalZOrder(), 100);
    eng::Node* content = eng::Node::create();
    frame->addChild(content, 5, "content");
    EXPECT_EQ(frame->getChildByName("content"), content);
    EXPECT_EQ(zekNodeFrame::create({10, 10}, "bar_bg.png")->getOverlay(), nullptr);
}

TEST_F(WidgetTest, NineSliceButtonCarriesItsTintedBackground) {
    eng::Scale9Sprite* background = zek_CreateScale9Sprite("bar_bg.png", {});
    int clicks = 0;
    MySprite* button = zek_Create9ScaleMySprite(
        {160, 60}, background, [&clicks](MySprite*) { ++clicks; }, kClickEffectScale,
        eng::Color3B{200, 10, 10});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), (eng::Size{160, 60}));
    EXPECT_EQ(background->getParent(), button);
    EXPECT_EQ(background->getContentSize(), (eng::Size{160, 60}));
    EXPECT_EQ(background->getPosition(), (eng::Vec2{80, 30}));
    EXPECT_EQ(background->getColor(), (eng::Color3B{200, 10, 10}));
    button->setPosition(300, 300);
    scene()->addChild(button);
    tap({370, 320});
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, SelectSwitcherShowsWhatTheCheckSays) {
    eng::SpriteFrame* on = addFrame("kit_test/on.png", 20, 20);
    eng::SpriteFrame* off = addFrame("kit_test/off.png", 20, 20);
    bool soundOn = true;
    int clicks = 0;
    SelectSwitcher* switcher = SelectSwitcher::create(
        "kit_test/on.png", "kit_test/off.png", [&soundOn](SelectSwitcher*) { return soundOn; },
        [&soundOn, &clicks](MySprite* self) {
            ++clicks;
            soundOn = !soundOn;
            static_cast<SelectSwitcher*>(self)->updateSelectView();
        },
        kClickEffectNone);
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->getIsSelected());
    EXPECT_EQ(switcher->getSpriteFrame(), on);
    switcher->setPosition(100, 100);
    scene()->addChild(switcher);
    tap({100, 100});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(switcher->getIsSelected());
    EXPECT_EQ(switcher->getSpriteFrame(), off);
    EXPECT_EQ(SelectSwitcher::create("kit_test/on.png", "kit_test/missing.png", {}, {}, kClickEffectNone),
              nullptr);
}

}  // namespace
