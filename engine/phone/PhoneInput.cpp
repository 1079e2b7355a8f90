/*
 * Passes input from the posting threads to the frame thread through one locked list, and then
 * decides which pointer counts as the touch. open and close control whether post accepts anything,
 * and take empties the list in one go. SingleTouch has no lock, so it belongs on the taking side,
 * after take.
 */
#include "engine/phone/PhoneInput.h"

#include "engine/base/Log.h"

namespace eng::phone {

void PhoneInput::open() {
    std::lock_guard<std::mutex> lock(_mutex);
    _open = true;
    _closedLogged = false;
}

void PhoneInput::close() {
    std::lock_guard<std::mutex> lock(_mutex);
    _open = false;
    _pending.clear();
    _overflowLogged = false;
}

void PhoneInput::post(const Event& event) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_open) {
        if (!_closedLogged) {
            _closedLogged = true;
            log("PhoneHost: input before the application runs; ignored");
        }
        return;
    }
    // Only the very last event is a merge candidate, so a move never jumps over another event.
    // This runs before the size check, so even a full list keeps the newest position.
    if (event.type == Event::Type::TouchMoved && !_pending.empty()) {
        Event& last = _pending.back();
        if (last.type == Event::Type::TouchMoved && last.pointerId == event.pointerId) {
            last.pixel = event.pixel;
            return;
        }
    }
    if (_pending.size() >= kMaxPending) {
        if (!_overflowLogged) {
            _overflowLogged = true;
            log("PhoneHost: more than %zu input events wait for a frame; dropping the rest", kMaxPending);
        }
        return;
    }
    _pending.push_back(event);
}

std::vector<PhoneInput::Event> PhoneInput::take() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Event> events;
    // Swapping keeps the lock short: events are handled after it is released.
    events.swap(_pending);
    _overflowLogged = false;
    return events;
}

SingleTouch::Verdict SingleTouch::accept(PhoneInput::Event::Type type, int pointerId) {
    using Type = PhoneInput::Event::Type;
    if (type == Type::TouchBegan) {
        if (_pointer) {
            _others.insert(pointerId);  // a second finger while one is down
            return Verdict::Ignore;
        }
        _pointer = pointerId;
        return Verdict::Deliver;
    }
    if (_pointer && *_pointer == pointerId) {
        if (type != Type::TouchMoved)
            _pointer.reset();
        return Verdict::Deliver;
    }
    // With 0 down, 1 down, 0 up, pointer 1 stays ignored until it lifts; it does not take over the
    // touch.
    if (_others.count(pointerId)) {
        if (type != Type::TouchMoved)
            _others.erase(pointerId);
        return Verdict::Ignore;
    }
    if (!_mistakeLogged) {
        _mistakeLogged = true;
        log("PhoneHost: a touch moved or ended that never began; ignored");
    }
    return Verdict::Ignore;
}

}  // namespace eng::phone
