/*
 * Follows the start of the game from frame size to running scene: GameConfig derives a design
 * resolution, SceneManager turns a layer name into a scene through a replaceable factory, and
 * GameApp does both at launch against a fake host. These objects are shared between tests, so
 * inputs are set explicitly and the scene fixture resets the director and its factory. After
 * asking for a scene, the tests run a frame before they look at the running one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Director.h"
#include "engine/desktop/Host.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "flow/GameApp.h"
#include "flow/GameConfig.h"
#include "flow/SceneManager.h"
#include "testsupport/FakeHost.h"

using namespace eng;

namespace {

// One frame size with the figures expected for a 720x1280 design device.
struct AdaptationCase {
    Size frame;
    Size design;
    // In the rows this is the larger of design width / 720 and design height / 1280, enough for a
    // 720x1280 picture to cover the design area.
    float bgScale;
    float designWScale;
    // Follows the aspect ratio, not the design height alone: for 1536x2048 it is (2048 / 1536) /
    // (1280 / 720) = 0.75, although the design height stays 1280.
    float designHScale;
};

class Adaptation : public ::testing::TestWithParam<AdaptationCase> {};

TEST_P(Adaptation, DesignResolutionFollowsTheFrame) {
    const AdaptationCase& c = GetParam();
    GameConfig::setDesignDeviceSize({720, 1280});
    Director::getInstance().getView().setFrameSize(c.frame);
    GameConfig* config = GameConfig::getInstance();
    // The config object is shared by the cases, so the width scale goes back to 1 before
    // initData(); 4/3 from the tablet row must not carry over.
    config->setDesignWScale(1.0f);
    config->initData();
    EXPECT_FLOAT_EQ(config->getDesignResolutionSize().width, c.design.width);
    EXPECT_FLOAT_EQ(config->getDesignResolutionSize().height, c.design.height);
    EXPECT_FLOAT_EQ(config->getBgScale(), c.bgScale);
    EXPECT_FLOAT_EQ(config->getDesignWScale(), c.designWScale);
    EXPECT_FLOAT_EQ(config->getDesignHScale(), c.designHScale);

    GameConfig::adpativeScreen();
    View& view = Director::getInstance().getView();
    EXPECT_EQ(view.getDesignResolutionSize(), config->getDesignResolutionSize());
    // The resolution has the frame's aspect ratio: show-all leaves no border.
    EXPECT_NEAR(view.getViewPortRect().size.width, c.frame.width, 0.01);
    EXPECT_NEAR(view.getViewPortRect().size.height, c.frame.height, 0.01);
}

// A frame narrower than 9:16 keeps the width of 720: 1080x2340 gives 720 * 2340 / 1080 = 1560, and
// 1560 / 1280 = 1.21875. A wider one keeps the height: 1536x2048 gives 1280 * 1536 / 2048 = 960.
INSTANTIATE_TEST_SUITE_P(
    Frames, Adaptation,
    ::testing::Values(AdaptationCase{{720, 1280}, {720, 1280}, 1.0f, 1.0f, 1.0f},
                      AdaptationCase{{1080, 1920}, {720, 1280}, 1.0f, 1.0f, 1.0f},
                      AdaptationCase{{360, 720}, {720, 1440}, 1.125f, 1.0f, 1.125f},
                      AdaptationCase{{1080, 2340}, {720, 1560}, 1.21875f, 1.0f, 1.21875f},
                      AdaptationCase{{1080, 2400}, {720, 1600}, 1.25f, 1.0f, 1.25f},
                      AdaptationCase{{1440, 3200}, {720, 1600}, 1.25f, 1.0f, 1.25f},
                      // 4:3 tablet: the height stays 1280 and the width grows.
                      AdaptationCase{{1536, 2048}, {960, 1280}, 4.0f / 3, 4.0f / 3, 0.75f}),
    [](const ::testing::TestParamInfo<AdaptationCase>& param) {
        // Test names may hold only letters, digits and underscores, so the floats are cut to int
        // to lose the decimal point. Each frame size must differ, or two names would collide.
        return std::to_string(static_cast<int>(param.param.frame.width)) + "x" +
               std::to_string(static_cast<int>(param.param.frame.height));
    });

// A layer whose init() can be made to fail. make() leaves init() uncalled, so the failure shows up
// in SceneManager when it builds the scene.
class TestScreen : public Layer {
public:
    // Static because a test sets it before the layer exists.
    static bool failInit;
    static Layer* make() { return new (std::nothrow) TestScreen(); }
    bool init() override { return !failInit && Layer::init(); }
};
bool TestScreen::failInit = false;

class SceneSwitching : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().reset(); }
    void TearDown() override {
        // The factory table outlives the test, so the entry is emptied here and the failure flag
        // cleared.
        SceneManager::getInstance()->setLayerFactory("GameLayer", nullptr);
        TestScreen::failInit = false;
        Director::getInstance().reset();
    }
};

TEST_F(SceneSwitching, AKnownNamePutsItsLayerInANewSceneNamedAfterIt) {
    ASSERT_TRUE(SceneManager::getInstance()->setLayerFactory("GameLayer", &TestScreen::make));
    Scene* scene = SceneManager::getInstance()->createScene("GameLayer");
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TestScreen*>(scene->getChildByName("GameLayer")), nullptr);
}

TEST_F(SceneSwitching, UnknownNamesAndFailedLayersGiveAnEmptyScene) {
    SceneManager::getInstance()->setLayerFactory("GameLayer", &TestScreen::make);
    // Names are matched with their case: "gamelayer" is no known row and is refused. createScene()
    // still returns a scene for such a name, never null, so the result is used directly.
    EXPECT_FALSE(SceneManager::getInstance()->setLayerFactory("gamelayer", &TestScreen::make));
    for (const char* name : {"gamelayer", "", "Nope"}) {
        EXPECT_EQ(SceneManager::getInstance()->createScene(name)->getChildrenCount(), 0u) << name;
    }
    TestScreen::failInit = true;
    EXPECT_EQ(SceneManager::getInstance()->createScene("GameLayer")->getChildrenCount(), 0u);
    // A row without a layer: an empty scene too.
    SceneManager::getInstance()->setLayerFactory("GameLayer", nullptr);
    EXPECT_EQ(SceneManager::getInstance()->createScene("GameLayer")->getChildrenCount(), 0u);
}

TEST_F(SceneSwitching, TheFirstSwitchStartsTheLoopAndLaterOnesReplace) {
    Director& director = Director::getInstance();
    SceneManager::getInstance()->setLayerFactory("GameLayer", &TestScreen::make);
    EXPECT_FALSE(director.isAnimating());
    SceneManager::getInstance()->replaceScene("GameLayer");
    EXPECT_TRUE(director.isAnimating());
    director.mainLoop(1.0f / 60);
    Scene* first = director.getRunningScene();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getChildByName("GameLayer"), nullptr);

    SceneManager::getInstance()->replaceScene("Unknown");
    director.mainLoop(1.0f / 60);
    // `first` is compared as an address only, as the replaced scene may already be destroyed.
    EXPECT_NE(director.getRunningScene(), first);
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 0u);
}

}  // namespace

namespace {

// The inherited TearDown() empties only the "GameLayer" entry, so the test below takes out its
// "SplashLayer" factory itself.
class Launch : public SceneSwitching {};

TEST_F(Launch, FixesTheDesignResolutionAndOpensTheSplashScene) {
    ASSERT_TRUE(SceneManager::getInstance()->setLayerFactory("SplashLayer", &TestScreen::make));
    Director& director = Director::getInstance();
    // Must precede the launch, which derives the 720x1560 window size from this frame.
    director.getView().setFrameSize({1080, 2340});
    eng::jni::HostOptions fake;
    fake.kind = eng::jni::HostKind::Fake;
    // The fake host has to run before the app launches, since it records the banner call made
    // during launch.
    ASSERT_TRUE(eng::jni::startHost(fake));
    {
        // The inner block destroys the app before the host is stopped.
        GameApp app;
        EXPECT_EQ(eng::Application::getInstance(), &app);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(GameConfig::getDesignDeviceSize(), Size(720, 1280));
        EXPECT_EQ(director.getWinSize(), Size(720, 1560));
        // The banner is asked for at once.
        auto shows = eng::jni::getFakeHost()->callsOf("com/brel/gamesdk/AdSdk/AdSdk", "showBannerAd");
        ASSERT_EQ(shows.size(), 1u);
        director.mainLoop(1.0f / 60);
        ASSERT_NE(director.getRunningScene(), nullptr);
        EXPECT_NE(director.getRunningScene()->getChildByName("SplashLayer"), nullptr);

        app.applicationDidEnterBackground();
        uint64_t frames = director.getTotalFrames();
        director.mainLoop(1.0f / 60);
        EXPECT_EQ(director.getTotalFrames(), frames) << "no frames in the background";
        app.applicationWillEnterForeground();
        director.mainLoop(1.0f / 60);
        // Exactly one frame more: the mainLoop() call made in the background is not caught up
        // later.
        EXPECT_EQ(director.getTotalFrames(), frames + 1);
    }
    eng::jni::stopHost();
    SceneManager::getInstance()->setLayerFactory("SplashLayer", nullptr);
}

}  // namespace
