/*
 * Tests how dialogs behave in a running scene: dimming masks, swallowed touches, closing, pop-in,
 * back key, clean-up on exit and the wait overlay's timeout. The fixture puts a touch listener
 * beneath the scene and counts what reaches it, so a test can tell a swallowed tap from one that
 * was let through. Tests add a dialog, send taps or keys, advance time with step at 60 frames a
 * second, and then look at counters and the node tree. Dialogs that are inspected after they leave
 * the scene are retained first and released at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/UiFrameFixture.h"
#include "ui/BackgroundLayer.h"
#include "ui/BasicDialog.h"
#include "ui/BasicLayer.h"
#include "ui/DialogKit.h"
#include "ui/MySprite.h"
#include "ui/ProgressTouchDialog.h"

namespace {

class DialogTest : public UiFrameFixture {
protected:
    void SetUp() override {
        UiFrameFixture::SetUp();
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        // Fixture pictures such as mask.png and panel.png are loaded from this folder unless a
        // test changes the root again.
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/kit");
        // Whatever the dialog lets through lands here.
        _below = eng::EventListenerTouchOneByOne::create();
        _below->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++belowBegan;
            return true;
        };
        // A positive fixed priority puts this listener after those attached to scene nodes, so it
        // sees a touch only if no node swallowed it.
        eng::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_below, 1);
    }
    void TearDown() override {
        // The base fixture is torn down before the caches are emptied, and the asset root goes
        // back last. Emptying the frame cache also matters to MissingMaskFrameGivesNoMask, which
        // needs a start without the mask frame.
        UiFrameFixture::TearDown();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
    }
    // Tests call this themselves because some need the mask frame to be absent at first. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    static void addMaskFrame() {
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage("mask.png");
        ASSERT_NE(texture, nullptr);
        eng::SpriteFrameCache::getInstance().addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 8, 8)), "mask.9.png");
    }

    // Touches that got past every dialog since the test began; it is not reset between steps, so
    // the expected values are running totals.
    int belowBegan = 0;
    std::string _savedRoot;

private:
    eng::EventListenerTouchOneByOne* _below = nullptr;
};

// A dialog in the usual shape: a node holding a swallowing background layer and a button.
struct TestDialog {
    eng::Node* node = nullptr;
    BackgroundLayer* background = nullptr;
    int buttonClicks = 0;
};

TEST_F(DialogTest, DimAreaClosesTheDialogOnlyWhenAsked) {
    for (bool closeOnTouch : {false, true}) {
        TestDialog dialog;
        dialog.node = eng::Node::create();
        dialog.background = BackgroundLayer::create();
        dialog.background->setColor4B(eng::Color4B(0, 0, 0, 150));
        // The flag only decides whether a tap on the dim area closes the dialog. The touch is
        // swallowed in both cases, as the belowBegan check shows.
        dialog.background->addSwallowTouches(closeOnTouch);
        dialog.node->addChild(dialog.background);
        // The callback refers to the local dialog struct, which lives for one round of the loop.
        // The node has left the scene by the end of the round, closed by the tap or removed by
        // hand.
        MySprite* button = MySprite::createEmpty(
            {100, 50}, [&dialog](MySprite*) { ++dialog.buttonClicks; }, kClickEffectNone);
        button->setPosition(180, 360);
        dialog.node->addChild(button);
        scene()->addChild(dialog.node, kDialogZOrder);
        dialog.node->retain();  // to look at it after it closed

        // The button on the dialog still gets its tap first.
        tap({180, 360});
        step();
        EXPECT_EQ(dialog.buttonClicks, 1);
        EXPECT_EQ(dialog.node->getParent(), scene());

        tap({20, 20});  // the dim area
        step();
        EXPECT_EQ(belowBegan, 0) << "nothing below a dialog reacts";
        // The two sides must agree: with false the node still has its parent, with true it has
        // none.
        EXPECT_EQ(dialog.node->getParent() == nullptr, closeOnTouch) << closeOnTouch;
        EXPECT_EQ(dialog.background->getOpacity(), 150);
        if (!closeOnTouch) {
            dialog.node->removeFromParent();
        }
        // Balances the retain above. It comes after the last use of the node, because this may
        // free it.
        dialog.node->release();
    }
    // With no dialog up, touches reach what is below.
    tap({20, 20});
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(DialogTest, BackgroundPictureIsCentredAndScaled) {
    BackgroundLayer* background = BackgroundLayer::create();
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_EQ(background->getContentSize(), director().getWinSize());
    // Scaling before a picture exists has to be harmless, since callers may do the two in either
    // order.
    background->setBgSpriteScale(2);  // nothing to scale yet
    background->addBgSpriteByFile("panel.png");
    ASSERT_NE(background->getBgSprite(), nullptr);
    const eng::Size win = director().getWinSize();
    EXPECT_EQ(background->getBgSprite()->getPosition(), (eng::Vec2{win.width / 2, win.height / 2}));
    background->setBgSpriteScale(1.5f);
    EXPECT_FLOAT_EQ(background->getBgSprite()->getScale(), 1.5f);
    background->addBgSpriteByFrameName("no/such/frame.png");  // ignored
    // A frame name that is not found neither adds a child nor replaces the first picture, so the
    // count stays at one.
    EXPECT_EQ(background->getChildrenCount(), 1u);
}

TEST_F(DialogTest, DesignScaleIsTheLargerRatio) {
    const eng::Size savedFrame = director().getView().getFrameSize();
    const eng::Size savedDesign = director().getView().getDesignResolutionSize();
    struct Case {
        eng::Size window;
        float scale;
    };
    // The expected values fit a reference size of 768 by 1280. For 1080 by 1920 the ratios are
    // 1.41 and 1.5, so the scale is 1.5; for 1536 by 1280 they are 2 and 1, so it is 2.
    for (const Case& c : {Case{{1080, 1920}, 1.5f}, Case{{768, 1280}, 1.0f}, Case{{1536, 1280}, 2.0f}}) {
        director().getView().setFrameSize(c.window);
        director().getView().setDesignResolutionSize(c.window.width, c.window.height,
                                                     eng::ResolutionPolicy::EXACT_FIT);
        BasicLayer* layer = eng::makeAutoreleased<BasicLayer>();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->getDesignScale(), c.scale) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(layer->getWinCenter(), (eng::Vec2{c.window.width / 2, c.window.height / 2}));
        ASSERT_NE(layer->getBackgroundLayer(), nullptr);
        // Order -1 keeps the background behind children that are added with the default order 0.
        EXPECT_EQ(layer->getBackgroundLayer()->getLocalZOrder(), -1);
        // With a null last argument the fractions are taken of the window: 0.25 and 0.5 of 1080 by
        // 1920 give (270, 960).
        EXPECT_EQ(layer->perVec2(0.25f, 0.5f, nullptr), (eng::Vec2{c.window.width / 4, c.window.height / 2}));
    }
    director().getView().setFrameSize(savedFrame);
    director().getView().setDesignResolutionSize(savedDesign.width, savedDesign.height,
                                                 eng::ResolutionPolicy::EXACT_FIT);
}

// Counts calls of the back-key hook, so the test can see which key events lead to it.
class BackKeyLayer : public BasicLayer {
public:
    void onkeyBack() override { ++backs; }
    int backs = 0;
};

TEST_F(DialogTest, BackKeyReachesOnlyALayerThatAskedForKeys) {
    BackKeyLayer* layer = eng::makeAutoreleased<BackKeyLayer>();
    scene()->addChild(layer);
    // A new layer does not listen for keys, so this press must not be counted.
    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
    EXPECT_EQ(layer->backs, 0);
    layer->setKeyboardEnabled(true);
    // Even with keys enabled, another key or the release of the back key does not count; only
    // pressing it does.
    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::MENU);
    eng::EventDispatcher::getInstance().keyReleased(eng::KeyCode::BACK);
    EXPECT_EQ(layer->backs, 0);
    eng::EventDispatcher::getInstance().keyPressed(eng::KeyCode::BACK);
    EXPECT_EQ(layer->backs, 1);
}

class ObservingDialog : public BasicDialog {
public:
    void initView() override {
        // The base version builds the mask, so an override that left this call out would get a
        // dialog without one.
        BasicDialog::initView();
        ++views;
        // The dialog registers itself as the target, which is what lets its exit find and drop the
        // observer. The callback captures this, so it must not outlive the dialog.
        eng::NotificationCenter::getInstance().addObserver(this, "test_dialog_ping",
                                                           [this](eng::Ref*) { ++pings; });
    }
    int views = 0;
    int pings = 0;
};

TEST_F(DialogTest, BasicDialogBuildsItsMaskOnEntryAndForgetsObserversOnExit) {
    addMaskFrame();
    ObservingDialog* dialog = eng::makeAutoreleased<ObservingDialog>();
    // Keeps the dialog alive after removeFromParent, so its counters can still be read.
    dialog->retain();
    scene()->addChild(dialog, kDialogZOrder);
    EXPECT_EQ(dialog->views, 1);
    ASSERT_EQ(dialog->getChildrenCount(), 1u);
    auto* mask = dynamic_cast<eng::Scale9Sprite*>(dialog->getChildren().at(0));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), -1);
    EXPECT_EQ(mask->getOpacity(), 200);
    EXPECT_EQ(mask->getContentSize(), director().getWinSize());
    // In the 8 by 8 mask frame this marks the part from 2 to 4 on both axes as the stretching
    // middle; the rest forms the fixed borders.
    EXPECT_EQ(mask->getCapInsets(), (eng::Rect{2, 2, 2, 2}));

    eng::NotificationCenter::getInstance().postNotification("test_dialog_ping");
    EXPECT_EQ(dialog->pings, 1);
    // Due after 0.1 s, or six frames. The ten frames run after the removal would fire it if
    // leaving the scene did not cancel it, so pings must stay at one.
    dialog->scheduleOnce([dialog](float) { ++dialog->pings; }, 0.1f, "late");
    dialog->removeFromParent();
    eng::NotificationCenter::getInstance().postNotification("test_dialog_ping");
    step(10);
    EXPECT_EQ(dialog->pings, 1);
    dialog->release();
}

TEST_F(DialogTest, MissingMaskFrameGivesNoMask) {
    EXPECT_EQ(zek_CreateDialogMask(150), nullptr);
    addMaskFrame();
    // The same call works once the frame is registered, so the earlier failure is not remembered.
    eng::Scale9Sprite* mask = zek_CreateDialogMask(150);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getOpacity(), 150);
}

TEST_F(DialogTest, PopInOvershootsThenSettles) {
    eng::Node* panel = eng::Node::create();
    panel->setScale(0.5f);
    scene()->addChild(panel);
    zek_RunPopIn(panel);
    step(9);  // 0.15 s
    // The scale rises to 1.05 in 0.15 s and settles at 1 in another 0.1 s. That makes 15 frames,
    // the count other tests step to reach the end of a pop-in.
    EXPECT_NEAR(panel->getScale(), 1.05f, 1e-4);
    step(6);  // 0.1 s more
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
}

TEST_F(DialogTest, BasicDialogLayerPopsItsPanelIn) {
    // The order matters: mask.png has to be loaded while the root is still ui/kit, before the next
    // line moves it to the folder with this layer's panel picture.
    addMaskFrame();
    eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/dialog");
    BasicDialogLayer* layer = BasicDialogLayer::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getPanel(), nullptr);
    const eng::Size win = director().getWinSize();
    // The panel sits a little above the middle: in a window 1280 high, 0.54 gives 691.2 instead of
    // 640.
    EXPECT_EQ(layer->getPanel()->getPosition(), (eng::Vec2{win.width * 0.5f, win.height * 0.54f}));
    scene()->addChild(layer);
    step(15);
    EXPECT_FLOAT_EQ(layer->getPanel()->getScale(), 1.0f);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
}

TEST_F(DialogTest, StandAloneDialogSwallowsEverythingButItsButtons) {
    // Without the mask frame a plain layer dims instead; with it, the 9-slice mask.
    eng::Layer* plain = eng::Layer::create();
    ASSERT_NE(zek_AddDialogMaskAndPanel(plain, "panel.png"), nullptr);
    ASSERT_EQ(plain->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<eng::LayerColor*>(plain->getChildren().at(0)), nullptr);
    // Registering the frame halfway lets one test see both ways of dimming: the first dialog has a
    // LayerColor as its lowest child, the second a Scale9Sprite.
    addMaskFrame();
    eng::Layer* dialog = eng::Layer::create();
    eng::Sprite* panel = zek_AddDialogMaskAndPanel(dialog, "panel.png");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(dialog->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<eng::Scale9Sprite*>(dialog->getChildren().at(0)), nullptr);
    const eng::Size win = director().getWinSize();
    EXPECT_EQ(panel->getPosition(), (eng::Vec2{win.width * 0.5f, win.height * 0.54f}));
    EXPECT_EQ(panel->getLocalZOrder(), 1);
    int clicks = 0;
    MySprite* button = MySprite::createEmpty(
        {60, 40}, [&clicks](MySprite*) { ++clicks; }, kClickEffectScale);
    button->setPosition(150, 100);
    panel->addChild(button);
    // The swallowing belongs to the dialog, and the button inside it is asked first, so its tap
    // still counts.
    zek_SwallowAllTouches(dialog);
    scene()->addChild(dialog, kDialogZOrder);
    step(15);  // the pop-in
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);

    // Converted only after the pop-in, because the panel's scale moves the button's place on
    // screen while it runs.
    const eng::Vec2 onButton = panel->convertToWorldSpace({150, 100});
    tap(onButton);
    step();
    tap({5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowBegan, 0);
    // Swallowing ends with the dialog: once it has left the scene, the same tap reaches the
    // listener below.
    dialog->removeFromParent();
    step();
    tap({5, 5});
    EXPECT_EQ(belowBegan, 1);
}

// Adds nothing to DialogTest; it gives the wait overlay tests a suite name of their own.
class ProgressTouchDialogTest : public DialogTest {};

TEST_F(ProgressTouchDialogTest, TimesOutAfterAboutTenSecondsThenLeaves) {
    ProgressTouchDialog* dialog = ProgressTouchDialog::create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTimeoutSeconds(), 10);
    int timeouts = 0;
    ProgressTouchDialog* seen = nullptr;
    dialog->setTimeoutCallback([&](ProgressTouchDialog* d) {
        ++timeouts;
        seen = d;
    });
    scene()->addChild(dialog, 1001);

    tap({50, 50});
    EXPECT_EQ(belowBegan, 0) << "the overlay swallows every touch";

    step(60 * 9 + 30);  // 9.5 s
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(dialog->getParent(), scene());
    const float turned = dialog->getSpinner()->getRotation();
    // The angle adds up instead of wrapping at 360: 1800 degrees are five full turns, so the
    // spinner must average more than about 189 degrees a second over 9.5 s.
    EXPECT_GT(turned, 20 * 90);
    step(60);  // 10.5 s
    EXPECT_EQ(timeouts, 1);
    // Compares addresses only. The overlay has left the scene by now and may already be freed, so
    // it must not be used through either pointer.
    EXPECT_EQ(seen, dialog);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Two more seconds show that the timeout fires once and does not repeat.
    step(120);
    EXPECT_EQ(timeouts, 1);
    tap({50, 50});
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(ProgressTouchDialogTest, RemovedFirstNeverCallsBack) {
    ProgressTouchDialog* dialog = ProgressTouchDialog::create();
    dialog->setTimeoutSeconds(5);
    int timeouts = 0;
    dialog->setTimeoutCallback([&timeouts](ProgressTouchDialog*) { ++timeouts; });
    scene()->addChild(dialog, 1001);
    step(60 * 3);
    dialog->removeFromParent();
    // The overlay left after 3 of its 5 seconds. Ten more seconds go well past the deadline, so a
    // timer that survived the removal would show up here.
    step(60 * 10);
    EXPECT_EQ(timeouts, 0);
}

TEST_F(ProgressTouchDialogTest, RemovedListenerLetsTouchesThrough) {
    ProgressTouchDialog* dialog = ProgressTouchDialog::create();
    scene()->addChild(dialog, 1001);
    // Only the touch listener goes; the overlay itself stays in the scene, as the last check
    // confirms.
    dialog->removeListener();
    tap({50, 50});
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(dialog->getParent(), scene());
}

}  // namespace
