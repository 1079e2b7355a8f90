/*
 * Builds a GLES 2 context on X11 from EGL and Xlib functions looked up at run time, in a form that
 * one thread can warm up and another can use for its window. create() goes from libraries to
 * display, config, scratch surface and context; when a step fails, the destructor of the
 * half-built object undoes the EGL steps already taken. The context is first made current on the
 * scratch surface, then released, and attach() later puts the window's surface in the scratch
 * one's place. Swaps and back-buffer preservation work on that window surface and do nothing
 * before it exists.
 */
#include "engine/desktop/EglWindowContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdio>
#include <type_traits>

#include "engine/render/ExtensionList.h"

namespace eng::desktop {
namespace {

// EGL's entry points from libEGL.so.1 and Xlib's two, loaded once and kept for the process.
struct Library {
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC createWindowSurface = nullptr;
    decltype(&eglGetProcAddress) getProcAddress = nullptr;
    decltype(&eglQueryString) queryString = nullptr;
    decltype(&eglGetError) getError = nullptr;
    decltype(&eglInitialize) initialize = nullptr;
    decltype(&eglTerminate) terminate = nullptr;
    decltype(&eglBindAPI) bindAPI = nullptr;
    decltype(&eglChooseConfig) chooseConfig = nullptr;
    decltype(&eglGetConfigAttrib) getConfigAttrib = nullptr;
    decltype(&eglCreatePbufferSurface) createPbufferSurface = nullptr;
    decltype(&eglDestroySurface) destroySurface = nullptr;
    decltype(&eglCreateContext) createContext = nullptr;
    decltype(&eglDestroyContext) destroyContext = nullptr;
    decltype(&eglMakeCurrent) makeCurrent = nullptr;
    decltype(&eglReleaseThread) releaseThread = nullptr;
    decltype(&eglGetCurrentContext) getCurrentContext = nullptr;
    decltype(&eglSwapBuffers) swapBuffers = nullptr;
    decltype(&eglSwapInterval) swapInterval = nullptr;
    decltype(&eglSurfaceAttrib) surfaceAttrib = nullptr;
    decltype(&eglQuerySurface) querySurface = nullptr;
    // The Xlib functions are declared with void* for Display* and Visual*, and unsigned long for
    // window and visual ids, which are unsigned long in Xlib too.
    void* (*openDisplay)(const char*) = nullptr;
    unsigned long (*defaultRootWindow)(void*) = nullptr;
    int (*defaultScreen)(void*) = nullptr;
    void* (*defaultVisual)(void*, int) = nullptr;
    unsigned long (*visualId)(void*) = nullptr;
    unsigned long (*createSimpleWindow)(void*, unsigned long, int, int, unsigned, unsigned, unsigned,
                                        unsigned long, unsigned long) = nullptr;
    int (*destroyWindow)(void*, unsigned long) = nullptr;
    bool loaded = false;

    // An early return leaves `loaded` false, and create() then refuses before it calls through a
    // null pointer. The libraries are not closed, since the pointers must stay valid for the life
    // of the process.
    Library() {
        void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!egl || !x11)
            return;
        auto getProc = reinterpret_cast<decltype(&eglGetProcAddress)>(dlsym(egl, "eglGetProcAddress"));
        if (!getProc)
            return;
        getProcAddress = getProc;
        auto get = [&](auto& to, const char* name) {
            // `to` is a reference to one of the fields above, so the cast takes its target type
            // from that field and the signature is written only once.
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(getProc(name));
            return to != nullptr;
        };
        auto getX = [&](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(dlsym(x11, name));
            return to != nullptr;
        };
        // The chain stops at the first name that is not found, so `loaded` means that every
        // pointer in it is set.
        loaded = get(getPlatformDisplay, "eglGetPlatformDisplayEXT") &&
                 get(createWindowSurface, "eglCreatePlatformWindowSurfaceEXT") &&
                 get(queryString, "eglQueryString") && get(getError, "eglGetError") &&
                 get(initialize, "eglInitialize") && get(terminate, "eglTerminate") &&
                 get(bindAPI, "eglBindAPI") && get(chooseConfig, "eglChooseConfig") &&
                 get(getConfigAttrib, "eglGetConfigAttrib") &&
                 get(createPbufferSurface, "eglCreatePbufferSurface") &&
                 get(destroySurface, "eglDestroySurface") && get(createContext, "eglCreateContext") &&
                 get(destroyContext, "eglDestroyContext") && get(makeCurrent, "eglMakeCurrent") &&
                 get(releaseThread, "eglReleaseThread") && get(getCurrentContext, "eglGetCurrentContext") &&
                 get(swapBuffers, "eglSwapBuffers") && get(swapInterval, "eglSwapInterval") &&
                 get(surfaceAttrib, "eglSurfaceAttrib") && get(querySurface, "eglQuerySurface") &&
                 getX(openDisplay, "XOpenDisplay") && getX(defaultRootWindow, "XDefaultRootWindow") &&
                 getX(defaultScreen, "XDefaultScreen") && getX(defaultVisual, "XDefaultVisual") &&
                 getX(visualId, "XVisualIDFromVisual") && getX(createSimpleWindow, "XCreateSimpleWindow") &&
                 getX(destroyWindow, "XDestroyWindow");
    }
};

// The static is built on the first call, and a second thread arriving meanwhile waits until it is
// complete.
const Library& library() {
    static const Library loaded;
    return loaded;
}

const EGLint kContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

}  // namespace

