/*
 * Runs the EGL context's creation and the renderer's warm-up on a worker thread and hands the
 * result over afterwards. The X visual is the one result published early, under the mutex and
 * condition variable, so that a window can be created while programs still compile. The context
 * and the program are written without the lock; take() and warmed() read them only after joining
 * the worker.
 */
#include "engine/desktop/EarlyGLContext.h"

#include <cstdlib>
#include <cstring>

#include "engine/desktop/GLDriverPreload.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/Renderer.h"

namespace eng::desktop {
namespace {

// Where the renderer's program binaries are kept: the user's cache folder (XDG's base
// directories), "" when there is none to name.
std::string programCacheFolder() {
    // A relative path counts as unset: with XDG_CACHE_HOME=cache the folder comes from HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/jewel-blocks/programs";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/jewel-blocks/programs";
    return "";
}

}  // namespace

EarlyGLContext::EarlyGLContext(bool warmUp, std::function<void()> contextMade) {
    const char* egl = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset, while "wayland", for example, ends here without a
    // worker.
    if ((egl && std::strcmp(egl, "0") == 0) || (driver && *driver && std::strcmp(driver, "x11") != 0) ||
        !std::getenv("DISPLAY")) {
        _error = "not an X11 window through EGL";
        // With _visual still 0, this lets visualId() return at once instead of waiting for a
        // worker that never starts. No lock is needed before a second thread exists.
        _haveVisual = true;
        if (contextMade)
            contextMade();
        return;
    }
    // Read here: the main thread may set variables while the worker runs.
    std::string programs = warmUp ? programCacheFolder() : "";
    _worker = std::thread([this, warmUp, contextMade = std::move(contextMade), folder = std::move(programs)] {
        auto tell = [this](unsigned long visual) {
            std::lock_guard<std::mutex> lock(_mutex);
            _visual = visual;
            _haveVisual = true;
            _visualKnown.notify_all();
        };
        // Loaded here, before eglInitialize loads it, for the quicker binding (GLDriverPreload).
        const GLDriverPreload preloaded(GLDriverPreload::Where::Here);
        std::unique_ptr<EglWindowContext> context = EglWindowContext::create(&_error, tell);
        if (contextMade)
            contextMade();
        if (context && !context->makeCurrentOnScratch()) {
            context.reset();
            _error = "the context cannot be made current";
        }
        if (context) {
            // The programs load from the binaries an earlier start saved, rather than compiling.
            if (!folder.empty()) {
                ProgramBinaryCache::Functions binaries;
                binaries.getBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(
                    context->procAddress("glGetProgramBinaryOES"));
                binaries.loadBinary =
                    reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(context->procAddress("glProgramBinaryOES"));
                // Must come before the warm-up, which is where the saved binaries are of use.
                ProgramBinaryCache::configure(folder, binaries);
            }
            _program = warmUp ? Renderer::warmUpDriver() : 0;
            // A context can be current on only one thread at a time, so the worker lets go before
            // another thread takes it.
            context->releaseCurrent();
        }
        _context = std::move(context);
    });
}

EarlyGLContext::~EarlyGLContext() {
    join();
}

void EarlyGLContext::join() {
    if (_worker.joinable())
        _worker.join();
}

unsigned long EarlyGLContext::visualId() {
    std::unique_lock<std::mutex> lock(_mutex);
    // The predicate also covers a visual announced before this wait began, whose notification
    // would otherwise be missed.
    _visualKnown.wait(lock, [this] { return _haveVisual; });
    return _visual;
}

std::unique_ptr<EglWindowContext> EarlyGLContext::take(std::string* error) {
    join();
    if (!_context && error)
        *error = _error;
    return std::move(_context);
}

unsigned EarlyGLContext::warmed() {
    join();
    return _program;
}

}  // namespace eng::desktop
