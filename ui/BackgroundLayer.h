#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/nodes/Layer.h"

namespace eng {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace eng

// The full-window layer behind a screen or dialog: clear until coloured, optionally with a
// background picture, optionally swallowing touches (and closing its owner on a tap).
class BackgroundLayer : public eng::LayerColor {
public:
    static BackgroundLayer* create();
    bool init() override;
    ~BackgroundLayer() override;

    // The picture is centred on the window and becomes the one setBgSpriteScale scales.
    void addBgSpriteByFile(const std::string& file);
    void addBgSpriteByFrameName(const std::string& frameName);
    void addBgSprite(eng::Sprite* sprite);
    void setBgSpriteScale(float scale);
    eng::Sprite* getBgSprite() const { return _bgSprite; }

    void setColor4B(const eng::Color4B& color);

    // Keeps every touch on the window from what lies below; with `closeOnTouch` a tap also
    // removes this layer's parent (the dialog that owns it) from its own parent.
    void addSwallowTouches(bool closeOnTouch);
    bool getCloseOnTouch() const { return _closeOnTouch; }

    BackgroundLayer() = default;

private:
    bool onTouchBegan(const eng::Vec2& location);

    eng::Sprite* _bgSprite = nullptr;  // a child, not retained
    bool _closeOnTouch = false;
    eng::EventListenerTouchOneByOne* _listener = nullptr;
};
