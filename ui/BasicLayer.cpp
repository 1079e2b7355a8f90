/*
 * Measures the window once in init, adds a background layer and routes keys to virtual handlers.
 * Subclasses have to run this init before they use the sizes or perVec2 with a null node.
 */
#include "ui/BasicLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "ui/BackgroundLayer.h"

bool BasicLayer::init() {
    eng::Layer::init();
    _winSize = eng::Director::getInstance().getWinSize();
    _winCenter = eng::Vec2(_winSize.width / 2, _winSize.height / 2);
    // The larger ratio makes design-sized art cover the window both ways: 1080 x 1920 gives
    // max(1.406, 1.5) = 1.5.
    _designScale = std::max(_winSize.width / kDesignWidth, _winSize.height / kDesignHeight);
    _backgroundLayer = BackgroundLayer::create();
    if (_backgroundLayer) {
        addChild(_backgroundLayer, -1);
    }
    // A screen without its background still works.
    return true;
}

BasicLayer::~BasicLayer() {
    // The listener's callbacks hold a raw pointer to this layer, so they must be gone before it
    // is.
    setKeyboardEnabled(false);
}

void BasicLayer::onKeyPressed(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::BACK) {
        onkeyBack();
    }
}

// The listener pointer doubles as the on/off state, so repeating a call changes nothing.
void BasicLayer::setKeyboardEnabled(bool enabled) {
    if (enabled == (_keyListener != nullptr)) {
        return;
    }
    if (!enabled) {
        eng::EventDispatcher::getInstance().removeEventListener(_keyListener);
        eng::safeRelease(_keyListener);
        return;
    }
    _keyListener = eng::EventListenerKeyboard::create();
    _keyListener->retain();
    _keyListener->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) { onKeyPressed(key, event); };
    _keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_keyListener, this);
}

// With a null node and a 768 x 1280 window, (0.5, 0.25) gives (384, 320).
eng::Vec2 BasicLayer::perVec2(float px, float py, const eng::Node* node) const {
    return perVec2(px, py, node ? node->getContentSize() : _winSize);
}

eng::Vec2 BasicLayer::perVec2(float px, float py, const eng::Size& size) {
    return eng::Vec2(size.width * px, size.height * py);
}