std::unique_ptr<EglWindowContext> EglWindowContext::create(
    std::string* error, const std::function<void(unsigned long)>& visualChosen) {
    bool told = false;
    // Tells the listener 0 only if it has not yet heard a visual, so it is called exactly once on
    // every path. If eglCreateContext fails, for example, the visual was already announced and no
    // 0 follows. Without the call, a thread waiting for the visual would never wake on an early
    // failure.
    auto fail = [&](const std::string& what) -> std::unique_ptr<EglWindowContext> {
        if (error)
            *error = what;
        if (!told)
            visualChosen(0);
        return nullptr;
    };
    const Library& egl = library();
    if (!egl.loaded)
        return fail("no EGL or Xlib to load");
    // A non-null address from eglGetProcAddress does not prove that an extension is supported, so
    // the client extension string is checked as well. It is queried without a display, because
    // none exists yet.
    if (!hasExtension(egl.queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_EXT_platform_x11"))
        return fail("EGL offers no X11 platform");
    // From here on each failure destroys this object, so a field must hold either a live handle or
    // its null value.
    std::unique_ptr<EglWindowContext> made(new EglWindowContext());
    made->_x = egl.openDisplay(nullptr);
    if (!made->_x)
        return fail("cannot connect to the X display");
    made->_display = egl.getPlatformDisplay(EGL_PLATFORM_X11_EXT, made->_x, nullptr);
    if (made->_display == EGL_NO_DISPLAY || !egl.initialize(made->_display, nullptr, nullptr)) {
        // The destructor takes a set display as initialized and terminates it, so one that failed
        // is cleared first.
        made->_display = EGL_NO_DISPLAY;
        return fail(made->lastError("eglInitialize"));
    }
    // The bound API belongs to the calling thread and decides which kind of context
    // eglCreateContext makes.
    if (!egl.bindAPI(EGL_OPENGL_ES_API))
        return fail(made->lastError("eglBindAPI"));
    // The sizes are minimums: a config with 16 bits per channel matches too, which is why the loop
    // below compares for exactly 8. The pbuffer bit is needed for the fallback scratch surface.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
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
    EGLConfig configs[64];
    EGLint count = 0;
    // At most 64 configs are written, and `count` says how many. A successful call may find none;
    // `best` then stays -1.
    if (!egl.chooseConfig(made->_display, wanted, configs, 64, &count))
        return fail(made->lastError("eglChooseConfig"));
    // The first config of exactly 8-bit RGBA in EGL's order (fewest other bits first), as SDL
    // picks for the same request, so the window's pixels are what they were with SDL's context.
    int best = -1;
    for (int i = 0; i < count && best < 0; ++i) {
        // A failed query leaves -1, which passes neither the test for 8 nor the one for a positive
        // visual id.
        auto attribute = [&](EGLint name) {
            EGLint value = -1;
            egl.getConfigAttrib(made->_display, configs[i], name, &value);
            return value;
        };
        if (attribute(EGL_RED_SIZE) == 8 && attribute(EGL_GREEN_SIZE) == 8 && attribute(EGL_BLUE_SIZE) == 8 &&
            attribute(EGL_ALPHA_SIZE) == 8 && attribute(EGL_NATIVE_VISUAL_ID) > 0) {
            best = i;
            made->_visual = static_cast<unsigned long>(attribute(EGL_NATIVE_VISUAL_ID));
        }
    }
    if (best < 0)
        return fail("no EGL config of 8-bit RGBA with stencil for a window");
    made->_config = configs[best];
    // The window can be made meanwhile; a context that then fails leaves it to SDL's own.
    visualChosen(made->_visual);
    told = true;
    // Something to draw in before the window exists. Best a small window of the same visual, never
    // shown: its pixels have the window's format (a 24-bit visual has no alpha, though the config
    // does), and llvmpipe compiles its code for the format it draws into.
    void* x = made->_x;
    // XCreateSimpleWindow takes its visual from the parent, here the root window, so this works
    // only when the config's visual is the screen's default.
    if (made->_visual == egl.visualId(egl.defaultVisual(x, egl.defaultScreen(x)))) {
        made->_scratchWindow = egl.createSimpleWindow(x, egl.defaultRootWindow(x), 0, 0, 16, 16, 0, 0, 0);
        // The platform variant of the call takes a pointer to the window id, not the id itself.
        EGLNativeWindowType native = made->_scratchWindow;
        if (made->_scratchWindow)
            made->_scratch = egl.createWindowSurface(made->_display, made->_config, &native, nullptr);
    }
    // Reached when the visual is not the default one, or when the window or its surface could not
    // be made. A window left without a surface is still destroyed by dropScratch().
    if (made->_scratch == EGL_NO_SURFACE) {
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        made->_scratch = egl.createPbufferSurface(made->_display, made->_config, size);
    }
    if (made->_scratch == EGL_NO_SURFACE)
        return fail(made->lastError("eglCreatePbufferSurface"));
    made->_context = egl.createContext(made->_display, made->_config, EGL_NO_CONTEXT, kContextAttributes);
    if (made->_context == EGL_NO_CONTEXT)
        return fail(made->lastError("eglCreateContext"));
    return made;
}

// Below, every object was made by create(), which makes none unless every entry point loaded.
// NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
EglWindowContext::~EglWindowContext() {
    const Library& egl = library();
    if (_display != EGL_NO_DISPLAY) {
        // Released only where it is current: the calling thread may hold another context (SDL's,
        // when the window made its own), which a release of nothing in particular would drop.
        if (_context != EGL_NO_CONTEXT && egl.getCurrentContext() == _context)
            egl.makeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context != EGL_NO_CONTEXT)
            egl.destroyContext(_display, _context);
        // Surfaces and context go before eglTerminate, because these calls need an initialized
        // display.
        if (_surface != EGL_NO_SURFACE)
            egl.destroySurface(_display, _surface);
        dropScratch();
        egl.terminate(_display);
    }
    dropScratch();
    // The X connection stays open: Mesa keeps its EGL display for a connection's address after
    // eglTerminate, and SDL's next connection, opened at the same address, would be taken for it
    // (SDL's video no longer came up on X11 after a close here).
}

// eglGetError reports the calling thread's latest EGL call and resets the error, so this must run
// right after the failure, before any cleanup. A result reads "eglInitialize failed (EGL error
// 0x3001)"; text beyond 63 characters is cut.
std::string EglWindowContext::lastError(const char* what) const {
    char text[64];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what, unsigned(library().getError()));
    return text;
}

