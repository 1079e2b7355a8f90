/*
 * Covers the short helper calls for sound, labels, frame animations and particles. Sound goes to a
 * silent backend whose recorder lists the calls, so the tests read file names instead of
 * listening. Animations are built from frames placed in the sprite frame cache and are then looked
 * up again in the animation cache. The fixture starts with an empty settings store and clears
 * those caches afterwards, since a cached animation would otherwise answer a later request for the
 * same key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/UiFrameFixture.h"
#include "testsupport/RecordingAudioBackend.h"
#include "ui/ZekAnimations.h"
#include "ui/ZekNodeHelpers.h"
#include "ui/zekUiGlobalData.h"

namespace {

// Only a dot after the last slash counts as an extension. The dot in "sounds.v2/click" belongs to
// the folder, so .wav is still added.
TEST(KitSound, DefaultExtensionOnlyForBareNames) {
    struct Case {
        const char* file;
        const char* expected;
    };
    for (const Case& c : {Case{"audio/click", "audio/click.wav"}, Case{"audio/click.mp3", "audio/click.mp3"},
                          Case{"sounds.v2/click", "sounds.v2/click.wav"}, Case{"click", "click.wav"}}) {
        EXPECT_EQ(zek_WithDefaultExtension(c.file, ".wav"), c.expected) << c.file;
    }
}

class KitShortcutsTest : public UiFrameFixture {
protected:
    // The store path is set before the instance is destroyed, so the next getInstance() opens a
    // fresh store with that path. The silent backend must be in place before the first sound call.
    void SetUp() override {
        UiFrameFixture::SetUp();
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        eng::AudioEngine::useSilentBackend();
    }
    void TearDown() override {
        UiFrameFixture::TearDown();
        eng::AnimationCache::getInstance().removeAllAnimations();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        // Volumes set by a test live in this instance, so dropping it keeps them from the next
        // one.
        eng::UserDefault::destroyInstance();
    }
};

TEST_F(KitShortcutsTest, SoundShortcutsAddTheExtensionAndStoreVolumes) {
    eng::RecordingAudioBackend* recorder = nullptr;
    zek_PlayEffect("audio/click");
    // The recorder is fetched after the first sound call and must already hold that call.
    recorder = eng::AudioEngine::getInstance().getRecorder();
    ASSERT_NE(recorder, nullptr);
    zek_PlayBgMusic("audio/background.mp3", true);
    std::vector<std::string> files;
    // Other operations may be recorded as well, so the two play calls are picked out; their order
    // is kept.
    for (const eng::AudioCall& call : recorder->calls()) {
        if (call.op == "playEffect" || call.op == "playBackgroundMusic") {
            files.push_back(call.file);
        }
    }
    EXPECT_EQ(files, (std::vector<std::string>{"audio/click.wav", "audio/background.mp3"}));

    zek_SetBgMusicValume(0.25f);
    zek_SetEffectValume(0.5f);
    EXPECT_FLOAT_EQ(zek_GetBgMusicValume(), 0.25f);
    EXPECT_FLOAT_EQ(zek_GetEffectValume(), 0.5f);
    // The store keys use the same odd spelling as the functions. Correcting a key would lose
    // volumes that are already saved.
    EXPECT_FLOAT_EQ(eng::UserDefault::getInstance().getFloatForKey("bgValume"), 0.25f);
    EXPECT_FLOAT_EQ(eng::UserDefault::getInstance().getFloatForKey("effectValume"), 0.5f);
}

TEST_F(KitShortcutsTest, KitLabelUsesTheKitFont) {
    const zekUiGlobalData& kit = zekUiGlobalData::getInstance();
    EXPECT_EQ(kit.labelFont, "DengXian");  // no fonts/jianti.ttf in the tests' asset root
    EXPECT_EQ(kit.labelFontSize, 30);
    eng::Label* label = zek_CreateLabel("Hello");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "DengXian");
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getColor(), eng::Color3B::BLACK);
}

// Each frame shows one pixel column of a 3x1 texture, registered as star3 to star5. Numbering
// starts one after the start argument: start 2 with count 4 asks for 3, 4, 5 and 6.
TEST_F(KitShortcutsTest, FrameAnimationIsCachedUnderPrefixAndStart) {
    const uint8_t pixels[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    eng::Texture2D* texture = eng::Texture2D::createWithRGBA(pixels, 3, 1, true);
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(eng::SpriteFrame::createWithTexture(texture, eng::Rect(float(i), 0, 1, 1)));
        eng::SpriteFrameCache::getInstance().addSpriteFrame(frames.back(),
                                                            "kit_ani/star" + std::to_string(i + 3) + ".png");
    }
    // Frames 3, 4, 5 and a missing 6 (shown empty).
    eng::Animate* animate = zek_CreateAni("kit_ani/star", 2, 4, 0.1f, true);
    ASSERT_NE(animate, nullptr);
    eng::Animation* animation = animate->getAnimation();
    ASSERT_EQ(animation->getFrames().size(), 4u);
    EXPECT_EQ(animation->getFrames().at(0), frames[0]);
    EXPECT_EQ(animation->getFrames().at(2), frames[2]);
    EXPECT_EQ(animation->getFrames().at(3)->getTexture(), nullptr);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    // The cache key joins the prefix and the start number, "kit_ani/star" and 2. Count, delay and
    // restore flag are not part of it, so the second call's 1 and 0.5 have no effect.
    EXPECT_EQ(eng::AnimationCache::getInstance().getAnimation("kit_ani/star2"), animation);
    // The same key comes from the cache, whatever else is asked.
    EXPECT_EQ(zek_CreateAni("kit_ani/star", 2, 1, 0.5f, false)->getAnimation(), animation);

    // The sprite starts on the third frame, so that showing the first one is a visible change. Two
    // steps must stay within the first 0.05 seconds and five must pass it.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frames[2]);
    scene()->addChild(sprite);
    sprite->runAction(zek_CreateAni({"kit_ani/star3.png", "kit_ani/star4.png"}, 0.05f, false));
    step(2);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
    step(3);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
}

// Both failures return null and leave the scene without a child, so callers have to check the
// result.
TEST_F(KitShortcutsTest, ParticleNeedsAParentAndAFile) {
    EXPECT_EQ(add_particle("particle/any.plist", nullptr, {10, 10}, 1), nullptr);
    EXPECT_EQ(add_particle("particle/missing.plist", scene(), {10, 10}, 1), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
