/*
 * Turns a particle property list into a checked ParticleConfig and keeps the result for later
 * callers. load() looks in two maps keyed by file name, one of parsed configs and one of names
 * that failed, and reads the file only when neither knows it. fromPlist() does the checking on a
 * local copy, so a caller's config changes only when the whole dictionary passes. Until
 * clearCache() empties both maps, a name keeps giving the same shared object or the same null.
 */
#include "engine/nodes/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Plist.h"

namespace eng {

namespace {

// Far more than any effect of ours; a number beyond it is a broken file, not a bigger burst.
constexpr int kMaxParticles = 10000;
// GL's enums are 16-bit numbers.
constexpr double kMaxGlEnum = 0xffff;

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A function-local static is built on the first call, so the map is ready even if another file's
// static initialiser asks for a config.
std::map<std::string, std::shared_ptr<const ParticleConfig>>& loadedConfigs() {
    static std::map<std::string, std::shared_ptr<const ParticleConfig>> configs;
    return configs;
}

std::map<std::string, bool>& failedConfigs() {
    static std::map<std::string, bool> failed;
    return failed;
}

}  // namespace

// Refuses the dictionary at the first failed check. The float fields are the exception: they are
// all read first, and the first one out of range is reported afterwards.
bool ParticleConfig::fromPlist(const plist::Value& root, ParticleConfig& config, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (root.type != plist::Value::Type::Dict) {
        return fail("the root is not a dictionary");
    }
    // Asked separately because numberOr() below falls back to 0, which is an accepted count; only
    // this tells an absent key from a written zero.
    if (!root.find("maxParticles")) {
        return fail("no maxParticles");
    }
    if (root.numberOr("emitterType", 0) != 0) {
        return fail("only gravity mode (emitterType 0) is supported");
    }
    ParticleConfig c;
    // The first number no float holds, if any: the file is refused with it.
    std::string bad;
    // Values are compared as doubles before narrowing, since converting a double beyond float's
    // range is undefined. NaN fails the comparison too, so it is refused like 1e300.
    auto real = [&root, &bad](const std::string& key, float fallback) {
        double value = root.numberOr(key, fallback);
        if (std::fabs(value) <= std::numeric_limits<float>::max())
            return float(value);
        if (bad.empty())
            bad = key + " " + numberText(value) + " is out of range";
        return fallback;
    };
    double maxParticles = root.numberOr("maxParticles", 0);
    // Written as a negated range so that NaN, which fails both comparisons, is refused before the
    // cast to int. Fractions are cut: 99.9 gives 99.
    if (!(maxParticles >= 0 && maxParticles <= kMaxParticles)) {
        return fail("maxParticles " + std::to_string(maxParticles) + " is outside 0.." +
                    std::to_string(kMaxParticles));
    }
    c.maxParticles = int(maxParticles);
    c.duration = real("duration", -1);
    // A lifespan of 0 or less becomes 0, for which emissionRate() returns 0, so nothing is
    // emitted.
    c.life = std::max(0.0f, real("particleLifespan", 1));
    c.lifeVar = real("particleLifespanVariance", 0);
    c.angle = real("angle", 90);
    c.angleVar = real("angleVariance", 0);
    c.speed = real("speed", 0);
    c.speedVar = real("speedVariance", 0);
    c.sourcePosition = Vec2(real("sourcePositionx", 0), real("sourcePositiony", 0));
    c.sourcePositionVar = Vec2(real("sourcePositionVariancex", 0), real("sourcePositionVariancey", 0));
    c.gravity = Vec2(real("gravityx", 0), real("gravityy", 0));
    c.radialAccel = real("radialAcceleration", 0);
    c.radialAccelVar = real("radialAccelVariance", 0);
    c.tangentialAccel = real("tangentialAcceleration", 0);
    c.tangentialAccelVar = real("tangentialAccelVariance", 0);
    c.startSize = real("startParticleSize", 0);
    c.startSizeVar = real("startParticleSizeVariance", 0);
    c.endSize = real("finishParticleSize", -1);
    c.endSizeVar = real("finishParticleSizeVariance", 0);
    c.startSpin = real("rotationStart", 0);
    c.startSpinVar = real("rotationStartVariance", 0);
    c.endSpin = real("rotationEnd", 0);
    c.endSpinVar = real("rotationEndVariance", 0);
    auto colorOf = [&real](const std::string& prefix, const Color& d) {
        return Color{real(prefix + "Red", d.r), real(prefix + "Green", d.g), real(prefix + "Blue", d.b),
                     real(prefix + "Alpha", d.a)};
    };
    c.startColor = colorOf("startColor", Color{});
    c.startColorVar = colorOf("startColorVariance", Color{0, 0, 0, 0});
    c.endColor = colorOf("finishColor", Color{});
    c.endColorVar = colorOf("finishColorVariance", Color{0, 0, 0, 0});
    if (!bad.empty()) {
        return fail(bad);
    }
    // Here 0 stands in for an absent key and passes; the real defaults are applied when the fields
    // are read below. The check must come first, as casting a negative or huge double to uint32_t
    // is undefined.
    for (const char* key : {"blendFuncSource", "blendFuncDestination"}) {
        double value = root.numberOr(key, 0);
        if (!(value >= 0 && value <= kMaxGlEnum)) {
            return fail(std::string(key) + " " + numberText(value) + " is not a GL blend factor");
        }
    }
    c.blend.src = uint32_t(root.numberOr("blendFuncSource", 0x0302));
    c.blend.dst = uint32_t(root.numberOr("blendFuncDestination", 0x0303));
    c.textureFileName = root.stringOr("textureFileName", "");
    config = c;
    return true;
}

std::shared_ptr<const ParticleConfig> ParticleConfig::load(const std::string& file) {
    auto found = loadedConfigs().find(file);
    if (found != loadedConfigs().end()) {
        return found->second;
    }
    if (failedConfigs().count(file)) {
        return nullptr;
    }
    std::string xml = FileUtils::getInstance().getStringFromFile(file);
    plist::Value root;
    auto config = std::make_shared<ParticleConfig>();
    std::string error = xml.empty() ? "missing" : "";
    // The order matters: parsing needs text, and fromPlist() needs the parsed root. Whichever step
    // fails leaves its reason in error for the log.
    if (xml.empty() || !plist::parse(xml, root, &error) || !fromPlist(root, *config, &error)) {
        // Remembering the failure means later calls return null without reading the file or
        // logging again.
        failedConfigs()[file] = true;
        log("ParticleConfig: cannot use particle file \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    loadedConfigs()[file] = config;
    return config;
}

// Systems already running are unaffected, since each holds its own shared_ptr to its config.
// Failed names are forgotten as well, so the next load() tries them again.
void ParticleConfig::clearCache() {
    loadedConfigs().clear();
    failedConfigs().clear();
}

}  // namespace eng
