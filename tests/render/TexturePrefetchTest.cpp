#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "tests/render/RenderFixture.h"

using gametest::pixelAt;

namespace {

// Log lines written while `body` runs.
template <typename F>
std::vector<std::string> logged(F&& body) {
    std::vector<std::string> lines;
    eng::logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    body();
    eng::logging::setCapture(nullptr);
    return lines;
}

}  // namespace

class TexturePrefetchTest : public RenderTest {};

// A prefetched picture draws exactly as one decoded on the spot, and is shared the same way.
TEST_F(TexturePrefetchTest, PrefetchedImageDrawsAsADirectlyDecodedOne) {
    auto& cache = eng::TextureCache::getInstance();
    cache.prefetchImage("quad.png");
    cache.prefetchImage("quad.png");  // a second request starts no second worker
    EXPECT_EQ(cache.prefetchedCount(), 1u);
    EXPECT_EQ(cache.size(), 0u);  // nothing is cached before it is asked for
    eng::Texture2D* texture = cache.addImage("quad.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    EXPECT_EQ(cache.addImage("quad.png"), texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    auto drawn = [](eng::Texture2D* t) {
        auto* root = eng::Node::create();
        auto* sprite = eng::Sprite::createWithTexture(t);
        sprite->setPosition(16, 16);
        root->addChild(sprite);
        return gametest::renderToImage(*root, 32, 32);
    };
    eng::Image prefetched = drawn(texture);
    cache.removeAllTextures();
    eng::Image direct = drawn(cache.addImage("quad.png"));
    ASSERT_EQ(prefetched.pixels.size(), direct.pixels.size());
    EXPECT_EQ(prefetched.pixels, direct.pixels);
    EXPECT_EQ(pixelAt(prefetched, 10, 10).r, 255);
}

// Whatever the worker meets is reported by the addImage that takes it, in the same words as
// without the prefetch, so logs stay the same however the threads ran.
TEST_F(TexturePrefetchTest, FailuresAreLoggedOnlyWhenAskedForAndAsWithoutPrefetch) {
    auto& cache = eng::TextureCache::getInstance();
    std::vector<std::string> direct = logged([&] { EXPECT_EQ(cache.addImage("corrupt.png"), nullptr); });
    ASSERT_EQ(direct.size(), 1u);

    std::vector<std::string> atPrefetch = logged([&] {
        cache.prefetchImage("corrupt.png");
        cache.prefetchImage("missing.png");         // missing: left to addImage
        cache.prefetchImage("../render/quad.png");  // outside the asset root
    });
    EXPECT_EQ(cache.prefetchedCount(), 1u);
    for (const std::string& line : atPrefetch)  // only the refused path may speak
        EXPECT_NE(line.find("quad.png"), std::string::npos) << line;
    std::vector<std::string> taken = logged([&] { EXPECT_EQ(cache.addImage("corrupt.png"), nullptr); });
    EXPECT_EQ(taken, direct);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.prefetchedCount(), 0u);
}

TEST_F(TexturePrefetchTest, UnclaimedPrefetchesAreDiscardedAndCachedNamesSkipped) {
    auto& cache = eng::TextureCache::getInstance();
    ASSERT_NE(cache.addImage("red.jpg"), nullptr);
    cache.prefetchImage("red.jpg");  // already a texture
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    cache.prefetchImage("atlas.png");
    cache.prefetchImage("disc.png");
    EXPECT_EQ(cache.prefetchedCount(), 2u);
    cache.discardPrefetched();
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    EXPECT_NE(cache.addImage("disc.png"), nullptr);  // decoded on the spot after a discard
}

TEST(Texture2DPixels, TakesABufferOfTheRightLengthOnly) {
    std::vector<uint8_t> pixels(4 * 2 * 4, 255);
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(std::move(pixels), 4, 2, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(eng::Texture2D::createWithPixels(std::vector<uint8_t>(31), 4, 2, true), nullptr);
    EXPECT_EQ(eng::Texture2D::createWithPixels({}, 0, 0, true), nullptr);
    eng::AutoreleasePool::getInstance().clear();
}
