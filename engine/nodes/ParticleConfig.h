#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace plist {
struct Value;
}

// A particle system as its property list describes it (gravity mode). Angles in degrees, 0
// along +x, counter-clockwise; sizes in units; colours 0..1; times in seconds.
struct ParticleConfig {
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    int maxParticles = 0;
    float duration = -1;  // -1: emits until stopped
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 sourcePosition, sourcePositionVar;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: the start size throughout
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color startColor, startColorVar{0, 0, 0, 0};
    Color endColor, endColorVar{0, 0, 0, 0};
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string textureFileName;  // as written

    // Particles per second: every particle alive at once at the steady state.
    float emissionRate() const { return life > 0 ? float(maxParticles) / life : 0; }

    // False with `error` set when the dictionary is not a gravity-mode particle system we can run.
    static bool fromPlist(const plist::Value& root, ParticleConfig& config, std::string* error = nullptr);
    // A particle file by asset name, parsed once and shared; null (logged once) when unusable.
    static std::shared_ptr<const ParticleConfig> load(const std::string& file);
    static void clearCache();
};

}  // namespace eng
