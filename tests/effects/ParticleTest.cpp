/*
 * Covers the particle system from its plist to its pixels: parsing and rejecting files, the life
 * of a burst counted in frames, stopping and resetting, and a seeded picture. Most of the expected
 * numbers follow from burst.plist, which emits 250 particles a second for 0.1 s, about 25 in all,
 * each living 0.6 to 1.0 s. At 60 frames a second emission therefore ends around frame 6, and
 * deaths begin no sooner than 36 frames after the first particle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/render/Plist.h"
#include "tests/effects/EffectsFixture.h"
#include "tests/support/GoldenImage.h"

using namespace eng;

namespace {

using ParticleTest = EffectsTest;

TEST_F(ParticleTest, ReadsEveryKeyOfTheParticleFile) {
    std::shared_ptr<const ParticleConfig> config = ParticleConfig::load("burst.plist");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxParticles, 200);
    EXPECT_FLOAT_EQ(config->duration, 0.1f);
    // The rate agrees with 200 particles over the middle life of 0.8 s: 200 / 0.8 = 250.
    EXPECT_FLOAT_EQ(config->emissionRate(), 250.0f);
    EXPECT_FLOAT_EQ(config->angleVar, 180);
    EXPECT_EQ(config->sourcePosition, Vec2(10, 20));
    EXPECT_EQ(config->gravity, Vec2(0, -150));
    EXPECT_FLOAT_EQ(config->tangentialAccel, 30);
    EXPECT_FLOAT_EQ(config->endSize, 4);
    EXPECT_FLOAT_EQ(config->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(config->startColorVar.b, 0.2f);
    EXPECT_FLOAT_EQ(config->endColor.a, 0.2f);
    EXPECT_EQ(config->blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(config->textureFileName, "spark.png");
    // Compares shared pointers, so a second parse with equal contents would still fail.
    EXPECT_EQ(ParticleConfig::load("burst.plist"), config) << "parsed once, shared";
}

// Each table entry pairs a plist with a fragment that the error text must contain, so the rest of
// the wording is free to change. The second half goes through create(), where a file that fails
// twice is logged once.
TEST_F(ParticleTest, FilesItCannotRunGiveNullAndOneLogLine) {
    struct Case {
        const char* xml;
        const char* why;
    };
    for (
        const Case& c : std::vector<Case>{
            {"<plist><array/></plist>", "not a dictionary"},
            {"<plist><dict><key>duration</key><real>1</real></dict></plist>", "no maxParticles"},
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>emitterType</key><integer>1</"
             "integer>"
             "</dict></plist>",
             "gravity mode"},
            {"<plist><dict><key>maxParticles</key><integer>2000000000</integer></dict></plist>", "outside"},
            {"<plist><dict><key>maxParticles</key><integer>-3</integer></dict></plist>", "outside"},
            // Numbers no float or GL enum holds (UB to convert).
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>duration</key><real>1e40</real>"
             "</dict></plist>",
             "duration 1e+40 is out of range"},
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>finishColorRed</key><real>-1e39</"
             "real>"
             "</dict></plist>",
             "finishColorRed"},
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>emitterType</key><real>1e10</real>"
             "</dict></plist>",
             "gravity mode"},
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>blendFuncSource</key><integer>-1</"
             "integer></dict></plist>",
             "blendFuncSource"},
            {"<plist><dict><key>maxParticles</key><integer>5</integer><key>blendFuncDestination</key>"
             "<real>1e10</real></dict></plist>",
             "blendFuncDestination"},
        }) {
        plist::Value root;
        // Each text is a well-formed plist, so the refusal has to come from fromPlist and not from
        // the parser.
        ASSERT_TRUE(plist::parse(c.xml, root));
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromPlist(root, config, &error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::vector<std::string> lines;
    logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(ParticleSystemQuad::create("missing.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create("missing.plist"), nullptr);
    // Taken off before the ASSERT below, which may return and destroy the list that the callback
    // still refers to.
    logging::setCapture({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.plist"), std::string::npos);
}

// 0.1 s of emission at 250 a second, lives of 0.6 to 1.0 s: the burst is over a little after
// 1.1 s, and the system then takes itself out of the scene.
TEST_F(ParticleTest, ABurstEmitsForItsDurationAndRemovesItselfWhenTheLastParticleDies) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), Vec2(10, 20)) << "the file's source position";
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    burst->retain();  // to watch it after the scene let it go
    // Eight frames are 0.133 s, past the 0.1 s of emission.
    frames(8);
    EXPECT_FALSE(burst->isActive());
    size_t emitted = burst->getParticleCount();
    // Nominally 0.1 * 250 = 25; the bounds leave room for how emission is cut into whole frames.
    EXPECT_GE(emitted, 24u);
    EXPECT_LE(emitted, 27u);
    // Now 28 frames, or 0.467 s, have passed, still short of the shortest life.
    frames(20);
    EXPECT_EQ(burst->getParticleCount(), emitted) << "nobody dies before 0.6 s";
    int frame = 28;
    // Counts on from the 8 + 20 frames already run. The limit of 120 ends the loop even if the
    // burst stays in the scene.
    while (burst->getParent() && frame < 120) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(burst->getReferenceCount(), 1u) << "only the test's own reference is left";
    burst->release();
    // In frames: 6 of emission, then a last life of 36 (0.6 s) to 60 (1.0 s), with 2 to spare, so
    // removal falls between frame 42 and frame 68.
    EXPECT_GE(frame, 6 + 36);
    EXPECT_LE(frame, 6 + 62);
}

TEST_F(ParticleTest, AStoppedEmitterKeepsItsParticlesAndAResetOneEmitsAgain) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    scene->addChild(burst);
    // Three frames are 0.05 s, half the emission time, so it is the stop and not the duration that
    // ends emission.
    frames(3);
    burst->stopSystem();
    size_t alive = burst->getParticleCount();
    EXPECT_GT(alive, 0u);
    frames(3);
    EXPECT_EQ(burst->getParticleCount(), alive);
    burst->resetSystem();
    frames(3);
    // The same three frames gave the first count, so exceeding it takes the old particles as well
    // as the new ones.
    EXPECT_GT(burst->getParticleCount(), alive);
    // Two seconds outlast both the renewed emission and the longest life.
    frames(120);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), scene) << "no auto-removal unless asked";
}

// The burst 20 frames after it entered the scene, from a fixed seed; the same seed twice
// draws the same picture.
TEST_F(ParticleTest, ParticleBurstAtAFixedFrame) {
    // Makes a new burst for each picture and removes it afterwards, so that each picture holds one
    // burst alone. At frame 20, 0.33 s, emission is over and the first death is still ahead, so
    // the whole burst is alive.
    auto burstImage = [this](uint32_t seed) {
        ParticleSystemQuad* burst = ParticleSystemQuad::create("burst.plist");
        EXPECT_NE(burst, nullptr);
        burst->setSeed(seed);
        // Replaces the position taken from the file and puts the burst near the middle of the 96
        // by 96 picture.
        burst->setPosition(48, 56);
        scene->addChild(burst);
        frames(20);
        Image image = gametest::renderToImage(*scene, 96, 96);
        burst->removeFromParent();
        return image;
    };
    Image first = burstImage(7);
    EXPECT_TRUE(gametest::matchesGolden(first, "effects/golden/particle_burst.png"));
    // Describes the latest render, so it is read before the next picture is drawn. All particles
    // must share one draw call.
    EXPECT_EQ(gametest::goldenRenderer().getLastFrameStats().drawCalls, 1u);
    Image again = burstImage(7);
    EXPECT_EQ(again.pixels, first.pixels);
    // Without this check, a system that ignored its seed would pass the comparison above.
    Image other = burstImage(8);
    EXPECT_NE(other.pixels, first.pixels);
}

}  // namespace
