// The engine's readers against the asset tree the build generated: every skeletal animation,
// the particle system, the bitmap fonts and the character map load and make nodes, and one
// picture of them is written to the build folder for a look (not compared: the art may change).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataCache.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFont.h"
#include "tests/support/GoldenImage.h"

using namespace eng;

namespace {

// Points the shared engine singletons at the generated asset tree and collects log lines while a
// test runs. TearDown empties the caches as well as resetting the director, so that no armature,
// font, frame, texture or particle file loaded here is still cached for a later test.
class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One known file stands for the whole tree. The skip returns before any singleton is
        // touched, and gtest then leaves out the test body but still calls TearDown.
        if (!std::filesystem::exists(GAME_BINARY_DIR "/assets/ani/revive/fuhuo.ExportJson")) {
            GTEST_SKIP() << "the build has not generated its assets";
        }
        Director::getInstance().reset();
        previousRoot = FileUtils::getInstance().getAssetRoot();
        FileUtils::getInstance().setAssetRoot(GAME_BINARY_DIR "/assets");
        // The callback writes into this fixture through the captured pointer, so it must be taken
        // off before the fixture is destroyed; TearDown does that first.
        logging::setCapture([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        logging::setCapture({});
        Director::getInstance().reset();
        AutoreleasePool::getInstance().clear();
        ArmatureDataCache::getInstance().removeAll();
        BMFontCache::getInstance().clear();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        ParticleConfig::clearCache();
        // After a skip previousRoot was not filled in, and the root was not changed either, so
        // there is nothing to put back.
        if (!previousRoot.empty()) {
            FileUtils::getInstance().setAssetRoot(previousRoot);
        }
    }

    std::string previousRoot;
    std::vector<std::string> lines;
};

// Every burst and star plays "Animation1" to its "end" event; fuhuo loops "Animation1".
TEST_F(GeneratedAssetsTest, EveryAnimationLoadsShowsItsFramesAndEnds) {
    // The list grows to 50 names: fuhuo plus 7 variants times 7 colours, for example "gemboom_"
    // and 3 giving "gemboom_3".
    std::vector<std::string> names = {"fuhuo"};
    for (const char* variant :
         {"gemboom_", "gemboom2_", "gemboom3_", "gemboom4_", "xingxing_", "xingxing2_", "xingxing3_"}) {
        for (int colour = 1; colour <= 7; ++colour) {
            names.push_back(variant + std::to_string(colour));
        }
    }
    for (const std::string& name : names) {
        // The name serves twice: as the file's stem here and as the armature's own name in the
        // lookup below, so a file exported under another name fails.
        std::string file = (name == "fuhuo" ? "ani/revive/" : "ani/jewelblast/") + name + ".ExportJson";
        ASSERT_TRUE(ArmatureDataCache::getInstance().addArmatureFileInfo(file)) << file;
        auto data = ArmatureDataCache::getInstance().getArmatureData(name);
        ASSERT_NE(data, nullptr) << file << " is not named " << name;
        const MovementData* movement = data->movement("Animation1");
        ASSERT_NE(movement, nullptr) << name;
        for (const BoneData& bone : data->bones) {
            // A bone may have no display at all. Any other must find its sprite frame in the cache
            // already, which means that loading the armature file has to bring its frames in; the
            // test does not load them itself.
            EXPECT_TRUE(bone.display.empty() || SpriteFrameCache::getInstance().hasSpriteFrame(bone.display))
                << name << ": " << bone.display;
        }
        // Skipped only after the data checks, so the looping animation still has its movement and
        // its frames verified.
        if (name == "fuhuo") {
            continue;
        }
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr);
        bool ended = false;
        // Once set, the flag stays set whatever events follow. It is a local captured by
        // reference, so the armature must not be stepped after this pass of the loop.
        armature->setFrameEventCallback(
            [&ended](Armature*, const std::string& event, int) { ended = ended || event == "end"; });
        armature->play("Animation1");
        // The armature is in no scene, so it is stepped by hand. The limit of 600 frames, 10 s of
        // animation, turns a missing "end" event into a failure instead of an endless loop.
        for (int frame = 0; frame < 600 && !ended; ++frame) {
            armature->update(1.0f / 60);
        }
        EXPECT_TRUE(ended) << name << " never sends \"end\"";
    }
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(GeneratedAssetsTest, ThePictureOfTextAndEffects) {
    ASSERT_TRUE(ArmatureDataCache::getInstance().addArmatureFileInfo("ani/revive/fuhuo.ExportJson"));
    ASSERT_TRUE(ArmatureDataCache::getInstance().addArmatureFileInfo("ani/jewelblast/gemboom_3.ExportJson"));
    Scene* scene = Scene::create();
    scene->retain();
    // The same 720 by 1280 is used for rendering below, and the positions in between are chosen
    // inside that area.
    Director::getInstance().getView().setFrameSize(Size(720, 1280));
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);

    Label* score = Label::createWithBMFont("img/sz.fnt", "1234567890");
    Label* combo = Label::createWithBMFont("img/sz1.fnt", "*5");
    Label* big = Label::createWithCharMap("img/num_score.png", 43, 60, '0');
    ASSERT_TRUE(score && combo && big);
    score->setAdditionalKerning(-3);
    big->setString("98765");
    score->setPosition(360, 1200);
    combo->setPosition(360, 1120);
    big->setPosition(360, 1040);
    scene->addChild(score);
    scene->addChild(combo);
    scene->addChild(big);

    Armature* help = Armature::create("fuhuo");
    Armature* burst = Armature::create("gemboom_3");
    ASSERT_TRUE(help && burst);
    help->setPosition(360, 700);
    burst->setPosition(200, 300);
    help->play("Animation1");
    burst->play("Animation1");
    scene->addChild(help);
    scene->addChild(burst);

    ParticleSystemQuad* levelup = ParticleSystemQuad::create("particle/levelup.plist");
    ASSERT_NE(levelup, nullptr);
    // A fixed seed keeps the particles' random choices the same from run to run.
    levelup->setSeed(3);
    levelup->setPosition(520, 300);
    scene->addChild(levelup);

    // Twelve frames are 0.2 s: the animations move off their first frame and the emitter has time
    // to put out particles, which the count below confirms before the picture is made.
    for (int frame = 0; frame < 12; ++frame) {
        Director::getInstance().mainLoop(1.0f / 60);
    }
    EXPECT_GT(levelup->getParticleCount(), 0u);
    Image image = gametest::renderToImage(*scene, 720, 1280, Color4B(30, 30, 50, 255));
    // Creates missing parent folders too and accepts one that is already there; without the folder
    // the PNG could not be written.
    std::filesystem::create_directories(GAME_BINARY_DIR "/golden-actual/effects");
    EXPECT_TRUE(image.savePNG(GAME_BINARY_DIR "/golden-actual/effects/generated_assets.png"));
    scene->release();
}

}  // namespace
