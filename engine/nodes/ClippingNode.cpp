/*
 * Limits where children draw, through the renderer's stencil passes or its scissor stack. Each
 * visit brackets Node::visit between matching begin and end calls, and its early returns come
 * before the first of them, so the renderer's state stays balanced. The stencil is held outside
 * the child list, so enter, exit and cleanup are forwarded to it by hand.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Redraw.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return makeAutoreleased<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        if (_stencil->isRunning())
            _stencil->onExit();
        _stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    Redraw::request();
    if (stencil == _stencil)
        return;
    // Taking the new reference before dropping the old keeps the new stencil alive even if the old
    // one held its last reference.
    if (stencil)
        stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning())
            _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    // A stencil set before this node runs is entered later, by onEnter.
    if (_stencil && _running)
        _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil)
        _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible)
        return;
    if (!_stencil) {
        if (_inverted)  // nothing is inside an empty stencil: an inverted one shows everything
            Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.beginStencil(_alphaThreshold, _inverted);
    // The stencil gets this node's combined transform, as a child would, while Node::visit below
    // takes the parent's. The order matters: stencil shape first, then content, then the end.
    _stencil->visit(renderer, transform, parentFlags);
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endStencil();
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return makeAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    return makeAutoreleased<ClippingRectangleNode>(region);
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                                  uint32_t parentFlags) {
    if (!_visible)
        return;
    if (!_enabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The region is in node space, so it is transformed before being pushed.
    renderer.pushScissor(transform.apply(getClippingRegion()));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}

}  // namespace eng
