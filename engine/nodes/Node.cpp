/*
 * Keeps a tree of nodes and carries transforms, displayed colour and opacity, enter and exit
 * calls, and drawing through it. Transforms and child order are lazy: a change raises a dirty flag
 * and requests a redraw, and the next reader does the work. Colour and opacity are pushed down to
 * the children at once. Timers and actions live in the Director's scheduler and action manager
 * under the node as target, and are paused and resumed as onExit and onEnter switch _running. The
 * addChild overloads end in insertChild and the remove methods in detachChild, which keep the
 * parent link, the list and the running state in step.
 */
#include "engine/nodes/Node.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Redraw.h"

namespace eng {

unsigned Node::s_globalOrderOfArrival = 0;

Node::Node() = default;

Node* Node::create() {
    return makeAutoreleased<Node>();
}

namespace {
Node::DestroyedHook s_destroyedHook = nullptr;
}

void Node::setDestroyedHook(DestroyedHook hook) {
    // A new hook replaces the former one; null turns the call off.
    s_destroyedHook = hook;
}

Node::~Node() {
    if (s_destroyedHook)
        s_destroyedHook(this);
    // A child with another reference outlives this node and must not keep a dangling parent
    // pointer.
    for (Node* child : _children)
        child->_parent = nullptr;
    getActionManager().removeAllActionsFromTarget(this);
    // The timer made by scheduleUpdate captures this node's address, so it must not stay scheduled
    // beyond this point.
    getScheduler().unscheduleAllForTarget(this);
}

Scheduler& Node::getScheduler() const {
    return Director::getInstance().getScheduler();
}

ActionManager& Node::getActionManager() const {
    return Director::getInstance().getActionManager();
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps a z-order set before the child was added. A null child goes on with 0 and is dropped
    // by the overload.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    child->setName(name);
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // A node has at most one parent; to move it, remove it from the old one first.
    if (child->_parent) {
        log("Node::addChild: node already has a parent; ignored");
        return;
    }
    _children.pushBack(child);
    _reorderDirty = true;
    Redraw::request();
    child->_localZOrder = localZOrder;
    // Higher than the numbers given before, so the child comes last among siblings of equal z.
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    child->_parent = this;
    // The displayed values are set before the child enters, so its onEnter already sees them.
    // Without cascading the child gets the neutral 255 or white.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    // A child added to a running node enters at once; otherwise it waits for this node's own
    // onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, long index, bool cleanup) {
    // Freed at the end of the frame at the earliest, never in the middle of a callback.
    child->retain();
    child->autorelease();
    // The exit calls run while the child is still linked and listed, so its handlers can still
    // reach the parent.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's timers and actions stay registered, paused by onExit, and go on
    // when it enters again.
    if (cleanup)
        child->cleanup();
    child->_parent = nullptr;
    _children.eraseAt(static_cast<size_t>(index));
    Redraw::request();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    long index = _children.getIndex(child);
    // A negative index means the node is not a child of this one, and the call does nothing.
    if (index >= 0)
        detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking the last child avoids shifting the others. The list is read again each round, so a
    // child added by an exit handler is removed too.
    while (!_children.empty())
        detachChild(_children.back(), static_cast<long>(_children.size()) - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in the list's present order, which
    // may not be sorted yet.
    for (Node* child : _children) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes without a name hold an empty one, so an empty search would otherwise return the first
    // unnamed child.
    if (name.empty())
        return nullptr;
    for (Node* child : _children) {
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

const Vector<Node*>& Node::getChildren() const {
    // The result refers to the live list. Code that may add or remove children while walking it
    // should take a copy, as onEnter does.
    sortAllChildren();
    return _children;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; the value waits for addChild(child), which
        // reads it.
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this)
        return;
    child->_localZOrder = localZOrder;
    // The fresh number moves the child behind its siblings of equal z, even when its z-order stays
    // the same.
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _reorderDirty = true;
    Redraw::request();
}

void Node::sortAllChildren() const {
    if (!_reorderDirty)
        return;
    // Children given as (z, arrival) of (0, 5), (0, 3) and (-1, 9) end up as (-1, 9), (0, 3), (0,
    // 5).
    _children.stableSort([](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder)
            return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

// --- geometry --------------------------------------------------------------------------------

void Node::markTransformDirty() {
    _transformDirty = true;
    Redraw::request();
}

void Node::setPosition(const Vec2& position) {
    if (position == _position)
        return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == _anchorPoint)
        return;
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (size.width == _contentSize.width && size.height == _contentSize.height)
        return;
    _contentSize = size;
    // The anchor is a fraction of the size, so a new size shifts the node's origin in its parent.
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    // Unchanged values return early here and in the other geometry setters, so setting the same
    // value every frame causes no redraw.
    if (sx == _scaleX && sy == _scaleY)
        return;
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, _scaleY);
}

void Node::setScaleY(float sy) {
    setScale(_scaleX, sy);
}

void Node::setRotation(float degrees) {
    if (degrees == _rotation)
        return;
    _rotation = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition)
        return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == _visible)
        return;
    _visible = visible;
    Redraw::request();
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->_parent) {
        if (!node->_visible)
            return false;
    }
    return true;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // translation ∘ rotation ∘ scaling ∘ translation by -anchor, written out: the products
        // with the plain transforms' zeros and ones are left out; the results are the same.
        Vec2 anchor = _ignoreAnchorPointForPosition ? Vec2::ZERO : getAnchorPointInPoints();
        AffineTransform t = AffineTransform::translation(_position.x, _position.y);
        if (_rotation != 0) {
            const AffineTransform r = AffineTransform::rotation(_rotation);
            t.a = r.a, t.b = r.b, t.c = r.c, t.d = r.d;
        }
        if (_scaleX != 1 || _scaleY != 1) {
            t.a *= _scaleX, t.b *= _scaleX;
            t.c *= _scaleY, t.d *= _scaleY;
        }
        // Must come last, since it uses the rotated and scaled a to d. With position (100, 50),
        // size 40 x 20, anchor (0.5, 0.5) and scale 2, the anchor is (20, 10) and tx, ty become 60
        // and 30; the local point (20, 10) then lands on (100, 50).
        if (anchor != Vec2::ZERO) {
            t.tx = t.a * -anchor.x + t.c * -anchor.y + t.tx;
            t.ty = t.b * -anchor.x + t.d * -anchor.y + t.ty;
        }
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so it applies after the transforms gathered below it. The
    // walk ends at the node without a parent.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Here (0, 0) means the anchor point instead of the bottom-left corner; convertToWorldSpaceAR
    // adds the same offset back.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- colour and opacity ----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    propagateDisplayedOpacity();
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    propagateDisplayedColor();
}

