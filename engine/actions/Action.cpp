/*
 * Implements starting, stopping and time keeping for actions, passing unused time back to the
 * caller.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Scheduler.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
    _done = false;
}

void Action::stop() {
    _target = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

double ActionInterval::step(double dt) {
    if (_done)
        return dt;
    _elapsed += dt;
    // A duration of 0 always ends here, so the division below never sees it. With 0.30 of 0.35
    // seconds elapsed, a dt of 0.10 finishes and returns 0.05.
    if (_elapsed + kTimeEpsilon >= _duration) {
        _done = true;
        update(1.0f);
        return std::max(0.0, _elapsed - _duration);
    }
    update(static_cast<float>(_elapsed / _duration));
    return 0;
}

double ActionInstant::step(double dt) {
    if (_done)
        return dt;
    _done = true;
    execute();
    return dt;
}

}  // namespace eng
