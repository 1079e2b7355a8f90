#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A gravity-mode particle emitter drawn as textured quads, one per particle, in one batch.
// Particles live in the node's own space: moving the node moves the cloud with it. The
// property list's source position becomes the node's position; emission starts when the node
// enters the running scene and advances with the frame scheduler.
//
// Randomness comes from a generator of its own, seeded from the process-wide engine when the
// system is made, so a run with a fixed seed shows the same bursts.
class ParticleSystemQuad : public Node {
public:
    // Null when the file is missing or not a particle system we can run.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(std::shared_ptr<const ParticleConfig> config,
                                                const std::string& folder = "");
    ~ParticleSystemQuad() override;

    bool initWithConfig(std::shared_ptr<const ParticleConfig> config, const std::string& folder);

    // Removes the node from its parent once emission has ended and the last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Starts emitting from the beginning (the duration counts again); live particles stay.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    const ParticleConfig& getConfig() const { return *_config; }

    void setSeed(uint32_t seed) { _random.seed(seed); }
    void setBlendFunc(const BlendFunc& blend) {
        _blend = blend;
        Redraw::request();
    }
    const BlendFunc& getBlendFunc() const { return _blend; }
    Texture2D* getTexture() const { return _texture; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    ParticleSystemQuad();

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        ParticleConfig::Color color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    void setTextureFrom(const std::string& name, const std::string& folder);
    void emitParticle();
    // Uniform in [-1, 1], the same sequence on every platform for a seed.
    float randomMinus1To1();

    std::shared_ptr<const ParticleConfig> _config;
    std::vector<Particle> _particles;
    std::vector<Quad> _quads;
    std::mt19937 _random;
    Texture2D* _texture = nullptr;  // retained
    // Texture coordinates of the four corners: bl, br, tl, tr.
    float _uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    BlendFunc _blend;
    float _elapsed = 0;
    float _emitCounter = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
};

}  // namespace eng
