/*
 * Takes one application object through its states: the factory makes it on launch, frames go to
 * the Director, the background calls switch between Running and Background, and end tears
 * everything down. Launch, frame and background calls that don't fit the state return false. An
 * ended lifecycle may launch again.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/render/TextureCache.h"

namespace eng {

AppLifecycle::~AppLifecycle() {
    end();
}

bool AppLifecycle::launch() {
    if (_state == State::Running || _state == State::Background || !_factory)
        return false;
    _app = _factory();
    if (!_app)
        return false;
    EventDispatcher::getInstance().attachToDirector();
    if (!_app->applicationDidFinishLaunching()) {
        // The failed application may already have built scenes or listeners, so the full teardown
        // runs and the state becomes Ended.
        end();
        return false;
    }
    _state = State::Running;
    return true;
}

bool AppLifecycle::frame(double seconds) {
    if (_state != State::Running && _state != State::Background)
        return false;
    // In the background the Director is stopped and the frame does nothing.
    Director::getInstance().mainLoop(float(seconds));
    return true;
}

bool AppLifecycle::enterBackground() {
    if (_state != State::Running)
        return false;
    _state = State::Background;
    _app->applicationDidEnterBackground();
    return true;
}

bool AppLifecycle::enterForeground() {
    if (_state != State::Background)
        return false;
    _state = State::Running;
    _app->applicationWillEnterForeground();
    return true;
}

void AppLifecycle::end() {
    // With no application there is nothing to end, so the destructor may follow an explicit end.
    if (!_app)
        return;
    Director::getInstance().reset();
    TextureCache::getInstance().discardPrefetched();
    EventDispatcher::getInstance().removeAllEventListeners();
    InputQueue::getInstance().clear();
    AutoreleasePool::getInstance().clear();
    _app.reset();
    _state = State::Ended;
}

}  // namespace eng
