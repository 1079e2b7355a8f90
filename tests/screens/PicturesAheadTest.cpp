// The frame that builds the game scene takes its file pictures from workers that decoded them
// while the splash ran, instead of decoding them itself.
#include "engine/render/TextureCache.h"
#include "flow/GameLayer.h"
#include "flow/SplashLayer.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class PicturesAhead : public ScreensFixture {};

TEST_F(PicturesAhead, TheGameSceneDecodesNoPictureOnItsOwnFrame) {
    auto& cache = eng::TextureCache::getInstance();
    // As on a cold start: only what the splash itself shows and loads is cached.
    cache.removeAllTextures();
    for (const ResInfo& entry : startupLoadList())
        if (entry.type == ResInfo::kSpriteSheet || entry.type == ResInfo::kImage)
            loadResource(entry);
    SplashLayer* splash = SplashLayer::create();
    ASSERT_NE(splash, nullptr);
    scene()->addChild(splash);
    step();
    const size_t before = cache.decodedInPlaceCount();
    GameLayer* layer = GameLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(cache.decodedInPlaceCount(), before) << "a picture of the game scene was not decoded ahead";
    splash->removeFromParent();
    cache.discardPrefetched();
}

}  // namespace
