/*
 * Turns asset names into sprites and frames, asking the sprite-frame cache before the image file
 * and ending with an empty object when neither helps. The mirrored pair is built from two such
 * sprites, and removal takes the same kind of name to drop cached entries.
 */
#include "ui/ZekSprites.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "ui/MySpriteTextures.h"

eng::Sprite* zek_CreateSprite(const std::string& name, bool track) {
    if (track) {
        MySpriteTextures::_pushToMySpriteVector(name);
    }
    eng::Sprite* sprite = nullptr;
    if (eng::SpriteFrameCache::getInstance().hasSpriteFrame(name)) {
        sprite = eng::Sprite::createWithSpriteFrameName(name);
    } else if (!name.empty()) {
        sprite = eng::Sprite::create(name);
    }
    // Reached with an empty name or when the factory above gave null; the setName call below needs
    // an object.
    if (!sprite) {
        sprite = eng::Sprite::create();
    }
    sprite->setName(name);
    return sprite;
}

eng::SpriteFrame* zek_EmptySpriteFrame() {
    // No texture: draws nothing. Never released.
    static eng::SpriteFrame* empty = new eng::SpriteFrame();
    return empty;
}

eng::SpriteFrame* zek_GetSpriteFrame(const std::string& name) {
    if (name.empty()) {
        return zek_EmptySpriteFrame();
    }
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (frames.hasSpriteFrame(name)) {
        return frames.getSpriteFrameByName(name);
    }
    if (eng::Sprite* sprite = eng::Sprite::create(name)) {
        if (eng::SpriteFrame* frame = sprite->getSpriteFrame()) {
            return frame;
        }
    }
    return zek_EmptySpriteFrame();
}

eng::Sprite* zek_CreateFlipSprite(const std::string& name, bool horizontal) {
    eng::Sprite* first = zek_CreateSprite(name);
    eng::Sprite* second = zek_CreateSprite(name);
    // One copy is measured for both, since they come from the same name. Joined horizontally, a
    // 100 by 40 picture gives a 200 by 40 parent with the second copy at x = 100.
    const eng::Size size = first->getContentSize();
    eng::Sprite* joined = eng::Sprite::create();
    // With bottom-left anchors a position is the copy's lower left corner, so shifting the second
    // copy by the full width or height makes the two meet without gap or overlap.
    first->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    second->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    first->setTag(1);
    second->setTag(2);
    if (horizontal) {
        joined->setContentSize(eng::Size(size.width * 2, size.height));
        second->setFlippedX(true);
        second->setPosition(size.width, 0);
    } else {
        // The mirrored copy goes on top, so the seam runs along the original's upper edge.
        joined->setContentSize(eng::Size(size.width, size.height * 2));
        second->setFlippedY(true);
        second->setPosition(0, size.height);
    }
    joined->addChild(first);
    joined->addChild(second);
    return joined;
}

void zek_RemoveTexture(const std::string& name, bool alsoRemoveFrame) {
    eng::TextureCache::getInstance().removeTextureForKey(name);
    if (alsoRemoveFrame) {
        eng::SpriteFrameCache::getInstance().removeSpriteFrameByName(name);
    }
}
