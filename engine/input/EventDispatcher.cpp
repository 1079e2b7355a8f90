/*
 * Routes touches and keys to registered listeners, holding a reference to each one in _listeners.
 * An event takes a sorted snapshot of the active listeners and calls through it while _dispatching
 * is above zero. Removal during that time only marks a listener, and purge releases it after the
 * outermost delivery ends. A touch that begins picks its claimers, and its later phases go to
 * those alone through deliver until finishTouch forgets it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace eng {
namespace {

// Drawing order of every node of the running scene, as Node::visit walks it.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
    // Sorting first lets one index split the children: negative z-orders are numbered before the
    // node, the rest after it. With children A at -1 and B at 0, A gets 0, the node 1 and B 2.
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children[i], order, next);
}

}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

EventDispatcher& EventDispatcher::getInstance() {
    // Never destroyed: nodes outliving it at process exit still call the destruction hook.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

void EventDispatcher::attachToDirector() {
    // Both callbacks capture nothing and look the dispatcher up when they run, so every
    // scene-graph add can install them again.
    Node::setDestroyedHook(
        [](Node* node) { EventDispatcher::getInstance().removeEventListenersForTarget(node); });
    Director::getInstance().setSceneChangedListener(
        [](Scene*) { EventDispatcher::getInstance().dropActiveTouch(); });
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Whatever runs the frames, a dead node must never stay behind as a listener's target.
    attachToDirector();
    if (!listener || !node || listener->_registered) {
        if (listener && listener->_registered)
            log("EventDispatcher: a listener can be added only once");
        return;
    }
    listener->retain();
    listener->_registered = true;
    // A plain pointer without a reference; the destruction hook removes the listener when the node
    // dies.
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->_registered)
        return;
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is kept for scene-graph listeners; using 1");
        priority = 1;
    }
    listener->retain();
    listener->_registered = true;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered)
        return;
    // Clearing the flag at once makes isActive reject the listener for the rest of a running
    // delivery, even while its pointer stays in _listeners until purge.
    listener->_registered = false;
    listener->_node = nullptr;
    _claimers.erase(std::remove(_claimers.begin(), _claimers.end(), listener), _claimers.end());
    if (_dispatching) {
        _needsPurge = true;  // released once no delivery loop holds it any more
        return;
    }
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node)
        return;
    // Collected first because removeEventListener may erase from _listeners, which would
    // invalidate the iterators of a loop over it.
    std::vector<EventListener*> bound;
    for (EventListener* l : _listeners)
        if (l->_registered && l->_node == node)
            bound.push_back(l);
    for (EventListener* l : bound)
        removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    auto all = _listeners;
    for (EventListener* l : all)
        removeEventListener(l);
    dropActiveTouch();
}

size_t EventDispatcher::listenerCount() const {
    // Removed listeners can sit in the list until purge, so its size could be too high.
    return size_t(
        std::count_if(_listeners.begin(), _listeners.end(), [](auto* l) { return l->_registered; }));
}

void EventDispatcher::purge() {
    // A nested delivery ends with the count still above zero and leaves the release to the outer
    // one.
    if (_dispatching || !_needsPurge)
        return;
    _needsPurge = false;
    std::vector<EventListener*> keep;
    for (EventListener* l : _listeners) {
        if (l->_registered)
            keep.push_back(l);
        else
            l->release();
    }
    _listeners.swap(keep);
}

bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->_registered || !listener->_enabled)
        return false;
    const Node* node = listener->_node;
    if (!node)
        return true;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || !node->isRunning() || !node->isVisibleInTree())
        return false;
    // The walk to the root rejects a node that is running under a root other than the running
    // scene.
    const Node* root = node;
    while (root->getParent())
        root = root->getParent();
    return root == scene;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
    std::vector<EventListener*> result;
    for (EventListener* l : _listeners)
        if (l->_kind == kind && isActive(l))
            result.push_back(l);
    std::unordered_map<const Node*, unsigned> drawOrder;
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        unsigned next = 0;
        numberInDrawingOrder(scene, drawOrder, next);
    }
    // Negative fixed priorities, then scene-graph listeners top-most first, then positive ones.
    auto band = [](const EventListener* l) { return l->_node ? 1 : (l->_fixedPriority < 0 ? 0 : 2); };
    std::stable_sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        if (band(a) != band(b))
            return band(a) < band(b);
        if (a->_node) {
            // Each node here passed isActive, so its root is the running scene and the walk above
            // has numbered it. Of nodes numbered 0, 1 and 2, the one with 2 is asked first.
            unsigned da = drawOrder[a->_node], db = drawOrder[b->_node];
            if (da != db)
                return da > db;
            return a->_order > b->_order;  // the later listener of one node is asked first
        }
        // Lower numbers go first, -5 before -1, and ties keep registration order.
        if (a->_fixedPriority != b->_fixedPriority)
            return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    });
    return result;
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (_touch)
        return;  // one touch at a time
    _touch = new Touch(id, location);
    _claimers.clear();
    auto listeners = orderedListeners(EventListener::Kind::TouchOneByOne);
    // Keeps each listener in the snapshot alive even if a callback drops the last other reference
    // to it.
    for (EventListener* l : listeners)
        l->retain();
    ++_dispatching;
    Event event(Event::Type::Touch);
    for (EventListener* base : listeners) {
        // A callback may have dropped the active touch, which leaves nothing to offer to the
        // others.
        if (!_touch || event.isStopped())
            break;
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // Checked again because an earlier callback may have removed, disabled or hidden this one.
        if (!isActive(l) || !l->onTouchBegan)
            continue;
        event.setCurrentTarget(l->_node);
        // A listener that removed itself inside the callback must not become a claimer: its
        // removal has already gone through _claimers and would not take it out again.
        if (l->onTouchBegan(_touch, &event) && l->_registered) {
            _claimers.push_back(l);
            if (l->isSwallowTouches())
                break;
        }
    }
    // Must come down before purge, which does nothing while the count is above zero.
    --_dispatching;
    for (EventListener* l : listeners)
        l->release();
    purge();
    // Nobody wants it: forget it now rather than carry it to its end.
    if (_touch && _claimers.empty())
        finishTouch();
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    if (!_touch || _touch->getId() != id)
        return;
    _touch->moveTo(location);
    deliver(Phase::Moved);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    if (!_touch || _touch->getId() != id)
        return;
    // An end at the last known point skips moveTo, so getDelta keeps the last move: after a move
    // in x from 10 to 30, an end at 30 still reports 20, while an end at 35 reports 5.
    if (location != _touch->getLocation())
        _touch->moveTo(location);
    deliver(Phase::Ended);
    finishTouch();
}

void EventDispatcher::touchCancelled(int id) {
    if (!_touch || _touch->getId() != id)
        return;
    deliver(Phase::Cancelled);
    finishTouch();
}

void EventDispatcher::deliver(Phase phase) {
    // A copy, because a callback that removes a listener edits _claimers. The extra reference on
    // the touch likewise keeps it valid if a callback drops the active touch.
    auto claimers = _claimers;
    for (EventListener* l : claimers)
        l->retain();
    Touch* touch = _touch;
    touch->retain();
    ++_dispatching;
    Event event(Event::Type::Touch);
    for (EventListener* base : claimers) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // A claimer whose node left the scene or was hidden hears nothing more of it.
        if (!isActive(l) || event.isStopped())
            continue;
        event.setCurrentTarget(l->_node);
        auto& callback = phase == Phase::Moved   ? l->onTouchMoved
                         : phase == Phase::Ended ? l->onTouchEnded
                                                 : l->onTouchCancelled;
        if (callback)
            callback(touch, &event);
        // touchBegan already stops at a swallowing claimer, so this matters when the flag is
        // switched on after the claim.
        if (l->isSwallowTouches())
            break;
    }
    --_dispatching;
    touch->release();
    for (EventListener* l : claimers)
        l->release();
    purge();
}

void EventDispatcher::finishTouch() {
    _claimers.clear();
    safeRelease(_touch);
}

void EventDispatcher::dropActiveTouch() {
    finishTouch();
}

// Keys have no claimers: active listeners with this handler hear the event in order until one
// stops it. The list is built afresh for each event, so a release can reach a listener that never
// heard the press.
void EventDispatcher::dispatchKey(KeyCode key, KeyHandler EventListenerKeyboard::*handler) {
    auto listeners = orderedListeners(EventListener::Kind::Keyboard);
    for (EventListener* l : listeners)
        l->retain();
    ++_dispatching;
    Event event(Event::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (event.isStopped())
            break;
        if (!isActive(l) || !(l->*handler))
            continue;
        event.setCurrentTarget(l->_node);
        (l->*handler)(key, &event);
    }
    --_dispatching;
    for (EventListener* l : listeners)
        l->release();
    purge();
}

void EventDispatcher::keyPressed(KeyCode key) {
    dispatchKey(key, &EventListenerKeyboard::onKeyPressed);
}

void EventDispatcher::keyReleased(KeyCode key) {
    dispatchKey(key, &EventListenerKeyboard::onKeyReleased);
}

}  // namespace eng
