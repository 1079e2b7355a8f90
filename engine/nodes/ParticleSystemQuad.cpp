/*
 * Emits, moves and draws the particles that a ParticleConfig describes. Creation fetches the
 * config, seeds the generator and resolves the texture; entering the scene then schedules
 * update(). Each update() first emits what the elapsed time calls for, then ages and moves the
 * live particles, and draw() turns the survivors into one batch of quads. Particle positions are
 * offsets from the node's origin, which is why the radial and tangential pulls are measured from
 * there. _config must be set by initWithConfig() before update() or stopSystem() runs, as both
 * read it unchecked.
 */
#include "engine/nodes/ParticleSystemQuad.h"

#include "engine/base/Redraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr uint32_t kGL_ONE = 1;
constexpr uint32_t kGL_SRC_ALPHA = 0x0302;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Keeps the trailing slash so that a name can be appended directly: "fx/fire.plist" gives "fx/",
// and "fire.plist" gives an empty folder.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() : _random(0) {}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (_texture) {
        _texture->release();
    }
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    std::shared_ptr<const ParticleConfig> config = ParticleConfig::load(plistFile);
    if (!config) {
        return nullptr;
    }
    return createWithConfig(config, folderOf(plistFile));
}

// The caller gets an autoreleased object and must retain it, or add it to a parent, to keep it.
// One that fails to initialise is deleted here and never reaches the autorelease pool.
ParticleSystemQuad* ParticleSystemQuad::createWithConfig(std::shared_ptr<const ParticleConfig> config,
                                                         const std::string& folder) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithConfig(std::move(config), folder)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystemQuad::initWithConfig(std::shared_ptr<const ParticleConfig> config,
                                        const std::string& folder) {
    if (!config) {
        return false;
    }
    _config = std::move(config);
    // Takes one number from the shared engine, so the order in which systems are created decides
    // their seeds. setSeed() afterwards overrides it.
    _random.seed(uint32_t(random::engine()()));
    _particles.reserve(size_t(_config->maxParticles));
    setPosition(_config->sourcePosition);
    _blend = _config->blend;
    // Has to run before the blend adjustment below, which looks at _texture.
    setTextureFrom(_config->textureFileName, folder);
    // Our textures are premultiplied: what the file asks of straight colours, done the
    // premultiplied way (vertex colours are premultiplied to match).
    if (!_texture || _texture->hasPremultipliedAlpha()) {
        // Example: red 0.8 at alpha 0.5 contributes 0.8 * 0.5 = 0.4 with the straight factor;
        // premultiplied red is already 0.4, so the factor must be 1 or alpha would count twice.
        // This happens only here: a blend given to setBlendFunc() later is used as it stands.
        if (_blend.src == kGL_SRC_ALPHA) {
            _blend.src = kGL_ONE;
        }
    }
    return true;
}

// A file beside the property list wins over a sprite frame of the same name. If that file exists
// but gives no texture, the frame cache is not tried. Without a texture the system still runs and
// counts particles, but draw() returns early.
void ParticleSystemQuad::setTextureFrom(const std::string& name, const std::string& folder) {
    Redraw::request();
    FileUtils& files = FileUtils::getInstance();
    Texture2D* texture = nullptr;
    Rect rect;
    bool rotated = false;
    if (!name.empty() && files.isFileExist(folder + name)) {
        texture = TextureCache::getInstance().addImage(folder + name);
        if (texture) {
            rect = Rect(Vec2::ZERO, texture->getContentSize());
        }
    } else if (!name.empty() && SpriteFrameCache::getInstance().hasSpriteFrame(name)) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        texture = frame->getTexture();
        rect = frame->getRect();
        rotated = frame->isRotated();
    }
    if (!texture) {
        log("ParticleSystemQuad: no texture \"%s\"; the particles are not drawn", name.c_str());
        return;
    }
    _texture = texture;
    _texture->retain();
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    float u0 = rect.origin.x / tw, v0 = rect.origin.y / th;
    // v grows downwards in the texture, so the bottom corners take v1. Example: a 32x16 frame at
    // (16, 0) in a 64x64 texture gives u 0.25 to 0.75 and v 0 to 0.25, and the bottom-left corner
    // gets (0.25, 0.25).
    if (!rotated) {
        float u1 = (rect.origin.x + rect.size.width) / tw, v1 = (rect.origin.y + rect.size.height) / th;
        float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        std::copy(&uv[0][0], &uv[0][0] + 8, &_uv[0][0]);
    } else {
        // Stored turned clockwise: the displayed top-left is the stored top-right.
        float u1 = (rect.origin.x + rect.size.height) / tw, v1 = (rect.origin.y + rect.size.width) / th;
        float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
        std::copy(&uv[0][0], &uv[0][0] + 8, &_uv[0][0]);
    }
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::resetSystem() {
    Redraw::request();
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
}

void ParticleSystemQuad::stopSystem() {
    Redraw::request();
    _active = false;
    _elapsed = _config->duration;
    // Drops unspent emission time, so a later resetSystem() starts from a clean count.
    _emitCounter = 0;
}

// The generator's lowest output, 0, maps to -1 and its highest to 1. Plain arithmetic is used
// because the standard fixes the output of mt19937 but not the algorithm of its distributions. The
// division is in double, as a float cannot hold all 32 bits.
float ParticleSystemQuad::randomMinus1To1() {
    return float(double(_random()) / double(std::mt19937::max()) * 2.0 - 1.0);
}

