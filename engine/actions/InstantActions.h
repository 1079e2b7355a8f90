/*
 * Declares actions that do their whole work in a single execute(). Their create() methods return
 * autoreleased objects, or null if the allocation fails. A clone is rebuilt from the creation
 * arguments alone, so it takes over no target.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Calls any callable once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void execute() override;
    // Copies the function object: values it captured are duplicated, while anything captured by
    // reference or pointer is shared between both actions.
    CallFunc* clone() const override { return create(_function); }

protected:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    std::function<void()> _function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override { return create(); }
};

// Removes the node from its parent (the node itself is freed at the end of the frame).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void execute() override;
    RemoveSelf* clone() const override { return create(_cleanup); }

protected:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    bool _cleanup;
};

// Sets an absolute position in one go, so unlike MoveTo it has no start position to read.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void execute() override;
    Place* clone() const override { return create(_position); }

protected:
    explicit Place(const Vec2& position) : _position(position) {}
    Vec2 _position;
};

}  // namespace eng
