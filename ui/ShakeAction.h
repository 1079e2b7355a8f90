#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

// Shakes its target around the place it started from, harder towards the end, and puts it
// back exactly there when it stops.
class ShakeAction : public eng::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;

protected:
    ShakeAction() : eng::ActionInterval(0) {}

private:
    eng::Vec2 _startPosition;
    float _strengthX = 0;
    float _strengthY = 0;
};
