/*
 * Runs each test on a freshly reset director with a retained scene, its own asset root and a fixed
 * random seed, then puts the shared singletons back. SetUp already spends one frame, so a test
 * body starts with the scene running and moves time on through frames().
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

// Assets from tests/data/effects; a running scene advanced by whole frames of 1/60 s.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        previousRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/effects");
        eng::random::seedAll(1234);
        scene = eng::Scene::create();
        scene->retain();
        eng::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        // SetUp's retain keeps this pointer valid through the director's reset, so the release has
        // to follow it.
        scene->release();
        eng::AutoreleasePool::getInstance().clear();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(previousRoot);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Director::getInstance().mainLoop(1.0f / 60);
        }
    }

    eng::Scene* scene = nullptr;
    std::string previousRoot;
};
