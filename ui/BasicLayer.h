#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"

namespace eng {
class EventListenerKeyboard;
}

class BackgroundLayer;

// Base of the full screens: knows the window, the design scale, keeps a background layer at
// z-order -1 and turns the back key into onkeyBack (once a subclass enables keys).
class BasicLayer : public eng::Layer {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1280;

    bool init() override;
    ~BasicLayer() override;

    void onEnter() override { eng::Layer::onEnter(); }
    void onExit() override { eng::Layer::onExit(); }
    virtual void onKeyPressed(eng::KeyCode key, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}
    virtual void onkeyBack() {}

    // Starts or stops delivering keys to this layer.
    void setKeyboardEnabled(bool enabled);

    // A point at fractions of the node's content size (the window's when null) or of a size.
    eng::Vec2 perVec2(float px, float py, const eng::Node* node) const;
    static eng::Vec2 perVec2(float px, float py, const eng::Size& size);

    const eng::Size& getWinSize() const { return _winSize; }
    const eng::Vec2& getWinCenter() const { return _winCenter; }
    float getDesignScale() const { return _designScale; }
    BackgroundLayer* getBackgroundLayer() const { return _backgroundLayer; }

    BasicLayer() = default;

protected:
    eng::Size _winSize;
    eng::Vec2 _winCenter;
    float _designScale = 1;
    BackgroundLayer* _backgroundLayer = nullptr;  // a child, not retained

private:
    eng::EventListenerKeyboard* _keyListener = nullptr;
};
