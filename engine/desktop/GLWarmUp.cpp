/*
 * Draws once ahead of time in a throwaway GLES 2 context on a worker thread, so the GL driver has
 * done its first work before anyone needs it. The constructor starts the thread, which loads EGL
 * at run time, makes a 16x16 pbuffer context on Mesa's surfaceless platform and calls the
 * renderer's warm-up. It then reports the result and keeps the context alive until released. One
 * mutex and one condition variable carry both signals: done from the worker to callers, released
 * from callers to the worker.
 */
#include "engine/desktop/GLWarmUp.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstring>
#include <type_traits>

#include "engine/render/Renderer.h"

namespace eng::desktop {
namespace {

// The few EGL entry points the worker needs, from the library SDL loads too (none is linked). It
// stays loaded: the window's context may come from it.
struct Egl {
    void* library = nullptr;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    decltype(&eglQueryString) queryString = nullptr;
    decltype(&eglInitialize) initialize = nullptr;
    decltype(&eglTerminate) terminate = nullptr;
    decltype(&eglBindAPI) bindAPI = nullptr;
    decltype(&eglChooseConfig) chooseConfig = nullptr;
    decltype(&eglCreatePbufferSurface) createPbufferSurface = nullptr;
    decltype(&eglDestroySurface) destroySurface = nullptr;
    decltype(&eglCreateContext) createContext = nullptr;
    decltype(&eglDestroyContext) destroyContext = nullptr;
    decltype(&eglMakeCurrent) makeCurrent = nullptr;
    decltype(&eglReleaseThread) releaseThread = nullptr;

    // Stops at the first entry point it cannot find and leaves the later pointers null, so nothing
    // here may be called unless this returned true.
    bool load() {
        library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        auto getProc = reinterpret_cast<decltype(&eglGetProcAddress)>(dlsym(library, "eglGetProcAddress"));
        if (!getProc)
            return false;
        // The target's own type supplies the cast, so each pointer gets the signature it was
        // declared with.
        auto get = [&](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(getProc(name));
            return to != nullptr;
        };
        return get(getPlatformDisplay, "eglGetPlatformDisplayEXT") && get(queryString, "eglQueryString") &&
               get(initialize, "eglInitialize") && get(terminate, "eglTerminate") &&
               get(bindAPI, "eglBindAPI") && get(chooseConfig, "eglChooseConfig") &&
               get(createPbufferSurface, "eglCreatePbufferSurface") &&
               get(destroySurface, "eglDestroySurface") && get(createContext, "eglCreateContext") &&
               get(destroyContext, "eglDestroyContext") && get(makeCurrent, "eglMakeCurrent") &&
               get(releaseThread, "eglReleaseThread");
    }
};

// Matches whole names only: looking for "EGL_foo" in "EGL_foo_bar EGL_foo", the hit at 0 is
// followed by '_' and skipped, and the one at 12 ends the string and counts. A null list gives
// false, which covers a query that returns no string.
bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

}  // namespace

// The thread may run before the constructor ends, so the members run() uses must be declared ahead
// of _worker.
GLWarmUp::GLWarmUp() : _worker([this] { run(); }) {}

// Releasing comes first: the worker sleeps until then, and join would never return.
GLWarmUp::~GLWarmUp() {
    release();
    _worker.join();
}

void GLWarmUp::release() {
    std::lock_guard<std::mutex> lock(_mutex);
    _released = true;
    _changed.notify_all();
}

// Blocks until the attempt has ended, well or badly, but does not need release().
bool GLWarmUp::warmed() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return _done; });
    return _warmed;
}

void GLWarmUp::run() {
    Egl egl;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    bool current = false;
    if (egl.load() &&
        hasExtension(egl.queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        display = egl.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display != EGL_NO_DISPLAY && egl.initialize(display, nullptr, nullptr) &&
        egl.bindAPI(EGL_OPENGL_ES_API)) {
        // The window's kind of pixels: 8-bit RGBA with stencil, no depth.
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_STENCIL_SIZE,
                                     8,
                                     EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // EGL reports success even when no config matches, with a count of 0, so the count is
        // checked too.
        if (egl.chooseConfig(display, attributes, &config, 1, &count) && count == 1) {
            const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
            surface = egl.createPbufferSurface(display, config, size);
            context = egl.createContext(display, config, EGL_NO_CONTEXT, version);
            current = surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
                      egl.makeCurrent(display, surface, surface, context);
        }
    }
    // The warm-up needs a current context; any failed step above leaves this false.
    const bool warmed = current && Renderer::warmUpDriver();
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Set on failure as well, or warmed() would wait forever.
        _done = true;
        _warmed = warmed;
        _changed.notify_all();
        // The predicate makes an early release() count: the wait then returns at once.
        _changed.wait(lock, [this] { return _released; });
    }
    if (display == EGL_NO_DISPLAY)
        return;
    // Unbound first, because EGL puts off destroying a context or surface that is still current.
    if (current)
        egl.makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
        egl.destroyContext(display, context);
    if (surface != EGL_NO_SURFACE)
        egl.destroySurface(display, surface);
    egl.terminate(display);
    egl.releaseThread();
}

}  // namespace eng::desktop
