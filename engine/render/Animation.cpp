/*
 * Holds frame lists, keeps them by name, and plays them on a sprite. Animate turns the action's
 * progress, 0 to 1, into a frame index and sets the sprite's frame only when that index changes;
 * it retains both the animation and the frame the sprite had at the start.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

Animation* Animation::create() {
    return makeAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame)
        _frames.pushBack(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    if (Texture2D* texture = TextureCache::getInstance().addImage(file))
        addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) {
    Animation* animation = _animations.at(name);
    // insert reports whether the name is new, so a lookup repeated each frame logs once.
    if (!animation && _missingLogged.insert(name).second)
        log("AnimationCache::getAnimation: no animation \"%s\"", name.c_str());
    return animation;
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

void AnimationCache::removeAllAnimations() {
    _animations.clear();
}

Animate* Animate::create(Animation* animation) {
    // The constructor reads the animation at once, so null must stop here.
    if (!animation)
        return nullptr;
    auto* action = new (std::nothrow) Animate(animation);
    if (action)
        action->autorelease();
    return action;
}

// Five frames of 0.1 s played 3 times last 1.5 s; a loop count of 0 plays once. The length is
// worked out here, so frames added later share the same time.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * float(std::max(1u, animation->getLoops()))),
      _animation(animation) {
    _animation->retain();
}

Animate::~Animate() {
    safeRelease(_original);
    _animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    safeRelease(_original);
    // No frame has this index, so the first update sets one even when it is frame 0.
    _shown = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        _original = sprite->getSpriteFrame();
        if (_original)
            _original->retain();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty())
        return;
    const int n = int(frames.size());
    const unsigned loops = std::max(1u, _animation->getLoops());
    float pass = t * float(loops);
    int index;
    // At t = 1 pass is a whole number and its fraction 0, which would show the first frame again.
    // Before that, 4 frames and 2 loops at t = 0.625 give pass 1.25, within 0.25 and index 1.
    if (t >= 1) {
        index = n - 1;
    } else {
        float within = pass - std::floor(pass);
        index = std::min(n - 1, int(within * float(n)));
    }
    if (index != _shown) {
        _shown = index;
        sprite->setSpriteFrame(frames.at(size_t(index)));
    }
}

void Animate::stop() {
    // The frame goes back before the base class's stop, as the restore needs _target.
    if (_animation->getRestoreOriginalFrame() && _original)
        if (auto* sprite = dynamic_cast<Sprite*>(_target))
            sprite->setSpriteFrame(_original);
    ActionInterval::stop();
}

}  // namespace eng
