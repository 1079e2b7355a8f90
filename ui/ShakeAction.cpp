/*
 * Moves a node by random offsets around one fixed place for the length of an interval action.
 * startWithTarget records that place, and each update sets the position from it rather than from
 * the last one, so the offsets never add up. stop returns the node there. While it runs, it
 * overwrites any other change to the target's position.
 */
#include "ui/ShakeAction.h"

#include <cstdlib>
#include <new>

#include "engine/nodes/Node.h"

namespace {
// A uniform draw in [0, 1) from the C library generator, which the game seeds.
float unitRandom() {
    return static_cast<float>(std::rand()) / 2147483648.0f;
}
}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* action = new (std::nothrow) ShakeAction();
    if (action && action->initWithDuration(duration, strengthX, strengthY)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    // A negative duration becomes 0.
    _duration = duration > 0 ? duration : 0;
    _strengthX = strengthX;
    _strengthY = strengthY;
    return true;
}

void ShakeAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}

void ShakeAction::update(float t) {
    if (!_target)
        return;
    // Turns a draw from 0 to 1 into an offset from -strength to +strength, then scales it by
    // progress: with strength 10, a draw of 0.75 gives 5, and at t = 0.5 the shift is 2.5.
    float dx = (2 * _strengthX * unitRandom() - _strengthX) * t;
    float dy = (2 * _strengthY * unitRandom() - _strengthY) * t;
    _target->setPosition(_startPosition + eng::Vec2(dx, dy));
}

void ShakeAction::stop() {
    // Put back before the base class stops, while _target is still set.
    if (_target)
        _target->setPosition(_startPosition);
    eng::ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    return createWithStrength(_duration, _strengthX, _strengthY);
}
