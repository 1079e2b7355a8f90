/*
 * Moves the percentage of nodes that also implement PercentageTarget, and leaves other nodes as
 * they are.
 */
#include "engine/actions/ProgressActions.h"

#include <new>

#include "engine/nodes/Node.h"

namespace eng {
namespace {
// dynamic_cast gives null both for a node of another type and for a null node, so callers need
// just one check.
PercentageTarget* progressOf(Node* node) {
    return dynamic_cast<PercentageTarget*>(node);
}
}  // namespace

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* action = new (std::nothrow) ProgressFromTo(duration, from, to);
    if (action)
        action->autorelease();
    return action;
}

// Ignores the node's own percentage: from 20 to 80, t 0.25 sets 20 + 60 * 0.25 = 35.
void ProgressFromTo::update(float t) {
    if (auto* progress = progressOf(_target))
        progress->setPercentage(_from + (_to - _from) * t);
}

ProgressTo* ProgressTo::create(float duration, float to) {
    auto* action = new (std::nothrow) ProgressTo(duration, to);
    if (action)
        action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* progress = progressOf(target);
    _from = progress ? progress->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (auto* progress = progressOf(_target))
        progress->setPercentage(_from + (_to - _from) * t);
}

}  // namespace eng
