/*
 * Declares wrappers that change how fast an interval action progresses without changing its
 * duration. The base class forwards start, stop and update to the inner action, and a derived
 * class supplies the curve through ease(). The create() methods return null for a null action or a
 * failed allocation.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace eng {

// Runs an inner action with its progress t reshaped by a curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    explicit ActionEase(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    // Retained in the constructor and released in the destructor, so it lives at least as long as
    // the ease.
    ActionInterval* _inner;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    // The inner action is cloned as well, because it holds the state of its own run and two eases
    // could not share it.
    EaseIn* clone() const override { return create(_inner->clone(), _rate); }

protected:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float ease(float t) const override;
    float _rate;
};

// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override { return create(_inner->clone(), _rate); }

protected:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float ease(float t) const override;
    float _rate;
};

// Accelerates for the first half and decelerates for the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override { return create(_inner->clone(), _rate); }

protected:
    EaseInOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}
    float ease(float t) const override;
    float _rate;
};

}  // namespace eng