// Every random draw takes the next number of the sequence, even when its variance is 0, so adding,
// removing or reordering draws changes every burst made from a given seed.
void ParticleSystemQuad::emitParticle() {
    const ParticleConfig& c = *_config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    // Drawn one by one (y, then x), not in the call's arguments, whose order of evaluation
    // differs between compilers: the same seed gives the same burst with GCC and clang.
    float dy = c.sourcePositionVar.y * randomMinus1To1();
    float dx = c.sourcePositionVar.x * randomMinus1To1();
    p.position = Vec2(dx, dy);

    auto colorAt = [this](const ParticleConfig::Color& base, const ParticleConfig::Color& var) {
        ParticleConfig::Color color;
        color.r = clamp01(base.r + var.r * randomMinus1To1());
        color.g = clamp01(base.g + var.g * randomMinus1To1());
        color.b = clamp01(base.b + var.b * randomMinus1To1());
        color.a = clamp01(base.a + var.a * randomMinus1To1());
        return color;
    };
    ParticleConfig::Color start = colorAt(c.startColor, c.startColorVar);
    ParticleConfig::Color end = colorAt(c.endColor, c.endColorVar);
    // Keeps the per-second rates below finite when the lifetime is 0. Such a particle is removed
    // later in the same update(), before it can be drawn.
    float life = std::max(p.timeToLive, 1e-6f);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    p.size = startSize;
    // With -1 the size rate stays 0 and no number is drawn for the end size, so this choice also
    // shifts the random sequence for what follows.
    if (c.endSize != -1) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }

    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = (c.angle + c.angleVar * randomMinus1To1()) * std::numbers::pi_v<float> / 180;
    float speed = c.speed + c.speedVar * randomMinus1To1();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    _particles.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
    const ParticleConfig& c = *_config;
    if (_active) {
        float rate = c.emissionRate();
        if (rate > 0) {
            float interval = 1.0f / rate;
            // Time is not saved up while the system is full; otherwise the backlog would come out
            // as a burst once particles die.
            if (_particles.size() < size_t(c.maxParticles)) {
                _emitCounter += dt;
            }
            // Example: 100 particles with a life of 2 give a rate of 50 and an interval of 0.02. A
            // frame of 0.05 emits at 0.05, 0.03 and 0.01, three particles, and carries -0.01 into
            // the next frame.
            while (_particles.size() < size_t(c.maxParticles) && _emitCounter > 0) {
                emitParticle();
                _emitCounter -= interval;
            }
        }
        _elapsed += dt;
        // A duration of k frames emits in exactly k frames, whatever float sums make of it.
        if (c.duration != -1 && _elapsed + 1e-6f >= c.duration) {
            stopSystem();
        }
    }

    // Asked before the dead are removed, so the frame in which the last particle dies is redrawn
    // and clears it from the screen.
    if (!_particles.empty())
        Redraw::request();
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. i stays put so that the moved particle is updated too.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        Vec2 radial;
        float length = p.position.length();
        // A particle exactly at the origin has no outward direction, and dividing by its length
        // would give NaN.
        if (length > 0) {
            radial = p.position / length;
        }
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // Velocity changes first and the new value moves the particle; swapping the two lines
        // would alter every path.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Also applies after a manual stopSystem(). Calling resetSystem() before the last particle
    // dies keeps the node in place.
    if (!_active && _particles.empty() && _autoRemoveOnFinish && _parent) {
        // The parent may hold the last reference: nothing of this object is used after this.
        removeFromParent();
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_texture || _particles.empty() || _displayedOpacity == 0) {
        return;
    }
    bool premultiplied = _texture->hasPremultipliedAlpha();
    // The buffer is a member so that its memory is reused from frame to frame.
    _quads.resize(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        Quad& quad = _quads[i];
        float half = p.size / 2;
        // Clockwise spin in a y-up space.
        float radians = -p.rotation * std::numbers::pi_v<float> / 180;
        float cr = std::cos(radians), sr = std::sin(radians);
        auto corner = [&](float x, float y) {
            return transform.apply(Vec2(p.position.x + x * cr - y * sr, p.position.y + x * sr + y * cr));
        };
        // This order, bl, br, tl, tr, must match both corners and _uv, since one index k reads all
        // three.
        Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        // Components are kept within 0..1 by emitParticle() and update(), so the products fit a
        // byte. The fraction is cut: 0.5 * 255 gives 127.
        Color3B rgb{uint8_t(p.color.r * _displayedColor.r), uint8_t(p.color.g * _displayedColor.g),
                    uint8_t(p.color.b * _displayedColor.b)};
        Color4B color = Renderer::quadColor(rgb, uint8_t(p.color.a * _displayedOpacity), premultiplied);
        for (int k = 0; k < 4; ++k) {
            Vec2 at = corner(corners[k][0], corners[k][1]);
            vertices[k]->x = at.x;
            vertices[k]->y = at.y;
            vertices[k]->u = _uv[k][0];
            vertices[k]->v = _uv[k][1];
            vertices[k]->color = color;
        }
    }
    // One call is enough for the whole cloud, as its quads share a texture and a blend.
    renderer.submitQuads(_texture, _quads.data(), _quads.size(), _blend);
}

}  // namespace eng
