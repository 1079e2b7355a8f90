#pragma once

namespace eng {

// The application object the platform drives. The platform opens the window (or the headless
// surface) and sets the view's frame size, then calls applicationDidFinishLaunching once; the
// background and foreground hooks follow the window being minimised and restored.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application, or null.
    static Application* getInstance();

    // Sets up the first scene; false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // Default: stop the frame loop.
    virtual void applicationDidEnterBackground();
    // Default: start the frame loop again.
    virtual void applicationWillEnterForeground();
};

}  // namespace eng
