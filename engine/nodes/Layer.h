#pragma once

#include "engine/nodes/Node.h"

namespace eng {

// A full-screen container placed by its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    Layer();
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Fills the content rectangle with the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    LayerColor() = default;
};

}  // namespace eng
