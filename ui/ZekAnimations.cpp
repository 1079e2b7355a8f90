/*
 * Turns lists of frame names into Animate actions. The numbered variants all end in the
 * zek_CreateAni that takes a start, which looks in the shared animation cache before it builds
 * anything; the variant with a list of names builds a new animation each time.
 */
#include "ui/ZekAnimations.h"

#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/ZekSprites.h"

namespace {

eng::Animation* makeAnimation(const std::vector<std::string>& names, float delay, bool restore) {
    eng::Vector<eng::SpriteFrame*> frames;
    for (const std::string& name : names) {
        frames.pushBack(zek_GetSpriteFrame(name));
    }
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
    if (animation) {
        animation->setRestoreOriginalFrame(restore);
    }
    return animation;
}

}  // namespace

eng::Animate* zek_CreateAni(const std::string& prefix, int start, int count, float delay,
                            bool restoreFirstFrame) {
    // The key holds neither count nor delay nor the restore flag, so the first call decides them:
    // after a call for 8 frames, a call for 4 with the same prefix and start still gets the 8.
    const std::string key = prefix + std::to_string(start);
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    eng::Animation* animation = cache.getAnimation(key);
    if (!animation) {
        std::vector<std::string> names;
        // The start number itself is not used: prefix "run", start 4 and count 3 give run5.png,
        // run6.png and run7.png.
        for (int i = start + 1; i <= start + count; ++i) {
            names.push_back(prefix + std::to_string(i) + ".png");
        }
        animation = makeAnimation(names, delay, restoreFirstFrame);
        // A failure is not cached, so a later call tries again.
        if (!animation) {
            return nullptr;
        }
        cache.addAnimation(animation, key);
    }
    // Each call gets an action of its own around the shared animation.
    return eng::Animate::create(animation);
}

eng::Animate* zek_CreateAni(const std::string& prefix, int count, float delay, bool restoreFirstFrame) {
    return zek_CreateAni(prefix, 0, count, delay, restoreFirstFrame);
}

eng::Animate* zek_CreateAni(const std::vector<std::string>& frames, float delay, bool restoreFirstFrame) {
    eng::Animation* animation = makeAnimation(frames, delay, restoreFirstFrame);
    return animation ? eng::Animate::create(animation) : nullptr;
}

eng::Animate* zek_CreateAniFromPlist(const std::string& plist, const std::string& prefix, int start,
                                     int count, float delay, bool restoreFirstFrame) {
    // The atlas must be loaded first, because the frames are looked up by name while the animation
    // is built.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
    return zek_CreateAni(prefix, start, count, delay, restoreFirstFrame);
}

eng::Animate* zek_CreateAniFromPlist(const std::string& plist, const std::string& prefix, int count,
                                     float delay, bool restoreFirstFrame) {
    return zek_CreateAniFromPlist(plist, prefix, 0, count, delay, restoreFirstFrame);
}
