#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// One finger (or the mouse) in design units from the bottom-left corner.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start, _previous, _location;
};

// Key codes of the key listener. The escape key and the phone's back button are both BACK.
enum class KeyCode : int {
    NONE = 0,
    BACK = 6,
    ESCAPE = 6,
    MENU = 15,
    ENTER = 35,
    SPACE = 59,
};

// What a listener callback receives besides the touch or key.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    // The node of the listener being called (null for fixed-priority listeners).
    class Node* getCurrentTarget() const {
        return _target;
    }
    void setCurrentTarget(class Node* target) { _target = target; }
    // No further listener gets this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    class Node* _target = nullptr;
    bool _stopped = false;
};

}  // namespace eng
