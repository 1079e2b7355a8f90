#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace eng::desktop {

// Prepays a software GL driver's first-use costs while the window starts: on a worker, a
// context of its own (EGL, surfaceless: no display server involved) compiles the renderer's
// programs and draws with them once (Renderer::warmUpDriver). Mesa's GLSL compiler and
// llvmpipe's LLVM then start warm for the window's context, whose first frame would otherwise
// pay them. Nothing is logged and nothing of it stays visible: where EGL, the surfaceless
// platform or a context is missing, the worker just ends.
class GLWarmUp {
public:
    GLWarmUp();
    // Lets the worker drop its context and waits for it.
    ~GLWarmUp();
    GLWarmUp(const GLWarmUp&) = delete;
    GLWarmUp& operator=(const GLWarmUp&) = delete;

    // The window's context exists: the worker may drop its own. Until then it keeps it, since
    // Mesa frees the compiler's shared state with the last context.
    void release();
    // Whether the worker compiled and drew (waits for it to get that far or give up).
    bool warmed();

private:
    void run();

    std::mutex _mutex;
    std::condition_variable _changed;
    bool _done = false;  // the worker warmed up or gave up
    bool _warmed = false;
    bool _released = false;
    std::thread _worker;
};

}  // namespace eng::desktop
