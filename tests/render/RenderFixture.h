/*
 * Starts each rendering test from a reset director, the test asset folder and empty frame and
 * texture caches, so no test sees what another loaded.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GoldenImage.h"

// Assets from tests/data/render; caches emptied between tests.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/render");
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        // Releases autoreleased nodes first, before the caches drop the frames and textures
        // sprites use.
        eng::AutoreleasePool::getInstance().clear();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
    }
};
