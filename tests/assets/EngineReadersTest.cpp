// The generated files through the engine's own readers: what the generator writes is what the
// engine understands (animations, bitmap fonts, the particle system, the atlases' property lists).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nodes/ArmatureData.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/render/Plist.h"
#include "engine/text/BMFont.h"
#include "tests/assets/AssetReaders.h"

namespace fs = std::filesystem;
using namespace asset_test;

namespace {

// Manifest names are relative to the asset root, so "img/sz.fnt" becomes the root, a slash and
// that name. The readers below get file contents, never a path.
std::string full(const std::string& name) {
    return assetRoot() + "/" + name;
}

}  // namespace

TEST(EngineReaders, ReadEveryAnimationWithItsMovementAndEndEvent) {
    Manifest m = loadManifest();
    ASSERT_TRUE(m.ok);
    int count = 0;
    for (const std::string& f : m.files) {
        if (fs::path(f).extension() != ".ExportJson")
            continue;
        // Counted before parsing, so the total tells how many animations the manifest lists, not
        // how many were read well.
        ++count;
        eng::ArmatureData data;
        std::string error;
        // A failed ASSERT leaves the whole test, so the first unreadable animation hides the ones
        // after it.
        ASSERT_TRUE(eng::ArmatureData::parse(readFile(full(f)), data, &error)) << f << ": " << error;
        const eng::MovementData* movement = data.movement("Animation1");
        ASSERT_TRUE(movement) << f;
        bool end = false;
        // The flag stays set once raised: one event called "end" anywhere in the movement is
        // enough, whatever its place among the events.
        for (const auto& e : movement->events)
            end = end || e.name == "end";
        EXPECT_TRUE(end) << f;
        EXPECT_FALSE(data.bones.empty()) << f;
    }
    // An exact count: adding or removing an .ExportJson file in the manifest means changing this
    // number too.
    EXPECT_EQ(count, 50);
}

TEST(EngineReaders, ReadBothBitmapFontsWithTheirDigits) {
    for (const char* f : {"img/sz.fnt", "img/sz1.fnt"}) {
        eng::BMFontData font;
        std::string error;
        ASSERT_TRUE(eng::BMFontData::parse(readFile(full(f)), font, &error)) << f << ": " << error;
        // Glyphs are keyed by character code, so the loop asks for 48 to 57, and the asterisk
        // below is 42.
        for (char c = '0'; c <= '9'; ++c)
            EXPECT_TRUE(font.glyphs.count(uint32_t(c))) << f << " " << c;
        EXPECT_TRUE(font.glyphs.count(uint32_t('*'))) << f;
        EXPECT_TRUE(fs::exists(full("img/" + font.pageFile))) << font.pageFile;
    }
}

TEST(EngineReaders, ReadTheParticleBurst) {
    eng::plist::Value root;
    std::string error;
    ASSERT_TRUE(eng::plist::parse(readFile(full("particle/levelup.plist")), root, &error)) << error;
    eng::ParticleConfig config;
    ASSERT_TRUE(eng::ParticleConfig::fromPlist(root, config, &error)) << error;
    EXPECT_GT(config.duration, 0);
}

TEST(EngineReaders, ParseEveryAtlasPropertyList) {
    Manifest m = loadManifest();
    // Without this stop, a manifest that failed to load with no atlases in it would leave the loop
    // nothing to parse and the test would pass.
    ASSERT_TRUE(m.ok);
    for (const auto& [atlas, frames] : m.atlases) {
        eng::plist::Value root;
        std::string error;
        EXPECT_TRUE(eng::plist::parse(readFile(full(atlas)), root, &error)) << atlas << ": " << error;
    }
}
