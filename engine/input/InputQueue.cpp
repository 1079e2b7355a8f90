/*
 * Buffers input between frames and replays it in arrival order. Events are merged or dropped as
 * they are pushed, and dispatchAll turns each stored one into the matching EventDispatcher call.
 * Nothing here takes a lock, so pushing and dispatching belong on one thread.
 */
#include "engine/input/InputQueue.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"

namespace eng {

InputQueue& InputQueue::getInstance() {
    static InputQueue queue;
    return queue;
}

void InputQueue::push(const InputEvent& event) {
    // Only the newest event can absorb a move, so order is kept: down, move to 10, move to 20, up
    // is stored as down, move to 20, up. Merging comes before the size check, so it works even
    // when the queue is full.
    if (event.type == InputEvent::Type::TouchMove && !_events.empty()) {
        InputEvent& last = _events.back();
        if (last.type == InputEvent::Type::TouchMove && last.touchId == event.touchId) {
            last.location = event.location;
            return;
        }
    }
    if (_events.size() >= kMaxEvents) {
        if (!_overflowLogged) {
            log("InputQueue: more than %zu input events in one frame; dropping the rest", kMaxEvents);
            _overflowLogged = true;
        }
        return;
    }
    _events.push_back(event);
}

void InputQueue::dispatchAll() {
    auto& dispatcher = EventDispatcher::getInstance();
    // Handlers may push more (they should not); those wait for the next frame.
    std::deque<InputEvent> events;
    // Swapping leaves _events empty, so a push or clear from a handler cannot disturb the batch
    // being walked.
    events.swap(_events);
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::TouchDown:
                dispatcher.touchBegan(e.touchId, e.location);
                break;
            case InputEvent::Type::TouchMove:
                dispatcher.touchMoved(e.touchId, e.location);
                break;
            case InputEvent::Type::TouchUp:
                dispatcher.touchEnded(e.touchId, e.location);
                break;
            case InputEvent::Type::TouchCancel:
                dispatcher.touchCancelled(e.touchId);
                break;
            case InputEvent::Type::KeyDown:
                dispatcher.keyPressed(e.key);
                break;
            case InputEvent::Type::KeyUp:
                dispatcher.keyReleased(e.key);
                break;
        }
    }
}

}  // namespace eng
