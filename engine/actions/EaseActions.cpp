/*
 * Bends the progress of a wrapped action before that action sees it. The inner action is started,
 * stopped and updated from here but never stepped, so it has to do its work in update(). Starting
 * runs outer then inner, and stopping runs in the reverse order.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace eng {

// inner is dereferenced before the body runs, so it must not be null; the create() methods check
// that first.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), _inner(inner) {
    _inner->retain();
}

ActionEase::~ActionEase() {
    _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action)
        return nullptr;
    auto* ease = new (std::nothrow) EaseIn(action, rate);
    if (ease)
        ease->autorelease();
    return ease;
}

float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action)
        return nullptr;
    auto* ease = new (std::nothrow) EaseOut(action, rate);
    if (ease)
        ease->autorelease();
    return ease;
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action)
        return nullptr;
    auto* ease = new (std::nothrow) EaseInOut(action, rate);
    if (ease)
        ease->autorelease();
    return ease;
}

// At rate 2, t 0.25 gives 0.5 * 0.5^2 = 0.125 and t 0.75 gives 1 - 0.5 * 0.5^2 = 0.875; both
// halves meet at 0.5.
float EaseInOut::ease(float t) const {
    float doubled = t * 2;
    if (doubled < 1)
        return 0.5f * std::pow(doubled, _rate);
    return 1.0f - 0.5f * std::pow(2 - doubled, _rate);
}

}  // namespace eng
