/*
 * Fills the space behind a screen with a colour, an optional centred picture and an optional touch
 * barrier. The barrier is a listener that calls back into this layer through a raw pointer, so the
 * layer holds a reference to it and unregisters it on destruction. Whether a touch closes the
 * owner is looked up when the touch arrives.
 */
#include "ui/BackgroundLayer.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "ui/ZekSprites.h"

BackgroundLayer* BackgroundLayer::create() {
    return eng::makeAutoreleased<BackgroundLayer>();
}

bool BackgroundLayer::init() {
    return initWithColor(eng::Color4B(0, 0, 0, 0));
}

BackgroundLayer::~BackgroundLayer() {
    if (_listener) {
        eng::EventDispatcher::getInstance().removeEventListener(_listener);
        eng::safeRelease(_listener);
    }
}

void BackgroundLayer::addBgSpriteByFile(const std::string& file) {
    addBgSprite(eng::Sprite::create(file));
}

void BackgroundLayer::addBgSpriteByFrameName(const std::string& frameName) {
    addBgSprite(eng::Sprite::createWithSpriteFrameName(frameName));
}

// A null sprite leaves the current picture in place. Adding a second one doesn't remove the first;
// it only becomes the one that later scaling applies to.
void BackgroundLayer::addBgSprite(eng::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    const eng::Size win = eng::Director::getInstance().getWinSize();
    sprite->setPosition(win.width / 2, win.height / 2);
    addChild(sprite);
    _bgSprite = sprite;
}

void BackgroundLayer::setBgSpriteScale(float scale) {
    if (_bgSprite && _bgSprite->getParent() == this) {
        _bgSprite->setScale(scale);
    }
}

void BackgroundLayer::setColor4B(const eng::Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

// A repeated call just updates the flag, so there is one listener at most.
void BackgroundLayer::addSwallowTouches(bool closeOnTouch) {
    _closeOnTouch = closeOnTouch;
    if (_listener) {
        return;
    }
    _listener = eng::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
}

// Closing doesn't depend on where the touch lands; the bounds only decide the result, which tells
// the dispatcher whether this layer claims the touch.
bool BackgroundLayer::onTouchBegan(const eng::Vec2& location) {
    // Closing the owner may drop the last reference to this layer.
    retain();
    if (_closeOnTouch && getParent()) {
        getParent()->removeFromParent();
    }
    const eng::Vec2 local = convertToNodeSpace(location);
    const eng::Size& size = getContentSize();
    const bool inside = local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    // This may delete the layer, so no member may be used after it; the result is already in a
    // local.
    release();
    return inside;
}
