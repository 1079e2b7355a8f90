/*
 * Checks the sprite, texture and node helpers against the engine's shared caches. The texture
 * tests fill a usage list by hand, push names past its limit and watch which textures leave the
 * cache. The sprite tests point the asset root at a small image folder and compare the frame, size
 * and name that come back. The node tests run inside the UI frame fixture, where frames are
 * stepped by hand. The caches, search paths, locale source and usage list are global, so fixtures
 * and tests put back what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/UiFrameFixture.h"
#include "ui/DeviceLocale.h"
#include "ui/MySpriteTextures.h"
#include "ui/StringSplitting.h"
#include "ui/ZekNodeHelpers.h"
#include "ui/ZekSprites.h"

namespace {

// One opaque white RGBA pixel, four bytes for 1x1. The tests here compare pointers and cache
// entries, so the picture itself does not matter.
eng::Texture2D* onePixelTexture() {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    return eng::Texture2D::createWithRGBA(pixel, 1, 1, true);
}

class TextureBookTest : public ::testing::Test {
protected:
    // The list and the limit are static and outlive a test, so both are set by hand. A limit of 5
    // keeps the eviction case down to six names.
    void SetUp() override {
        MySpriteTextures::_mySpriteVector.clear();
        MySpriteTextures::mCurPhoneMomoryMax = 5;
    }
    // Clearing through the helper also takes the listed textures out of the cache, which a plain
    // clear() of the vector would leave there.
    void TearDown() override {
        MySpriteTextures::_clearMySpriteVector();
        eng::AutoreleasePool::getInstance().clear();
    }
    // Puts the texture in the cache before counting it, so that a later eviction has something to
    // remove. The name ends up with a count equal to times.
    static void track(const std::string& name, int times) {
        eng::TextureCache::getInstance().addTexture(name, onePixelTexture());
        for (int i = 0; i < times; ++i) {
            MySpriteTextures::_pushToMySpriteVector(name);
        }
    }
    static bool cached(const std::string& name) {
        return eng::TextureCache::getInstance().getTextureForKey(name) != nullptr;
    }
};

// Five names fill the list with counts 3, 1, 2, 4 and 2. The sixth, f, pushes out b, which has the
// lowest count. f also has a count of 1 but stays, so a newcomer is not weighed against the
// others.
TEST_F(TextureBookTest, NewNameBeyondTheLimitEvictsTheLeastUsed) {
    track("book/a.png", 3);
    track("book/b.png", 1);
    track("book/c.png", 2);
    track("book/d.png", 4);
    track("book/e.png", 2);
    track("book/f.png", 1);
    ASSERT_EQ(MySpriteTextures::_mySpriteVector.size(), 5u);
    EXPECT_FALSE(cached("book/b.png"));
    for (const char* kept : {"book/a.png", "book/c.png", "book/d.png", "book/e.png", "book/f.png"}) {
        EXPECT_TRUE(cached(kept)) << kept;
    }
}

// Pushing a listed name raises its count, here c from 1 to 2, and evicts nothing although the list
// is full. An empty name is ignored: it neither takes a place nor pushes one out.
TEST_F(TextureBookTest, KnownNameOnlyCountsEvenWhenFull) {
    for (const char* name : {"book/a.png", "book/b.png", "book/c.png", "book/d.png", "book/e.png"}) {
        track(name, 1);
    }
    MySpriteTextures::_pushToMySpriteVector("book/c.png");
    MySpriteTextures::_pushToMySpriteVector("");
    ASSERT_EQ(MySpriteTextures::_mySpriteVector.size(), 5u);
    for (const MySpriteTextureInfo& info : MySpriteTextures::_mySpriteVector) {
        EXPECT_EQ(info.count, info.fileName == "book/c.png" ? 2 : 1) << info.fileName;
        EXPECT_TRUE(cached(info.fileName));
    }
    MySpriteTextures::_clearMySpriteVector();
    EXPECT_TRUE(MySpriteTextures::_mySpriteVector.empty());
    EXPECT_FALSE(cached("book/c.png"));
}

// The cases sit on both sides of each step: 512 still gives 5 and 513 gives 10, 2048 still gives
// 10 and 2049 gives 15. A reading of 0 falls in the lowest class.
TEST_F(TextureBookTest, LimitFollowsDeviceMemory) {
    struct Case {
        int megabytes;
        int limit;
    };
    for (const Case& c :
         {Case{256, 5}, Case{512, 5}, Case{513, 10}, Case{2048, 10}, Case{2049, 15}, Case{0, 5}}) {
        MySpriteTextures::_setPhoneMomoryMax(c.megabytes);
        EXPECT_EQ(MySpriteTextures::mCurPhoneMomoryMax, c.limit) << c.megabytes;
    }
}

// A piece counts once its separator is found, so text after the last separator is dropped and "ab"
// yields nothing. Two separators in a row give an empty piece between them.
TEST(SplitStringUse, PiecesEndInTheSeparator) {
    EXPECT_EQ(splitString("a,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitString("a,,b,", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitString("ab", ",").empty());
}

class SpriteHelpersTest : public ::testing::Test {
protected:
    // The asset root belongs to a singleton, so the old value is kept for TearDown to put back.
    void SetUp() override {
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/kit");
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance().removeSpriteFrameByName("kit_test/frame.png");
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
        eng::AutoreleasePool::getInstance().clear();
    }
    std::string _savedRoot;
};

// A cached frame wins over a file of the same name, and a name found in neither place still gives
// a sprite. Callers can therefore use the result without a null check, but must expect a missing
// texture.
TEST_F(SpriteHelpersTest, CreateSpritePrefersTheFrameThenTheFileThenNothing) {
    eng::SpriteFrame* frame = eng::SpriteFrame::createWithTexture(onePixelTexture(), eng::Rect(0, 0, 1, 1));
    eng::SpriteFrameCache::getInstance().addSpriteFrame(frame, "kit_test/frame.png");

    eng::Sprite* fromFrame = zek_CreateSprite("kit_test/frame.png");
    EXPECT_EQ(fromFrame->getSpriteFrame(), frame);
    EXPECT_EQ(fromFrame->getName(), "kit_test/frame.png");

    eng::Sprite* fromFile = zek_CreateSprite("button.png");
    EXPECT_EQ(fromFile->getContentSize(), (eng::Size{40, 20}));

    // The empty sprite carries the requested name too, which shows which image was missing.
    for (const char* name : {"", "no/such.png"}) {
        eng::Sprite* empty = zek_CreateSprite(name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->getTexture(), nullptr) << name;
        EXPECT_EQ(empty->getName(), name);
    }
}

// The second argument decides whether the name enters the usage list: two tracked calls give one
// entry with count 2, and bar_fg.png leaves no entry. This fixture does not reset the list, so the
// test clears it before and after.
TEST_F(SpriteHelpersTest, TrackedSpritesCountTowardsTheLimit) {
    MySpriteTextures::_mySpriteVector.clear();
    zek_CreateSprite("button.png", true);
    zek_CreateSprite("button.png", true);
    zek_CreateSprite("bar_fg.png", false);
    ASSERT_EQ(MySpriteTextures::_mySpriteVector.size(), 1u);
    EXPECT_EQ(MySpriteTextures::_mySpriteVector[0].count, 2);
    MySpriteTextures::_mySpriteVector.clear();
}

// Failure is reported by one shared empty frame and not by null, so callers can detect it by
// comparing pointers.
TEST_F(SpriteHelpersTest, GetSpriteFrameFallsBackToTheEmptyFrame) {
    eng::SpriteFrame* fromFile = zek_GetSpriteFrame("bar_bg.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getOriginalSize(), (eng::Size{80, 20}));
    EXPECT_EQ(zek_GetSpriteFrame("no/such.png"), zek_EmptySpriteFrame());
    EXPECT_EQ(zek_GetSpriteFrame(""), zek_EmptySpriteFrame());
    EXPECT_EQ(zek_EmptySpriteFrame()->getTexture(), nullptr);
}

// Joining the 40x20 button sideways gives 80x20 with the copy at x = 40; joining it vertically
// gives 40x40 with the copy at y = 20. Tag 1 is the plain half and tag 2 the mirrored one, flipped
// along the joining axis alone.
TEST_F(SpriteHelpersTest, FlipSpriteJoinsAMirroredCopy) {
    for (bool horizontal : {true, false}) {
        eng::Sprite* joined = zek_CreateFlipSprite("button.png", horizontal);
        EXPECT_EQ(joined->getContentSize(), horizontal ? eng::Size(80, 20) : eng::Size(40, 40));
        auto* first = dynamic_cast<eng::Sprite*>(joined->getChildByTag(1));
        auto* second = dynamic_cast<eng::Sprite*>(joined->getChildByTag(2));
        ASSERT_TRUE(first && second);
        EXPECT_FALSE(first->isFlippedX() || first->isFlippedY());
        EXPECT_EQ(second->isFlippedX(), horizontal);
        EXPECT_EQ(second->isFlippedY(), !horizontal);
        EXPECT_EQ(second->getPosition(), horizontal ? eng::Vec2(40, 0) : eng::Vec2(0, 20));
    }
}

using NodeHelpersTest = UiFrameFixture;

// The target is half the reference's size, (50, 30) for 100x60, or half the window when the
// reference is null. The width and height variants each change one coordinate: from (1, 2) the
// first gives (50, 2), the second then (50, 30).
TEST_F(NodeHelpersTest, CentringUsesTheReferenceOrTheWindow) {
    const eng::Size win = director().getWinSize();
    eng::Node* reference = eng::Node::create();
    reference->setContentSize(eng::Size(100, 60));
    eng::Node* node = eng::Node::create();
    zek_ToNodeCenter(node, reference);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{50, 30}));
    zek_ToNodeCenter(node, nullptr);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{win.width / 2, win.height / 2}));
    node->setPosition(1, 2);
    zek_ToNodeWidthCenter(node, reference);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{50, 2}));
    zek_ToNodeHeightCenter(node, reference);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{50, 30}));
}

// The scale is the view's frame size divided by the node's content size, separately per axis, so
// half the width gives 2 and a quarter of the height gives 4.
TEST_F(NodeHelpersTest, WinSizeScaleAndFirstSearchPath) {
    const eng::Size frame = director().getView().getFrameSize();
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(frame.width / 2, frame.height / 4));
    zek_ToWinSize(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4);

    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({"a", "b"});
    // A path already in the list moves to the front instead of appearing twice; an unknown one is
    // inserted there.
    zek_SetFirstSearchPath("b");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"b", "a"}));
    zek_SetFirstSearchPath("c");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"c", "b", "a"}));
    files.setSearchPaths(saved);
}

TEST_F(NodeHelpersTest, ChineseMeansTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* country;
        bool chinese;
    };
    for (const Case& c : {Case{"zh", "cn", true}, Case{"zh", "tw", true}, Case{"ja", "jp", false}}) {
        // The lambda copies c, because the source stays installed after the loop variable is gone.
        setDeviceLocaleSource([c] { return DeviceLocale{c.language, c.country}; });
        EXPECT_EQ(isChinese(), c.chinese) << c.language;
    }
    // An empty source takes out the last case's lambda, which would otherwise go on reporting
    // Japanese.
    setDeviceLocaleSource({});
}

// The angle comes from the slope, so direction is lost: (-10, 10) gives -45 and not 135. A
// vertical line has no finite slope and must still come out near 90, and two equal points give 0.
TEST_F(NodeHelpersTest, PointAngleFromTheSlope) {
    EXPECT_FLOAT_EQ(zek_GetPointAngle({0, 0}, {10, 10}), 45.0f);
    EXPECT_FLOAT_EQ(zek_GetPointAngle({0, 0}, {-10, 10}), -45.0f);
    EXPECT_NEAR(zek_GetPointAngle({5, 0}, {5, 10}), 90.0f, 1e-3);
    EXPECT_EQ(zek_GetPointAngle({3, 3}, {3, 3}), 0.0f);
}

TEST_F(NodeHelpersTest, VisibleInSceneNeedsEveryAncestorVisible) {
    eng::Node* parent = eng::Node::create();
    eng::Node* child = eng::Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    EXPECT_TRUE(isVisibleInScene(child));
    // The child's own flag stays true here; hiding the parent is enough to change the answer.
    parent->setVisible(false);
    EXPECT_FALSE(isVisibleInScene(child));
    EXPECT_FALSE(isVisibleInScene(nullptr));
}

TEST_F(NodeHelpersTest, FlashFadesThenCallsBackAndLeaves) {
    int done = 0;
    zek_DoFlash(50, [&done] { ++done; });
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    auto* flash = dynamic_cast<eng::LayerColor*>(scene()->getChildren().at(0));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getLocalZOrder(), 9999);
    EXPECT_EQ(flash->getOpacity(), 255);
    // 255 -> 205 -> 155 -> 105 -> 55 (below 100: done on the fourth frame).
    step(3);
    EXPECT_EQ(flash->getOpacity(), 105);
    EXPECT_EQ(done, 0);
    step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Further frames must not call back a second time once the layer has left the scene.
    step(3);
    EXPECT_EQ(done, 1);
    // The layer is reused, and a new flash starts bright again.
    zek_DoFlash(50, {});
    EXPECT_EQ(scene()->getChildren().at(0), flash);
    EXPECT_EQ(flash->getOpacity(), 255);
    // Ten frames are more than the four the fade needs, and an empty callback must not disturb the
    // ending.
    step(10);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
