#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/base/View.h"

namespace eng {

class Scene;

// Runs the frames. Each mainLoop(dt) is one frame, in this fixed order:
//   1. the frame counter and the clock advance; a pending scene replacement takes effect
//      (the old scene exits and is released here, never in the middle of a callback);
//   2. functions queued for the frame thread run;
//   3. input events are dispatched (the platform's input pump);
//   4. actions step, then timers fire;
//   5. the autorelease pool is drained;
//   6. the running scene is drawn (when a draw function is attached), unless nothing visible
//      changed since the last drawn frame (see Redraw).
// Something started during frame N (an action, a timer) first advances in frame N+1.
class Director {
public:
    static Director& getInstance();

    Scheduler& getScheduler() { return _scheduler; }
    ActionManager& getActionManager() { return _actionManager; }
    View& getView() { return _view; }
    // The design resolution (the frame size until one is set).
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }

    // Both take effect at the start of the next frame; the first also starts the frame loop.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that will run from the next frame, if any.
    Scene* getPendingScene() const { return _pendingScene; }

    // One frame. True when its picture changed (it was drawn, or would have been with a draw
    // function): a window presents it, a phone's render-when-dirty view asks for a redraw.
    bool mainLoop(float dt);
    // Whether the last frame's picture changed.
    bool didLastFrameChange() const { return _lastFrameChanged; }
    // Draws unchanged frames too (checks that a skipped frame would have looked the same).
    void setDrawUnchangedFrames(bool draw) { _drawUnchangedFrames = draw; }
    uint64_t getTotalFrames() const { return _frames; }
    float getDeltaTime() const { return _deltaTime; }

    // Background and foreground: while stopped, frames do nothing at all. The first frame after
    // a restart counts no time, whatever delta the platform measured: a pause is not game time,
    // so no timer, action or clock moves for it.
    void stopAnimation() { _animating = false; }
    void startAnimation() {
        if (!_animating)
            _resumed = true;
        _animating = true;
    }
    bool isAnimating() const { return _animating; }

    // Asks the application to end; the platform loop checks it after each frame.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    void setInputPump(std::function<void()> pump) { _inputPump = std::move(pump); }
    void setDrawFunction(std::function<void(Scene&)> draw) { _draw = std::move(draw); }
    // Called after a pending scene has taken over (input dispatchers drop stale touches here).
    void setSceneChangedListener(std::function<void(Scene*)> listener) {
        _sceneChanged = std::move(listener);
    }

    // Ends the running scene and clears every timer, action and queued object: a clean slate
    // for tests and for shutting down.
    void reset();

private:
    Director() = default;
    void applyPendingScene();

    Scheduler _scheduler;
    ActionManager _actionManager;
    View _view;
    Scene* _runningScene = nullptr;
    Scene* _pendingScene = nullptr;
    uint64_t _frames = 0;
    float _deltaTime = 0;
    bool _animating = false;
    bool _resumed = false;
    bool _endRequested = false;
    bool _lastFrameChanged = false;
    bool _drawUnchangedFrames = false;
    std::function<void()> _inputPump;
    std::function<void(Scene&)> _draw;
    std::function<void(Scene*)> _sceneChanged;
};

}  // namespace eng