// The surface goes before the X window it draws into. Both fields are cleared, so the destructor
// can call this again after attach() has done so.
void EglWindowContext::dropScratch() {
    const Library& egl = library();
    if (_scratch != EGL_NO_SURFACE && _display != EGL_NO_DISPLAY)
        egl.destroySurface(_display, _scratch);
    _scratch = EGL_NO_SURFACE;
    if (_scratchWindow)
        egl.destroyWindow(_x, _scratchWindow);
    _scratchWindow = 0;
}

bool EglWindowContext::makeCurrentOnScratch() {
    return library().makeCurrent(_display, _scratch, _scratch, _context);
}

void* EglWindowContext::procAddress(const char* name) const {
    return reinterpret_cast<void*>(library().getProcAddress(name));
}

void EglWindowContext::releaseCurrent() {
    library().makeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The new surface is kept in a local until it is current. On failure _surface and the scratch
// surface stay as they were, and the error is read before the new surface is destroyed.
bool EglWindowContext::attach(unsigned long window, std::string* error) {
    const Library& egl = library();
    EGLNativeWindowType native = window;
    EGLSurface surface = egl.createWindowSurface(_display, _config, &native, nullptr);
    if (surface == EGL_NO_SURFACE) {
        if (error)
            *error = lastError("eglCreatePlatformWindowSurfaceEXT");
        return false;
    }
    if (!egl.makeCurrent(_display, surface, surface, _context)) {
        if (error)
            *error = lastError("eglMakeCurrent");
        egl.destroySurface(_display, surface);
        return false;
    }
    // The old surface goes only now that the context draws into the new one.
    if (_surface != EGL_NO_SURFACE)
        egl.destroySurface(_display, _surface);
    _surface = surface;
    dropScratch();
    return true;
}

// The context is released first, since EGL only marks a current context for deletion and keeps it
// alive until then. The new one shares nothing with it, so textures, programs and other GL objects
// must be created again. On failure the old context is already gone.
bool EglWindowContext::replaceContext(std::string* error) {
    const Library& egl = library();
    egl.makeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    egl.destroyContext(_display, _context);
    _context = egl.createContext(_display, _config, EGL_NO_CONTEXT, kContextAttributes);
    if (_context == EGL_NO_CONTEXT || !egl.makeCurrent(_display, _surface, _surface, _context)) {
        if (error)
            *error = lastError("a new EGL context");
        return false;
    }
    return true;
}

// EGL applies the interval to the surface current on the calling thread, so this belongs after
// attach().
bool EglWindowContext::setSwapInterval(int interval) {
    return library().swapInterval(_display, interval);
}

bool EglWindowContext::preserveBackBuffer() {
    const Library& egl = library();
    if (_surface == EGL_NO_SURFACE)
        return false;
    // Refused (with EGL_BAD_MATCH) when the config lacks EGL_SWAP_BEHAVIOR_PRESERVED_BIT.
    egl.surfaceAttrib(_display, _surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    // The answer comes from reading the attribute back, not from the request's result. A failed
    // query returns false.
    EGLint behaviour = 0;
    return egl.querySurface(_display, _surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
}

void EglWindowContext::swapBuffers() {
    if (_surface != EGL_NO_SURFACE)
        library().swapBuffers(_display, _surface);
}

// NOLINTEND(clang-analyzer-core.CallAndMessage)

}  // namespace eng::desktop
