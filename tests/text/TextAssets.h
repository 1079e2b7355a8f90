/*
 * Points the engine's asset lookup at a folder of links in the build tree for the length of one
 * test, then restores the earlier root.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFont.h"

// An asset root for text tests: "fonts/" is Debian's TrueType folder (used by path, not
// copied) and "data/" is tests/data/text.
class TextAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::path root = fs::path(GAME_BINARY_DIR) / "text-test-assets";
        fs::create_directories(root);
        auto link = [&root](const char* name, const fs::path& target) {
            fs::path at = root / name;
            std::error_code ignored;
            // An existing link is reused by later runs. A failure to create one is ignored here
            // and shows only when a test loads an asset.
            if (!fs::exists(at)) {
                fs::create_directory_symlink(target, at, ignored);
            }
        };
        link("fonts", "/usr/share/fonts/truetype");
        link("data", fs::path(GAME_TEST_DATA_DIR) / "text");
        eng::Director::getInstance().reset();
        previousRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(root.string());
        // Emptied so that nothing cached under another root answers for the same relative path.
        eng::BMFontCache::getInstance().clear();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        // Pending autoreleased objects go first, while the caches they may draw on are still
        // filled.
        eng::AutoreleasePool::getInstance().clear();
        eng::BMFontCache::getInstance().clear();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(previousRoot);
    }

    std::string previousRoot;
};
