/*
 * Makes a small offscreen OpenGL ES 2 context current on the constructing thread, without needing
 * a window. Each setup step that fails leaves the object usable but not current, so callers ask
 * current() before they check pixels. Builds without PHONE_TEST_EGL get a class of the same shape
 * that is never current, so tests need no conditionals of their own.
 */
#pragma once

#if PHONE_TEST_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace phonetest {

// A context for the library to draw into, as the app's GL view would make; none on a machine
// without EGL (then GL calls do nothing and only the pixels go unchecked).
#if PHONE_TEST_EGL
class Pbuffer {
public:
    Pbuffer(int width, int height) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The surfaceless platform needs no display server. If the extension function is absent,
        // _display stays EGL_NO_DISPLAY and the next test ends the setup.
        if (getPlatformDisplay)
            _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr))
            return;
        const EGLint config[] = {EGL_SURFACE_TYPE,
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
        EGLConfig chosen{};
        EGLint count = 0;
        // eglChooseConfig can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(_display, config, &chosen, 1, &count) || count < 1)
            return;
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        _surface = eglCreatePbufferSurface(_display, chosen, size);
        // eglCreateContext makes a context for the API bound to this thread, so the binding has to
        // come first.
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, chosen, EGL_NO_CONTEXT, version);
        _current = _surface != EGL_NO_SURFACE && _context != EGL_NO_CONTEXT &&
                   eglMakeCurrent(_display, _surface, _surface, _context);
    }
    ~Pbuffer() {
        if (_display == EGL_NO_DISPLAY)
            return;
        // A context that is still current is only marked for deletion, so it is released before it
        // is destroyed.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context != EGL_NO_CONTEXT)
            eglDestroyContext(_display, _context);
        if (_surface != EGL_NO_SURFACE)
            eglDestroySurface(_display, _surface);
    }
    bool current() const { return _current; }
    // Current again on this thread (after another context was).
    bool makeCurrent() { return _current && eglMakeCurrent(_display, _surface, _surface, _context); }

private:
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLSurface _surface = EGL_NO_SURFACE;
    EGLContext _context = EGL_NO_CONTEXT;
    // Records that setup succeeded, not that the context is current now: it stays true after
    // another context takes over, which is what lets makeCurrent() return to this one.
    bool _current = false;
};
#else
class Pbuffer {
public:
    // The size is accepted and ignored, to keep the constructor the same in both builds.
    Pbuffer(int, int) {}
    bool current() const { return false; }
    bool makeCurrent() { return false; }
};
#endif

}  // namespace phonetest
