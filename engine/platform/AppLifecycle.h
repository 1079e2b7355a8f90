#pragma once

#include <functional>
#include <memory>

#include "engine/platform/Application.h"

namespace eng {

// The application's life as a platform drives it: launch (the application object is made and
// its applicationDidFinishLaunching runs), frames, background and foreground, end. Calls out of
// order (a frame before the launch, a second launch, a foreground that was never a background)
// do nothing; the caller says so in its log.
class AppLifecycle {
public:
    using Factory = std::function<std::unique_ptr<Application>()>;
    enum class State { NotLaunched, Running, Background, Ended };

    explicit AppLifecycle(Factory factory) : _factory(std::move(factory)) {}
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // False when already launched, when there is no application or when it did not start.
    bool launch();
    // One frame of `seconds` (Director::mainLoop); false when not running.
    bool frame(double seconds);
    bool enterBackground();
    bool enterForeground();
    // Ends the scene graph and drops the application; a later launch starts a new one.
    void end();

    State state() const { return _state; }
    Application* application() const { return _app.get(); }

private:
    Factory _factory;
    std::unique_ptr<Application> _app;
    State _state = State::NotLaunched;
};

}  // namespace eng
