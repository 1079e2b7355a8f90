#pragma once

#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"

namespace eng {

// Draws its children only where its stencil node draws (or only where it does not, inverted).
// With an alpha threshold below 1, stencil pixels whose alpha is at or below it do not count,
// so a picture's transparent parts do not clip. The stencil is drawn with this node's
// transform and enters and leaves the scene with it; it is never shown.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override { return true; }
    bool init(Node* stencil) {
        setStencil(stencil);
        return true;
    }

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    void setAlphaThreshold(float threshold) {
        _alphaThreshold = threshold;
        Redraw::request();
    }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) {
        _inverted = inverted;
        Redraw::request();
    }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    Node* _stencil = nullptr;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

// A clipping panel: children are cut to an axis-aligned rectangle of this node (its content
// rectangle unless a region is set) by the GL scissor. Panels nest: an inner panel shows only
// what both allow. Rotation is not supported by a scissor; the rectangle's bounding box is used.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& region);
    bool init() override { return true; }
    bool init(const Rect& region) {
        setClippingRegion(region);
        return true;
    }

    void setClippingRegion(const Rect& region) {
        _region = region;
        _regionSet = true;
        Redraw::request();
    }
    Rect getClippingRegion() const { return _regionSet ? _region : Rect(Vec2::ZERO, _contentSize); }
    void setClippingEnabled(bool enabled) {
        _enabled = enabled;
        Redraw::request();
    }
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    Rect _region;
    bool _regionSet = false;
    bool _enabled = true;
};

}  // namespace eng
