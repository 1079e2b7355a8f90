/*
 * Drives the frame loop and owns the change of scenes. replaceScene() only parks a retained scene,
 * and mainLoop() swaps it in at the start of the next frame. The director holds one reference to
 * the pending scene and one to the running scene until each is replaced or reset.
 */
#include "engine/base/Director.h"

#include "engine/base/Clock.h"
#include "engine/base/Redraw.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"

namespace eng {

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction may still reach it.
    static Director* director = new Director();
    return *director;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
    _animating = true;
}

void Director::replaceScene(Scene* scene) {
    // Asking again for the scene already pending must not retain it twice.
    if (!scene || scene == _pendingScene)
        return;
    scene->retain();
    if (_pendingScene)
        _pendingScene->release();
    _pendingScene = scene;
    if (!_runningScene)
        _animating = true;
}

void Director::applyPendingScene() {
    if (!_pendingScene)
        return;
    // The reference taken in replaceScene() moves along with the pointer. The pending slot is
    // emptied before any callback runs, so a scene that calls replaceScene() while entering or
    // leaving queues it for the next frame.
    Scene* old = _runningScene;
    _runningScene = _pendingScene;
    _pendingScene = nullptr;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    Redraw::request();
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
    if (_sceneChanged)
        _sceneChanged(_runningScene);
}

bool Director::mainLoop(float dt) {
    if (!_animating) {
        _lastFrameChanged = false;
        return false;
    }
    if (_resumed) {
        _resumed = false;
        dt = 0;
    }
    ++_frames;
    _deltaTime = dt;
    Clock::get().advance(dt);
    _scheduler.beginFrame(_frames);
    _actionManager.beginFrame(_frames);

    applyPendingScene();
    _scheduler.runQueuedFunctions();
    if (_inputPump)
        _inputPump();
    _actionManager.update(dt);
    _scheduler.update(dt);
    AutoreleasePool::getInstance().clear();
    // Without a running scene the redraw request is kept, so it still counts once a scene runs.
    _lastFrameChanged = _runningScene && Redraw::isRequested();
    // Cleared first: whatever drawing itself changes shows in the next frame.
    if (_runningScene)
        Redraw::clear();
    if (_draw && _runningScene && (_lastFrameChanged || _drawUnchangedFrames))
        _draw(*_runningScene);
    return _lastFrameChanged;
}

void Director::reset() {
    if (_pendingScene) {
        _pendingScene->release();
        _pendingScene = nullptr;
    }
    if (_runningScene) {
        Scene* old = _runningScene;
        // Cleared before the exit callbacks, which therefore see no running scene.
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::getInstance().clear();
    _actionManager.removeAllActions();
    _scheduler.unscheduleAll();
    _scheduler.runQueuedFunctions();
    // The queued functions just run may have autoreleased more objects, so the pool is emptied a
    // second time.
    AutoreleasePool::getInstance().clear();
    _frames = 0;
    _deltaTime = 0;
    _animating = false;
    _lastFrameChanged = false;
    Redraw::request();
    _resumed = false;
    _endRequested = false;
    _scheduler.beginFrame(0);
    _actionManager.beginFrame(0);
}

}  // namespace eng
