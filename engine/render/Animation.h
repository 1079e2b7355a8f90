#pragma once

#include <set>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/RefMap.h"
#include "engine/base/RefVector.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

// A frame animation: sprite frames shown one after another, each for `delayPerUnit` seconds,
// `loops` times over.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    // A frame from the cache; an unknown name is skipped (logged by the cache).
    void addSpriteFrameWithName(const std::string& name);
    // A whole image file as a frame.
    void addSpriteFrameWithFile(const std::string& file);
    const Vector<SpriteFrame*>& getFrames() const { return _frames; }

    void setDelayPerUnit(float delay) { _delay = delay > 0 ? delay : 0; }
    float getDelayPerUnit() const { return _delay; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Seconds for one pass.
    float getDuration() const { return _delay * float(_frames.size()); }
    // Show the sprite's frame from before the animation again when it ends.
    void setRestoreOriginalFrame(bool restore) { _restore = restore; }
    bool getRestoreOriginalFrame() const { return _restore; }

    Animation() = default;

private:
    Vector<SpriteFrame*> _frames;
    float _delay = 0;
    unsigned _loops = 1;
    bool _restore = false;
};

// Frame animations by name.
class AnimationCache {
public:
    static AnimationCache& getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    // Null (logged once per name) when unknown.
    Animation* getAnimation(const std::string& name);
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    Map<std::string, Animation*> _animations;
    std::set<std::string> _missingLogged;
};

// Plays an Animation on a Sprite: frame i of n shows from i/n of a pass to (i+1)/n; the last
// frame stays at the end unless the animation restores the original frame.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override { return create(_animation); }
    Animation* getAnimation() const { return _animation; }

protected:
    explicit Animate(Animation* animation);
    Animation* _animation;
    SpriteFrame* _original = nullptr;
    int _shown = -1;
};

}  // namespace eng
