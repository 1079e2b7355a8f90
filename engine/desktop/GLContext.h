#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/FrameDamage.h"

struct SDL_Window;

namespace eng::desktop {

class DamagePresenter;
class EarlyGLContext;
class EglWindowContext;

// The process's one window and GL context: GLES 2 through Mesa (desktop GL 2.1 when GLES is not
// offered), 8-bit RGBA, 8-bit stencil, no depth asked for (Mesa packs stencil with a depth
// buffer nothing clears or tests). Headless, SDL's offscreen video driver renders through EGL
// without any display server.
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
        // With `early`: open returns once the window is made, and the context is taken by
        // finishOpening, so the caller's own start overlaps the end of the driver's warm-up.
        // Until then no GL call may be made on the window.
        bool takeContextLater = false;
    };

    static GLContext& getInstance();
    ~GLContext();

    // Starts SDL's video for a window ahead of open, as open would (which then finds it up),
    // so that its start overlaps what the caller does meanwhile. Quiet: where it cannot start,
    // open tries again and says why.
    void startVideo();
    // False with `error` set when no window or context can be made. An open context of the same
    // kind is kept and moved to a new window of the new size.
    bool open(const Options& options, std::string* error);
    // Takes the context made ahead (Options::takeContextLater), waiting for its worker; where
    // there is none to take, makes one as open would have. True at once when nothing is pending.
    bool finishOpening(std::string* error = nullptr);
    // Opens a small headless context unless one is open (tests, tools).
    bool ensureOffscreen(std::string* error = nullptr);
    void close();
    // Drops the GL context and makes a new, empty one on the same window, as a phone does when
    // the app goes to the background: every GL object made so far is gone with the old one
    // (GLObjects::rebuildAfterContextLoss makes them again). False when no context can be made.
    bool replaceContext(std::string* error = nullptr);

    bool isOpen() const { return _context != nullptr || _own != nullptr || _pending != nullptr; }
    bool isHeadless() const { return _headless; }
    bool isGLES() const { return _gles; }
    SDL_Window* window() const { return _window; }
    // Whether the window keeps its picture across swaps (EGL_BUFFER_PRESERVED), so a frame may
    // draw only what changed. Headless there is no swap: the picture is always kept.
    bool preservesPicture() const { return _headless || _preserved; }
    // The size of the default framebuffer in pixels.
    Size drawableSize() const;
    void swapBuffers();
    // Shows a frame drawn as `damage` says. A frame drawn in part on a software GL in a local
    // X11 window puts only its rectangle into the window (DamagePresenter); anything else, or
    // when that fails, is a whole swap.
    void swapBuffers(const FrameDamage& damage);
    // Frames shown by putting their changed rectangle into the window, since the process began.
    long rectanglesPresented() const { return _rectanglesPresented; }

private:
    GLContext() = default;
    // The presenter of changed rectangles for the current window, made at its first use; null
    // where it does not apply or cannot work (said once in the log).
    DamagePresenter* damagePresenter();
    // Asks EGL to preserve the window's back buffer across swaps; sets _preserved.
    void preserveBackBuffer();
    // The window's context through SDL, after EGL then GLX, unless one was taken; then vsync,
    // the kept back buffer and the log line. False (closed) when there is none.
    bool makeContext(const Options& options, std::string* error);
    // A window for an EGL config's X visual (no SDL GL in it); null when none can be made.
    static SDL_Window* createWindowFor(unsigned long visual, const Options& options);
    // `context` current on `window`, or false and the window destroyed.
    static bool attachWindow(SDL_Window* window, EglWindowContext& context);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL's
    // Or one made ahead (Options::early), deleted by close(). Like SDL's, it is left to the
    // process's end otherwise: EGL may already be gone when static objects are destroyed.
    EglWindowContext* _own = nullptr;
    // The context made ahead that the window (made for its visual) takes at finishOpening.
    EarlyGLContext* _pending = nullptr;
    Options _pendingOptions;
    bool _headless = false;
    bool _gles = false;
    bool _egl = false;
    bool _preserved = false;
    bool _ownsVideo = false;
    bool _closedWithObjects = false;
    std::unique_ptr<DamagePresenter> _presenter;
    uint32_t _presenterWindow = 0;  // SDL's id of the window it was made for, 0 for none tried
    long _rectanglesPresented = 0;
    int _presentWidth = 0, _presentHeight = 0;  // the drawable's size at the last swap
    int _wholeSwapsAtSize = 0;                  // whole swaps since it changed (up to 2)
};

}  // namespace eng::desktop
