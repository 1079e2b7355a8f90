/*
 * Sets up the full-screen containers: scenes, layers and layers with a colour. Scene and Layer
 * take the director's window size once, in init(), so it has to be known before they are created,
 * and nothing here follows a later change. The LayerColor variants all end in the three-argument
 * initWithColor(), which stores the colour as node colour plus opacity.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"

namespace eng {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    // Built by hand because this variant passes its argument to initWithColor() rather than
    // init(). A failed init deletes the layer before autorelease, so the caller gets null and owns
    // nothing.
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color))
        return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height))
        return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Fully transparent until a colour is set.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setContentSize({width, height});
    setColor(color.rgb());
    // Alpha is kept apart from the colour, as the node's opacity, so a later setOpacity() replaces
    // it.
    setOpacity(color.a);
    return true;
}

}  // namespace eng
