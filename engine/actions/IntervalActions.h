/*
 * Declares the actions that run over a duration: ones that change a single property of a node, and
 * containers that run other actions in order, together or repeatedly. Objects come from create(),
 * autoreleased, and read the node's current values only when they are started. clone() passes on
 * the creation arguments but no progress, so a copy can run on another node from the beginning.
 * Containers clone their children too and override step() to control how time is shared out.
 */
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override { return create(_duration, _end); }

protected:
    MoveTo(float duration, const Vec2& end) : ActionInterval(duration), _end(end) {}
    // Set by startWithTarget(); it has no meaning before that.
    Vec2 _start;
    Vec2 _end;
};

// Moves by an offset from where the node is at the start, so running it again moves the node
// further, while a second MoveTo would leave it in place.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(_duration, _delta); }

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    Vec2 _start;
    Vec2 _delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(_duration, _endX, _endY); }

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), _endX(sx), _endY(sy) {}
    float _startX = 1, _startY = 1, _endX, _endY;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    // Built from the factors and not from _endX and _endY, which hold the scale worked out for one
    // particular node once the action has started.
    ScaleBy* clone() const override { return create(_duration, _factorX, _factorY); }

protected:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), _factorX(sx), _factorY(sy) {}
    float _factorX, _factorY;
};

// Turns to an angle by the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(_duration, _end); }

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), _end(degrees) {}
    // _diff is the signed turn from _start, worked out at the start; _end stays as given so that
    // clone() can pass it on.
    float _start = 0, _end, _diff = 0;
};

// Turns by a signed amount, which may be more than a full circle, whereas RotateTo turns by at
// most 180 degrees.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(_duration, _delta); }

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), _delta(degrees) {}
    float _start = 0, _delta;
};

// Changes opacity from its value at the start to a given one between 0 and 255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(_duration, _end); }

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), _end(opacity) {}
    uint8_t _start = 255, _end;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Leaves out the opacity, since create() fixes it at 255.
    FadeIn* clone() const override { return create(_duration); }

protected:
    using FadeTo::FadeTo;
};

// Ends at opacity 0; the node's visible flag is left alone, unlike with Hide.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(_duration); }

protected:
    using FadeTo::FadeTo;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, {r, g, b});
    }
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(_duration, _end); }

protected:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), _end(color) {}
    Color3B _start, _end;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(_duration); }

protected:
    using ActionInterval::ActionInterval;
};

// Runs its actions one after another; time left over by one carries into the next, so a
// sequence of instant actions runs entirely within one frame, in order.
class Sequence : public ActionInterval {
public:
    // The comma fold adds the arguments from left to right, so they run in the order written. With
    // no arguments the list is empty and the sequence finishes on its first step.
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        Vector<FiniteTimeAction*> list;
        (list.pushBack(actions), ...);
        return createWithList(list);
    }
    static Sequence* createWithList(const Vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    // Needed when an ease wraps the sequence, because an ease passes on progress through update()
    // and does not call step().
    void update(float t) override;
    Sequence* clone() const override;

protected:
    explicit Sequence(const Vector<FiniteTimeAction*>& actions);
    // Shared by step() and update(), which each bring _elapsed up to date themselves before
    // calling it.
    double advance(double dt);
    Vector<FiniteTimeAction*> _actions;
    // Index of the child whose turn it is; it equals the size of _actions once all have finished.
    size_t _current = 0;
    // Whether that child has been started and not yet stopped; stop() relies on it.
    bool _currentStarted = false;
};

// Runs its actions side by side; done when the longest is.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions*... actions) {
        Vector<FiniteTimeAction*> list;
        (list.pushBack(actions), ...);
        return createWithList(list);
    }
    static Spawn* createWithList(const Vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    // Turns progress into a time difference and hands it to step(), so that an ease can drive the
    // children.
    void update(float t) override;
    Spawn* clone() const override;

protected:
    explicit Spawn(const Vector<FiniteTimeAction*>& actions);
    Vector<FiniteTimeAction*> _actions;
};

// Runs an action `times` times back to back, keeping its phase.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    // The static_cast relies on the clone of a FiniteTimeAction being one as well.
    Repeat* clone() const override { return create(static_cast<FiniteTimeAction*>(_inner->clone()), _times); }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* _inner;
    unsigned _times;
    // Passes completed in this run; reset by startWithTarget().
    unsigned _count = 0;
    bool _innerStarted = false;
};

// Runs an action again and again until removed; an instant one once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    // A Sequence moves on only when its current child reports done, so children placed after this
    // action would not be reached.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override { return create(static_cast<FiniteTimeAction*>(_inner->clone())); }

protected:
    explicit RepeatForever(FiniteTimeAction* action);
    FiniteTimeAction* _inner;
    // False between two passes, which tells step() to start the inner action again and stop() to
    // leave it alone.
    bool _innerStarted = false;
};

}  // namespace eng
