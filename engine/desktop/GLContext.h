#pragma once

#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace eng::desktop {

class EarlyGLContext;
class EglWindowContext;

// The process's one window and GL context: GLES 2 through Mesa (desktop GL 2.1 when GLES is not
// offered), 8-bit RGBA, 8-bit stencil, no depth buffer. Headless, SDL's offscreen video driver
// renders through EGL without any display server.
class GLContext {
public:
    struct Options {
        std::string title = "My Game";
        int width = 360;
        int height = 720;
        bool headless = false;
        // A context made ahead for the window (X11 through EGL): the window takes it, with what
        // the driver compiled in it; when it has none, the window makes its own as usual.
        EarlyGLContext* early = nullptr;
    };

    static GLContext& getInstance();

    // False with `error` set when no window or context can be made. An open context of the same
    // kind is kept and moved to a new window of the new size.
    bool open(const Options& options, std::string* error);
    // Opens a small headless context unless one is open (tests, tools).
    bool ensureOffscreen(std::string* error = nullptr);
    void close();
    // Drops the GL context and makes a new, empty one on the same window, as a phone does when
    // the app goes to the background: every GL object made so far is gone with the old one
    // (GLObjects::rebuildAfterContextLoss makes them again). False when no context can be made.
    bool replaceContext(std::string* error = nullptr);

    bool isOpen() const { return _context != nullptr || _own != nullptr; }
    bool isHeadless() const { return _headless; }
    bool isGLES() const { return _gles; }
    SDL_Window* window() const { return _window; }
    // Whether the window keeps its picture across swaps (EGL_BUFFER_PRESERVED), so a frame may
    // draw only what changed. Headless there is no swap: the picture is always kept.
    bool preservesPicture() const { return _headless || _preserved; }
    // The size of the default framebuffer in pixels.
    Size drawableSize() const;
    void swapBuffers();

private:
    GLContext() = default;
    // Asks EGL to preserve the window's back buffer across swaps; sets _preserved.
    void preserveBackBuffer();
    // A window for an EGL config's X visual (no SDL GL in it); null when none can be made.
    static SDL_Window* createWindowFor(unsigned long visual, const Options& options);
    // `context` current on `window`, or false and the window destroyed.
    static bool attachWindow(SDL_Window* window, EglWindowContext& context);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL's
    // Or one made ahead (Options::early), deleted by close(). Like SDL's, it is left to the
    // process's end otherwise: EGL may already be gone when static objects are destroyed.
    EglWindowContext* _own = nullptr;
    bool _headless = false;
    bool _gles = false;
    bool _egl = false;
    bool _preserved = false;
    bool _ownsVideo = false;
    bool _closedWithObjects = false;
};

}  // namespace eng::desktop
