#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GoldenImage.h"
#include "ui/zekUIProgressBar.h"

namespace {

class ProgressBarRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/kit");
    }
    void TearDown() override {
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
        eng::AutoreleasePool::getInstance().clear();
    }
    std::string _savedRoot;
};

// The four directions at 50 %, one bar (80 x 20, green over grey) per row, top to bottom:
// from the left, from the right, from the top, from the bottom.
TEST_F(ProgressBarRenderTest, HalfFullInEachDirection) {
    eng::Node* root = eng::Node::create();
    const zekUIProgressBar::eProgressDirection directions[] = {
        zekUIProgressBar::LEFT_TO_RIGHT, zekUIProgressBar::RIGHT_TO_LEFT, zekUIProgressBar::TOP_TO_BOTTOM,
        zekUIProgressBar::BOTTOM_TO_TOP};
    for (int i = 0; i < 4; ++i) {
        zekUIProgressBar* bar = zekUIProgressBar::create("bar_fg.png", "bar_bg.png");
        ASSERT_NE(bar, nullptr);
        bar->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        bar->setPosition(60, 140 - 35 * i);
        bar->setDirection(directions[i]);
        bar->setPercentage(50);
        root->addChild(bar);
    }
    const eng::Image image = gametest::renderToImage(*root, 120, 160);
    EXPECT_TRUE(gametest::matchesGolden(image, "ui/golden/progress_bar_half.png"));

    // Direction 3 (bottom up) shows the lower half: rows are counted from the top of the image.
    const int bottomBarTop = 160 - (140 - 35 * 3) - 10;
    EXPECT_EQ(gametest::pixelAt(image, 60, bottomBarTop + 15), (eng::Color4B{60, 200, 80, 255}));
    EXPECT_EQ(gametest::pixelAt(image, 60, bottomBarTop + 4), (eng::Color4B{70, 70, 70, 255}));
    // Direction 0 (from the left) shows the left half.
    const int firstBarTop = 160 - 140 - 10;
    EXPECT_EQ(gametest::pixelAt(image, 40, firstBarTop + 10), (eng::Color4B{60, 200, 80, 255}));
    EXPECT_EQ(gametest::pixelAt(image, 80, firstBarTop + 10), (eng::Color4B{70, 70, 70, 255}));
}

}  // namespace
