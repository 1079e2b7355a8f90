#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/EventListener.h"

namespace eng {

class Node;
class Scene;

// Delivers touches and keys to listeners. Listeners bound to a node (scene-graph priority) are
// asked in reverse drawing order, the node drawn on top first, and only while the node is in
// the running scene and it and all its ancestors are visible. Fixed-priority listeners below 0
// come before them, the others after. Listeners added while an event is delivered first hear
// the next event; removed ones are not called again.
class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    // The dispatcher holds a reference to the listener until it is removed (or its node dies).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // Touch phases at a location in design units (bottom-left origin). A second touch that
    // begins while one is active is ignored; moves, ends and cancels of no active touch too.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    bool hasActiveTouch() const { return _touch != nullptr; }

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // Drops the active touch without calling anyone (the scene it belonged to is gone).
    void dropActiveTouch();

    // Installs the node destruction hook and the scene-change listener of the Director (done by
    // the first scene-graph listener too).
    void attachToDirector();

private:
    using KeyHandler = std::function<void(KeyCode, Event*)>;
    void dispatchKey(KeyCode key, KeyHandler EventListenerKeyboard::*handler);
    EventDispatcher() = default;
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<EventListener*> orderedListeners(EventListener::Kind kind) const;
    bool isActive(const EventListener* listener) const;
    void deliver(Phase phase);
    void finishTouch();
    void purge();

    std::vector<EventListener*> _listeners;
    unsigned _nextOrder = 0;
    int _dispatching = 0;
    bool _needsPurge = false;
    Touch* _touch = nullptr;
    std::vector<EventListener*> _claimers;  // listeners that claimed the active touch, in order
};

}  // namespace eng
