#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/desktop/EglWindowContext.h"

namespace eng::desktop {

// The window's GL context, made on a worker while the launch goes on and SDL's video starts:
// an EGL context on its own X connection (EglWindowContext), in which the renderer's programs
// are compiled and drawn with once (Renderer::warmUpDriver). Mesa's GLSL compiler and llvmpipe
// keep what they built with the context, so the window that takes it (GLContext::open) draws its
// first frame warm. The programs load from the binaries an earlier start saved in the user's
// cache folder (ProgramBinaryCache), which skips Mesa's GLSL compiler. Nothing is logged here but
// an unusable binary: without X11, EGL or a fitting config, or where the environment keeps SDL on
// GLX (SDL_VIDEO_X11_FORCE_EGL=0), the window makes its context itself.
class EarlyGLContext {
public:
    // `warmUp` false makes only the context. `contextMade`, when given, is called once: on the
    // worker as soon as the context is made or has failed (before the warm-up), or here when
    // there is no worker.
    explicit EarlyGLContext(bool warmUp = true, std::function<void()> contextMade = {});
    // Waits for the worker; a context nobody took goes with it.
    ~EarlyGLContext();
    EarlyGLContext(const EarlyGLContext&) = delete;
    EarlyGLContext& operator=(const EarlyGLContext&) = delete;

    // The X visual the window needs, as soon as the worker knows it (the context and the warm-up
    // may still be under way); 0 when there will be no context.
    unsigned long visualId();
    // Waits for the worker: its context, current on no thread, or null with `error` set. Once.
    std::unique_ptr<EglWindowContext> take(std::string* error = nullptr);
    // The renderer's plain program, linked and drawn with in the context (Renderer::warmUpDriver),
    // or 0 when it was not warmed up (waits for the worker).
    unsigned warmed();

private:
    void join();

    std::mutex _mutex;
    std::condition_variable _visualKnown;
    bool _haveVisual = false;
    unsigned long _visual = 0;
    std::unique_ptr<EglWindowContext> _context;
    std::string _error;
    unsigned _program = 0;
    std::thread _worker;
};

}  // namespace eng::desktop
