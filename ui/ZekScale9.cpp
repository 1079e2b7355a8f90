/*
 * Builds 9-slice pictures from asset names and puts such a picture behind a clickable sprite. A
 * sprite made by the first function can be the background of the second, which then replaces its
 * size.
 */
#include "ui/ZekScale9.h"

#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

eng::Scale9Sprite* zek_CreateScale9Sprite(const std::string& name, const eng::Size& preferredSize) {
    eng::Scale9Sprite* sprite = eng::SpriteFrameCache::getInstance().hasSpriteFrame(name)
                                    ? eng::Scale9Sprite::createWithSpriteFrameName(name)
                                    : eng::Scale9Sprite::create(name);
    // Both sides must be above 0: a request for 200 by 0 leaves the sprite at the size it was
    // created with.
    if (sprite && preferredSize.width > 0 && preferredSize.height > 0) {
        sprite->setPreferredSize(preferredSize);
    }
    return sprite;
}

MySprite* zek_Create9ScaleMySprite(const eng::Size& size, eng::Scale9Sprite* background,
                                   MySprite::ClickCallback callback, EClickEffect effect,
                                   const eng::Color3B& color) {
    MySprite* button = MySprite::createEmpty(size, std::move(callback), effect);
    if (button && background) {
        background->setContentSize(size);
        background->setPosition(size.width / 2, size.height / 2);
        background->setColor(color);
        button->addChild(background);
    }
    return button;
}
