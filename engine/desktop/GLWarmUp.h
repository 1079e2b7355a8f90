#pragma once

#include <thread>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace eng {
class Renderer;
}

namespace eng::desktop {

// Lends the window's GL context to a worker that warms the renderer up (Renderer::warmUp: its
// shaders made, the driver's code for the common state compiled) while this thread goes on with
// work that makes no GL call, such as starting the application. join() takes the context back;
// until then GL calls on this thread would go nowhere. Without a current context it does nothing.
class GLWarmUp {
public:
    GLWarmUp(Renderer& renderer, const Rect& viewport);
    ~GLWarmUp();
    GLWarmUp(const GLWarmUp&) = delete;
    GLWarmUp& operator=(const GLWarmUp&) = delete;

    // Waits for the worker; the context is current on this thread again.
    void join();

private:
    std::thread _worker;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace eng::desktop
