/*
 * Implements actions that change a node over time, and the containers that combine them. Simple
 * actions read the node's starting value in startWithTarget() and compute every update(t) from it,
 * so rounding errors do not build up from frame to frame. Containers work mainly through step(dt),
 * which returns the time a finished child did not use, to be handed to the next child or back to
 * the caller. They start and stop their children themselves and look at _target after each child
 * step, since that step may have ended the whole run.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"

namespace eng {
namespace {

template <typename T>
T* autoreleased(T* action) {
    if (action)
        action->autorelease();
    return action;
}

// The difference is taken in float so that it can be negative: from 200 to 100 at t 0.5 gives 200
// - 50 = 150. Rounding to nearest lets the end value be reached exactly at t 1. Nothing is
// clamped, so t has to stay within 0 to 1.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

// --- moves, scales, rotations, fades, tints --------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new (std::nothrow) MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so within a Sequence the move begins where the
    // earlier children left the node.
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target)
        _target->setPosition(_start.lerp(_end, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new (std::nothrow) MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

// Writes an absolute position based on the start: from x 10 with a delta of 100, t 0.25 gives 35.
// Two such moves running together on one node therefore do not add up; the later write wins.
void MoveBy::update(float t) {
    if (_target)
        _target->setPosition(_start + _delta * t);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new (std::nothrow) ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target)
        _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new (std::nothrow) ScaleBy(duration, sx, sy));
}

// The base call has to come first, because it reads the start scale that the end scale is computed
// from. A node at scale 2 with factor 1.5 ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new (std::nothrow) RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops full turns already made, so a node at 725 degrees starts from 5.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = std::fmod(_end - _start, 360.0f);
    // Brings the difference into -180 to 180. From 350 to 10 it is -340, which becomes 20, so the
    // node turns on to 370 instead of going back through 340 degrees.
    if (_diff > 180)
        _diff -= 360;
    if (_diff < -180)
        _diff += 360;
}

void RotateTo::update(float t) {
    if (_target)
        _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new (std::nothrow) RotateBy(duration, degrees));
}

// The angle is not reduced here, so a delta of 720 really makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target)
        _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new (std::nothrow) FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target)
        _target->setOpacity(lerpByte(_start, _end, t));
}

// Fades from whatever opacity the node has at the start, not from 0; a node that is already opaque
// shows no change.
FadeIn* FadeIn::create(float duration) {
    return autoreleased(new (std::nothrow) FadeIn(duration, 255));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new (std::nothrow) FadeOut(duration, 0));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new (std::nothrow) TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (_target) {
        _target->setColor(
            {lerpByte(_start.r, _end.r, t), lerpByte(_start.g, _end.g, t), lerpByte(_start.b, _end.b, t)});
    }
}

// Adds no update() of its own; it only takes up time, for instance between two children of a
// Sequence.
DelayTime* DelayTime::create(float duration) {
    return autoreleased(new (std::nothrow) DelayTime(duration));
}

// --- Sequence --------------------------------------------------------------------------------

namespace {
float totalDuration(const Vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (auto* action : actions)
        total += action->getDuration();
    return total;
}
float longestDuration(const Vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (auto* action : actions)
        longest = std::max(longest, action->getDuration());
    return longest;
}
}  // namespace

Sequence::Sequence(const Vector<FiniteTimeAction*>& actions)
    : ActionInterval(totalDuration(actions)), _actions(actions) {}

Sequence* Sequence::createWithList(const Vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Sequence(actions));
}

// Copies each child, because children hold the state of their run and cannot serve two sequences.
Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (auto* action : _actions)
        copies.pushBack(static_cast<FiniteTimeAction*>(action->clone()));
    return createWithList(copies);
}

// Children are not started here but in advance(), each when its turn comes, so that each reads the
// node's state as the one before left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // A child that finished was already stopped by advance(), which then clears _currentStarted,
    // so no child is stopped twice.
    if (_currentStarted && _current < _actions.size())
        _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// Spends dt on the children in order and returns what is left after the last one. If dt is 0.5 and
// the first child finishes and returns 0.3, the second is started and stepped with 0.3 in the same
// call. An empty sequence is done at once and returns all of dt.
double Sequence::advance(double dt) {
    double remaining = dt;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        double leftover = action->step(remaining);
        // A step may have removed this sequence (a callback stopping its node's actions).
        if (!_target)
            return 0;
        if (!action->isDone())
            return 0;
        // Stop the child while _current still points at it, and only then move on.
        action->stop();
        ++_current;
        _currentStarted = false;
        remaining = leftover;
    }
    _done = true;
    return remaining;
}

double Sequence::step(double dt) {
    if (_done)
        return dt;
    _elapsed += dt;
    return advance(dt);
}

void Sequence::update(float t) {
    // Driven by an ease: move the children to the absolute time t of the whole.
    double target = static_cast<double>(t) * _duration;
    double delta = target - _elapsed;
    // Finished children cannot be undone, so progress that goes backwards is ignored until it
    // passes the point already reached.
    if (delta < 0)
        return;
    // Set directly, because advance() does not touch _elapsed; for a duration of 2, t 0.5 moves it
    // to 1.
    _elapsed = target;
    // The small extra at the end keeps rounding from leaving the last child just short of done.
    advance(t >= 1.0f ? delta + kTimeEpsilon : delta);
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn::Spawn(const Vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), _actions(actions) {}

Spawn* Spawn::createWithList(const Vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Spawn(actions));
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (auto* action : _actions)
        copies.pushBack(static_cast<FiniteTimeAction*>(action->clone()));
    return createWithList(copies);
}

// All children start together, so each reads the node's state before any of them has changed it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto* action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (auto* action : _actions) {
        // Finished children were already stopped in step().
        if (!action->isDone())
            action->stop();
    }
    ActionInterval::stop();
}

// Gives every unfinished child the same dt and, once all are done, returns the smallest rest.
// Children of 0.2 and 0.5 stepped with 0.6 leave 0.4 and 0.1, so 0.1 is returned. Children that
// finished in an earlier call are skipped and do not affect the result.
double Spawn::step(double dt) {
    if (_done)
        return dt;
    _elapsed += dt;
    double leftover = dt;
    bool allDone = true;
    for (auto* action : _actions) {
        if (action->isDone())
            continue;
        double rest = action->step(dt);
        // The child's step may have ended this action, so the remaining children must not be
        // stepped.
        if (!_target)
            return 0;
        if (action->isDone()) {
            action->stop();
            leftover = std::min(leftover, rest);
        } else {
            allDone = false;
        }
    }
    if (!allDone)
        return 0;
    _done = true;
    return leftover;
}

void Spawn::update(float t) {
    double target = static_cast<double>(t) * _duration;
    double delta = target - _elapsed;
    if (delta < 0)
        return;
    // step() adds the delta to _elapsed itself, so it is not set here as it is in
    // Sequence::update().
    step(t >= 1.0f ? delta + kTimeEpsilon : delta);
}

// --- Repeat and RepeatForever ----------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), _inner(action), _times(times) {
    _inner->retain();
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action)
        return nullptr;
    return autoreleased(new (std::nothrow) Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    _innerStarted = false;
    // step() checks the count only after a pass, so zero passes have to be settled before it runs.
    if (_times == 0)
        _done = true;
}

void Repeat::stop() {
    if (_innerStarted)
        _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

// Carries the rest of one pass into the next. With an inner action of 0.5, three passes and a dt
// of 1.2, two passes complete and the third is 0.2 in. An inner action that takes no time goes
// through all its passes in one call.
double Repeat::step(double dt) {
    if (_done)
        return dt;
    _elapsed += dt;
    double remaining = dt;
    while (true) {
        if (!_innerStarted) {
            // Every pass starts the inner action afresh, so a MoveBy moves on from where the last
            // pass ended.
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        double leftover = _inner->step(remaining);
        if (!_target)
            return 0;
        if (!_inner->isDone())
            return 0;
        _inner->stop();
        _innerStarted = false;
        if (++_count >= _times) {
            _done = true;
            return leftover;
        }
        remaining = leftover;
    }
}

// There is no total length to give, so the duration is 0; step() and isDone() are overridden and
// do not rely on it.
RepeatForever::RepeatForever(FiniteTimeAction* action) : ActionInterval(0), _inner(action) {
    _inner->retain();
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action)
        return nullptr;
    return autoreleased(new (std::nothrow) RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerStarted = false;
}

void RepeatForever::stop() {
    if (_innerStarted)
        _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

// Fits as many passes into dt as it holds: with an inner action of 0.5 and a dt of 1.2, two passes
// end and a third is 0.2 in. When a pass ends exactly with dt, the next one starts in the
// following call.
double RepeatForever::step(double dt) {
    double remaining = dt;
    // An action that takes no time runs once a frame rather than without end.
    bool instant = _inner->getDuration() <= 0;
    do {
        if (!_innerStarted) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        double leftover = _inner->step(remaining);
        if (!_target)
            return 0;
        if (!_inner->isDone())
            return 0;
        _inner->stop();
        _innerStarted = false;
        remaining = leftover;
    } while (!instant && remaining > 0);
    // No time is ever left for a following action, since this one does not finish.
    return 0;
}

}  // namespace eng
