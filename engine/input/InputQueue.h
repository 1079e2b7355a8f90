#pragma once

#include <deque>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace eng {

// Input gathered between frames (from the window or a script), delivered by the Director's
// input pump at the frame's input step.
struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp };
    Type type = Type::TouchDown;
    int touchId = 0;
    Vec2 location;  // design units, bottom-left origin
    KeyCode key = KeyCode::NONE;
};

class InputQueue {
public:
    static InputQueue& getInstance();

    // Consecutive moves of one touch are merged into the last one; past kMaxEvents pending
    // events new ones are dropped (logged once), so a flood cannot grow memory.
    void push(const InputEvent& event);
    // Delivers every pending event to the EventDispatcher, in order.
    void dispatchAll();
    size_t size() const { return _events.size(); }
    void clear() { _events.clear(); }

    static constexpr size_t kMaxEvents = 512;

private:
    InputQueue() = default;
    std::deque<InputEvent> _events;
    bool _overflowLogged = false;
};

}  // namespace eng
