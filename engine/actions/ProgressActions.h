#pragma once

#include "engine/actions/Action.h"

namespace eng {

// What progress actions drive: a node showing a percentage from 0 to 100.
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

// Moves the percentage of a progress node from `from` to `to`.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    void update(float t) override;
    ProgressFromTo* clone() const override { return create(_duration, _from, _to); }

protected:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), _from(from), _to(to) {}
    float _from, _to;
};

// Moves the percentage from where it is when the action starts to `to`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override { return create(_duration, _to); }

protected:
    ProgressTo(float duration, float to) : ActionInterval(duration), _to(to) {}
    float _from = 0, _to;
};

}  // namespace eng