void Node::propagateDisplayedOpacity() {
    // 255 is neutral: without a cascading parent the node shows its own opacity unchanged.
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::propagateDisplayedColor() {
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow, and the division rounds down: 128
    // under a parent at 128 gives 64.
    const auto displayed = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (displayed != _displayedOpacity)
        Redraw::request();
    _displayedOpacity = displayed;
    uint8_t passed = _cascadeOpacity ? _displayedOpacity : 255;
    // The walk goes on when cascading is off, passing 255, so children drop any earlier influence
    // of this node.
    for (Node* child : _children)
        child->updateDisplayedOpacity(passed);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is multiplied by the parent's, with white as the neutral value: 200 under 126
    // gives 98.
    const Color3B displayed = {static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                               static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                               static_cast<uint8_t>(_realColor.b * parentColor.b / 255)};
    if (displayed != _displayedColor)
        Redraw::request();
    _displayedColor = displayed;
    Color3B passed = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children)
        child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacity == enabled)
        return;
    _cascadeOpacity = enabled;
    // This node's own displayed value does not depend on its flag; the call is made for the
    // children, which now receive a different value.
    propagateDisplayedOpacity();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColor == enabled)
        return;
    _cascadeColor = enabled;
    propagateDisplayedColor();
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their handlers is entered by
    // insertChild right away.
    _running = true;
    // Timers and actions added while the node was not running were registered as paused and start
    // here.
    resume();
    // A child entered meanwhile (added by a sibling's onEnter) is not entered twice.
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        // The parent check skips a child that an earlier handler removed from this node.
        if (child->_parent == this && !child->_running)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    // A copy is walked because a handler may change the list.
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by an exit handler is not entered into a
    // tree that is leaving.
    _running = false;
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this && child->_running)
            child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches every child, running or not, and needs no sorted order.
    Vector<Node*> children = _children;
    for (Node* child : children)
        child->cleanup();
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // Paused when the node is not running, so an action can be given before the node is added to a
    // scene.
    getActionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ----------------------------------------------------------------------------------

void Node::schedule(SchedulerFunc callback, const std::string& key) {
    // An interval of 0 stands for every frame.
    schedule(std::move(callback), 0.0f, key);
}

void Node::schedule(SchedulerFunc callback, float interval, const std::string& key) {
    getScheduler().schedule(std::move(callback), this, interval, !_running, key);
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    getScheduler().scheduleOnce(std::move(callback), this, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The fixed key is what lets unscheduleUpdate find this timer again; other timers of the node
    // should not use it.
    schedule([this](float dt) { update(dt); }, "__update");
}

void Node::unscheduleUpdate() {
    unschedule("__update");
}

void Node::pause() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

void Node::resume() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
}

// --- drawing ---------------------------------------------------------------------------------

uint32_t Node::processParentFlags(uint32_t parentFlags) const {
    // A change in any visited ancestor stays set on the way down, since it moves this node in the
    // world too.
    return parentFlags | (_transformDirty ? kFlagTransformDirty : 0u);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // The whole subtree is skipped, and its dirty flags stay as they are for a later visit.
    if (!_visible)
        return;
    // Must come before getNodeToParentTransform, which clears the dirty flag this reads.
    uint32_t flags = processParentFlags(parentFlags);
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    size_t i = 0;
    const auto& children = _children.data();
    // Relies on the sort above, as it stops at the first child with z 0 or more. Children at -1, 0
    // and 2 are drawn as -1, this node, 0, 2.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) {
        children[i]->visit(renderer, transform, flags);
    }
    draw(renderer, transform, flags);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform, flags);
}

}  // namespace eng
