#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// A timed change of a node. Time is handed down by step(dt), which returns the part of dt
// left over once the action is done, so that a sequence carries it into its next step and a
// chain of delays ends on the frame that crosses its total.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed.
    virtual void stop();
    virtual bool isDone() const { return _done; }
    // Advances by `dt` seconds; returns the time left over after finishing (0 while running).
    virtual double step(double dt) = 0;
    // A fresh copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    bool _done = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    explicit FiniteTimeAction(float duration = 0) : _duration(duration > 0 ? duration : 0) {}
    float _duration;
};

// An action with a duration: update(t) is called with t from 0 to 1 (1 exactly at the end).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // Sets the state at progress t in [0, 1].
    virtual void update(float t) {}
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double _elapsed = 0;
};

// An action that happens at once, consuming no time.
class ActionInstant : public FiniteTimeAction {
public:
    double step(double dt) override;
    virtual void execute() = 0;
    ActionInstant* clone() const override = 0;
};

}  // namespace eng
